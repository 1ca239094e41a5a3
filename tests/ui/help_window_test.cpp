// SPDX-License-Identifier: GPL-3.0-or-later

// The help window behind F1: the topic of the window that has the key, in the current language,
// from message boxes too, and a clear message for every help file it cannot show.

#include "app/app_settings.h"
#include "app/help_file.h"
#include "app/help_topic.h"
#include "ui/help.h"
#include "ui/help_window.h"

#include "support/help_window_probe.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <utility>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

using molverix::testing::TempDir;
namespace app = molverix::app;
namespace ui = molverix::ui;
using molverix::testing::accessibleName;
using molverix::testing::helpWindow;

namespace {

// Without a help window this gives an empty string, so a check such as contains("Balance of
// elements") fails with an ordinary test message instead of reading through a null pointer. The
// browser is looked up by its object name, so renaming "topicBrowser" breaks these tests.
QString helpText() {
    ui::HelpWindow* help = helpWindow();
    return help != nullptr ? help->findChild<QTextBrowser*>("topicBrowser")->toPlainText()
                           : QString();
}

// Tables inside one another's cells in a document, counted without recursion.
int tableNesting(QTextDocument* document) {
    // The root frame counts as 0, so text alone gives 0, one table gives 1 and a table in a cell
    // of another gives 2. Qt makes a table a kind of text frame and lists it among the children of
    // the frame around it; any other child frame would add a level as well.
    int deepest = 0;
    std::vector<std::pair<QTextFrame*, int>> frames{{document->rootFrame(), 0}};
    while (!frames.empty()) {
        const auto [frame, depth] = frames.back();
        frames.pop_back();
        deepest = std::max(deepest, depth);
        for (QTextFrame* child : frame->childFrames()) {
            frames.emplace_back(child, depth + 1);
        }
    }
    return deepest;
}

// The names of the files opened in one directory, as the kernel reports them.
class OpenedFiles {
public:
    // The watch sees only what happens after it is set, and only directly in this directory, not
    // in directories below it. IN_NONBLOCK is what lets take() end: once the queue is empty,
    // read() returns -1 instead of waiting for the next event.
    explicit OpenedFiles(const std::string& directory)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0) {
            m_watching = inotify_add_watch(m_fd, directory.c_str(), IN_OPEN) >= 0;
        }
    }
    ~OpenedFiles() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    // The object owns its descriptor; a copy would close the same one a second time.
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    // To be checked before take() is relied on: without a descriptor or a watch, take() gives an
    // empty set, which looks the same as "nothing was opened".
    bool watching() const { return m_watching; }

    // The names opened since the last call.
    std::set<std::string> take() {
        // A set, so a file opened several times between two calls counts once, and the order of
        // opening does not matter.
        std::set<std::string> names;
        // The buffer is read through inotify_event pointers, so it needs that type's alignment.
        // The kernel hands over whole events only, never a part of one at the end.
        alignas(inotify_event) char buffer[16384];
        ssize_t length = 0;
        while ((length = read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // The length is 0 when the event is about the watched directory itself; there is
                // no name to read then.
                if (event->len > 0) {
                    names.insert(event->name);
                }
                // Events vary in size: the fixed header is followed by len bytes of name, which
                // already include the terminating null and padding. Stepping by the header alone
                // would land inside the name.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int m_fd = -1;
    bool m_watching = false;
};

// A control that takes every key, as a grid or a key-search list may.
class KeyEater : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // An accepted key press does not travel on to the parent widgets, so F1 pressed here brings
    // help only if it is caught before the control gets it.
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
};

// A window with an edit, and a panel with its own topic holding a second edit.
struct ProbeWindow {
    // Only the top window is owned by the struct; the edits, the panel and the grid have Qt
    // parents inside it and are deleted with it. The grid sits directly in the window, outside the
    // panel, so its nearest context is the window's.
    ProbeWindow() {
        window = std::make_unique<QWidget>();
        window->setObjectName("probeWindow");
        auto* layout = new QVBoxLayout(window.get());
        edit = new QLineEdit(window.get());
        panel = new QWidget(window.get());
        auto* panelLayout = new QVBoxLayout(panel);
        panelEdit = new QLineEdit(panel);
        panelLayout->addWidget(panelEdit);
        grid = new KeyEater(window.get());
        layout->addWidget(edit);
        layout->addWidget(panel);
        layout->addWidget(grid);
        window->show();
    }
    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
    QWidget* panel = nullptr;
    QLineEdit* panelEdit = nullptr;
    KeyEater* grid = nullptr;
};

} // namespace

// The Qt test runner calls the private slots in the order they are declared, with init() before
// and cleanup() after each test. Several tests leave the language at English while the next one
// expects Russian topics, so the tests depend on the state being put back in between.
class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    // As in the program: closing a window never ends the run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() {
        app::resetSettings(m_dir.str());
        ui::installHelpHook();
    }
    // quitHelp() leaves the window to a deferred delete, and no event loop runs here to carry it
    // out. Sending those events by hand destroys the window now, so the next test starts without
    // one.
    void cleanup() {
        ui::quitHelp();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app::resetSettings(".");
    }

    void f1OpensTheTopicOfTheWindowInBothLanguages();
    void f1InAMessageBoxOpensTheTopicOfItsWindow();
    void messageBoxAnswersWithTheButtonPressed();
    void f1OnAHighlightedMenuItemOpensItsTopic();
    void helpFileThatCannotBeShownGivesAMessage();
    void topicTheFileLacksSaysSoAndShowsTheContents();
    void linksBackAndContentsMoveBetweenTopics();
    void helpWindowIsCreatedOnceAndKept();
    void escapeClosesTheHelpAboveAMessageBoxToo();
    void topicsMakeTheWindowReadNoOtherFile();
    void tablesTheWindowLaysOutNestNoDeeperThanAllowed();
    void deliveredTopicsShowAsWritten();

private:
    // Writes a help file into the test's directory and makes it the program's help file.
    void useHelpFile(const std::string& text) {
        // The same name is written again for each new text, so a test with several cases also
        // needs the window to read the file afresh at each request.
        m_dir.write("TEST.HLP", text);
        app::settings().helpFileName = m_dir.file("TEST.HLP");
    }

    // One directory serves all the tests, and files written by one are still there for the next.
    // The cases for a missing file therefore use NONE.HLP, a name that no test writes.
    TempDir m_dir;
};

void HelpWindowTest::f1OpensTheTopicOfTheWindowInBothLanguages() {
    // The delivered help file, found beside the test programs.
    ProbeWindow probe;
    // Contexts are given as the Russian topic numbers in either language. In English the topic
    // shown is 100 higher: 71257 becomes 71357 and 71255 becomes 71355.
    ui::setHelpContext(probe.window.get(), 71257);
    ui::setHelpContext(probe.panel, 71255);

    QTest::keyClick(probe.edit, Qt::Key_F1);
    ui::HelpWindow* help = helpWindow();
    QVERIFY(help != nullptr);
    QVERIFY(help->isVisible());
    QCOMPARE(help->shownTopic(), 71257);
    QVERIFY(helpText().contains("Баланс по элементам"));
    QCOMPARE(help->windowTitle(), QString("Справка Molverix"));
    QCOMPARE(accessibleName(help->findChild<QPushButton*>("backButton")), QString("Назад"));
    QCOMPARE(accessibleName(help->findChild<QTextBrowser*>("topicBrowser")),
             QString("Текст справки"));

    QTest::keyClick(probe.panelEdit, Qt::Key_F1);
    QCOMPARE(help->shownTopic(), 71255); // the innermost context wins
    QVERIFY(helpText().contains("периодическая система", Qt::CaseInsensitive));
    QTest::keyClick(probe.grid, Qt::Key_F1);
    QCOMPARE(help->shownTopic(), 71257); // a control that takes every key still gives way

    app::currentLanguage() = app::Language::English;
    // The same help object is used on purpose: an existing window has to take over the new
    // language, title and button names included, at the next request.
    QTest::keyClick(probe.edit, Qt::Key_F1);
    QCOMPARE(help->shownTopic(), 71357);
    QVERIFY(helpText().contains("Balance of elements"));
    QCOMPARE(help->windowTitle(), QString("Molverix Help"));
    QCOMPARE(accessibleName(help->findChild<QPushButton*>("contentsButton")), QString("Contents"));
    QTest::keyClick(probe.panelEdit, Qt::Key_F1);
    QCOMPARE(help->shownTopic(), 71355);

    // Shift+F1 is not the help key, and a window without a context asks for nothing.
    QTest::keyClick(probe.edit, Qt::Key_F1, Qt::ShiftModifier);
    // The last topic came from the panel, so a Shift+F1 wrongly taken as help in the outer edit
    // would have changed 71355 to 71357.
    QCOMPARE(help->shownTopic(), 71355);
    QLineEdit lonely;
    lonely.show();
    // Zero takes a context away. After this the edit finds none on its way up to the window, just
    // like the separate edit that never had one.
    ui::setHelpContext(probe.window.get(), 0);
    ui::setHelpContext(probe.panel, 0);
    QTest::keyClick(probe.edit, Qt::Key_F1);
    QTest::keyClick(&lonely, Qt::Key_F1);
    QCOMPARE(help->shownTopic(), 71355);
}

void HelpWindowTest::f1InAMessageBoxOpensTheTopicOfItsWindow() {
    ProbeWindow probe;
    for (const app::Language language : {app::Language::Russian, app::Language::English}) {
        app::currentLanguage() = language;
        const int expected = language == app::Language::English ? 71354 : 71254;
        // Not a possible result: 0 already means a message without a topic. If the timer's code
        // never gets to the help, the comparison below fails.
        int shown = -1;
        bool helpWasModal = false;
        QString caption;
        // showMessageBox() does not return until the box is answered, so the steps are queued
        // first and run inside the box's own event loop. Results go out through variables and are
        // compared after the call, since a failing QVERIFY in here would leave only the lambda,
        // not the test.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            caption = box->windowTitle();
            // The key goes to the widget with the focus, normally a button, as it would for a
            // user; the box itself stands in if nothing has the focus.
            QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
            QTest::keyClick(target, Qt::Key_F1);
            ui::HelpWindow* help = helpWindow();
            QVERIFY(help != nullptr && help->isVisible());
            shown = help->shownTopic();
            // Shown above the box, so that it can be read while the box waits.
            helpWasModal = help->isModal();
            // The help is modal above the box and must go first; only then can Return reach the
            // box, where it presses the default button, Ok.
            help->close();
            QTest::keyClick(box, Qt::Key_Return);
        });
        const auto answer = ui::showMessageBox(probe.window.get(), "Удалить?", QMessageBox::Warning,
                                               QMessageBox::Ok | QMessageBox::Cancel, 71254);
        QCOMPARE(answer, QMessageBox::Ok);
        QCOMPARE(shown, expected);
        QVERIFY(helpWasModal);
        QCOMPARE(caption, QString("Molverix"));
    }
    // Outside a modal box the help is an ordinary window again.
    ui::setHelpContext(probe.window.get(), 71252);
    // The loop ended in English, so the context 71252 is expected as topic 71352.
    QTest::keyClick(probe.edit, Qt::Key_F1);
    QVERIFY(!helpWindow()->isModal());
    QCOMPARE(helpWindow()->shownTopic(), 71352);
}

void HelpWindowTest::f1OnAHighlightedMenuItemOpensItsTopic() {
    ProbeWindow probe;
    ui::setHelpContext(probe.window.get(), 71252);
    QMenu menu(probe.window.get());
    QAction* contents = menu.addAction("Содержание");
    QAction* about = menu.addAction("О программе");
    // Window and items have different numbers, so the topic shown tells which one was used: 71251
    // means the highlighted item, 71250 the wrong item, 71252 the window.
    ui::setHelpContext(contents, 71250);
    ui::setHelpContext(about, 71251);
    QAction* plain = menu.addAction("Выход");
    QSignalSpy chosen(&menu, &QMenu::triggered);

    // popup() returns at once, unlike exec(), so the test can go on to drive the open menu itself.
    // The wait makes sure that the menu is on screen before it gets a key.
    menu.popup(probe.window->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(about);
    QTest::keyClick(&menu, Qt::Key_F1);
    QCOMPARE(helpWindow()->shownTopic(), 71251);

    // Opened again so that the second half starts from a visible menu, whether or not the first F1
    // closed it.
    menu.popup(probe.window->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(plain); // an item without a context: the window's topic
    QTest::keyClick(&menu, Qt::Key_F1);
    QCOMPARE(helpWindow()->shownTopic(), 71252);
    QCOMPARE(chosen.count(), 0); // F1 does not choose the item
    menu.close();
}

void HelpWindowTest::messageBoxAnswersWithTheButtonPressed() {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    int buttonCount = 0;
    // Queued before the call because the box blocks until it is answered. Escape stands for the
    // Cancel button here, and the icon, text and buttons are copied out while the box still
    // exists.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        icon = box->icon();
        text = box->text();
        buttonCount = static_cast<int>(box->buttons().size());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    const auto answer =
        ui::showMessageBox(nullptr, "Освободить все поля для нового уравнения?",
                           QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, 0);
    QCOMPARE(answer, QMessageBox::Cancel);
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(text, QString("Освободить все поля для нового уравнения?"));
    QCOMPARE(buttonCount, 2);
    QVERIFY(helpWindow() == nullptr); // a box without a context opened no help
}

void HelpWindowTest::helpFileThatCannotBeShownGivesAMessage() {
    struct Case {
        const char* name;
        std::string text; // empty: no file at all
        app::Language language;
        QString expected;
    };
    const Case cases[] = {
        {"missing, Russian", "", app::Language::Russian, "не найден"},
        {"missing, English", "", app::Language::English, "was not found"},
        {"malformed, Russian", "<section id=\"71252\">\n<p>a", app::Language::Russian,
         "повреждён: раздел не закрыт (строка 1)"},
        {"malformed, English", "<section id=\"71252\"></section>\n<section id=\"71252\">",
         app::Language::English, "damaged: two topics have the same number (line 2)"},
        {"not UTF-8", "<section id=\"71252\">\xCF\xF0\xE8</section>", app::Language::Russian,
         "не в кодировке UTF-8"},
        {"huge", "<section id=\"71252\"></section>" + std::string(5 * 1024 * 1024, ' '),
         app::Language::English, "larger than 4 MB"},
        // 3000 tables inside one another overflowed the stack of the layout.
        {"tables nested deeply, Russian",
         "<section id=\"71252\">\n" +
             [] {
                 std::string tables;
                 for (int level = 0; level < 3000; ++level) {
                     tables += "<table><tr><td>";
                 }
                 return tables;
             }() +
             "</section>",
         app::Language::Russian,
         "повреждён: элементы раздела вложены друг в друга слишком глубоко (строка 2)"},
        {"elements nested deeply, English",
         "<section id=\"71252\">" +
             [] {
                 std::string blocks;
                 for (int level = 0; level < 100000; ++level) {
                     blocks += "<blockquote>";
                 }
                 return blocks;
             }() +
             "</section>",
         app::Language::English, "damaged: a topic nests its elements too deeply (line 1)"},
    };
    for (const Case& c : cases) {
        app::currentLanguage() = c.language;
        if (c.text.empty()) {
            app::settings().helpFileName = m_dir.file("NONE.HLP");
        } else {
            useHelpFile(c.text);
        }
        ui::showHelpTopic(71252);
        QVERIFY2(helpWindow() != nullptr && helpWindow()->isVisible(), c.name);
        // Topic 0 means that the window shows a message instead of a topic. The window is still
        // open from the case before, so this also shows that an old message is replaced.
        QCOMPARE(helpWindow()->shownTopic(), 0);
        QVERIFY2(helpText().contains(c.expected), qPrintable(QString(c.name) + ": " + helpText()));
    }
    // The message names the places looked in.
    app::settings().helpFileName = "NOWHERE.HLP";
    // A bare name, unlike the full paths used above, is looked for in more than one place, and the
    // message has to list share/molverix among them.
    ui::showHelpTopic(71252);
    QVERIFY(helpText().contains("NOWHERE.HLP"));
    QVERIFY(helpText().contains("share/molverix/NOWHERE.HLP"));
}

void HelpWindowTest::topicTheFileLacksSaysSoAndShowsTheContents() {
    // Contents in both languages but no topic 71253. The message names the number after the
    // language is applied, so the same request reports 71253 in Russian and 71353 in English.
    useHelpFile("<section id=\"71250\"><h1>Содержание</h1></section>"
                "<section id=\"71350\"><h1>Contents</h1></section>");
    ui::showHelpTopic(71253);
    // The contents are on view below the message, yet the window does not count them as the topic
    // shown.
    QCOMPARE(helpWindow()->shownTopic(), 0);
    QVERIFY(helpText().contains("В файле справки нет раздела 71253."));
    QVERIFY(helpText().contains("Содержание"));

    app::currentLanguage() = app::Language::English;
    ui::showHelpTopic(71253);
    QVERIFY(helpText().contains("The help file has no topic 71353."));
    QVERIFY(helpText().contains("Contents"));
}

void HelpWindowTest::linksBackAndContentsMoveBetweenTopics() {
    // The picture in the last topic names a file that does exist, the help file itself; the topic
    // must open as usual all the same.
    useHelpFile("<section id=\"71250\"><h1>Содержание</h1>"
                "<p><a href=\"#71252\">Главное окно</a></p></section>"
                "<section id=\"71252\"><h1>Рабочий лист</h1></section>"
                "<section id=\"71257\"><h1>Баланс</h1><img src=\"" +
                m_dir.file("TEST.HLP") + "\"></section>");
    ui::showHelpTopic(71250);
    ui::HelpWindow* help = helpWindow();
    auto* browser = help->findChild<QTextBrowser*>("topicBrowser");
    auto* back = help->findChild<QPushButton*>("backButton");
    QVERIFY(!back->isEnabled());

    // A click on the link.
    const QTextCursor found = browser->document()->find("Главное окно");
    QVERIFY(!found.isNull());
    // Two characters into the link, so that the point clicked lies on its text and not at its
    // edge. The rectangle is in viewport coordinates, which is why the click goes to the viewport
    // and not to the browser.
    QTextCursor inside(browser->document());
    inside.setPosition(found.selectionStart() + 2);
    const QPoint point = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(help->shownTopic(), 71252);
    QVERIFY(back->isEnabled());

    // A topic asked for from outside joins the same history as a followed link. The path is now
    // 71250, 71252, 71257, so two steps back lead to the start and the button turns off again.
    ui::showHelpTopic(71257);
    QCOMPARE(help->shownTopic(), 71257);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(help->shownTopic(), 71252);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(help->shownTopic(), 71250);
    QVERIFY(!back->isEnabled());

    QTest::mouseClick(help->findChild<QPushButton*>("contentsButton"), Qt::LeftButton);
    QCOMPARE(help->shownTopic(), 71250);
    app::currentLanguage() = app::Language::English;
    QTest::keyClick(browser, Qt::Key_F1); // F1 in the help itself: the contents
    // The file has only the Russian contents. The message about 71350 thus shows both that F1 in
    // the help asks for the contents and that the current language is applied.
    QVERIFY(helpText().contains("The help file has no topic 71350."));
}

void HelpWindowTest::helpWindowIsCreatedOnceAndKept() {
    ui::showHelpTopic(71252);
    // A QPointer turns null when its object is deleted, so the test can tell a window that is
    // merely hidden from one that is gone.
    QPointer<ui::HelpWindow> first = helpWindow();
    QVERIFY(first != nullptr);
    first->close();
    QVERIFY(!first->isVisible());
    ui::showHelpTopic(71254);
    QCOMPARE(helpWindow(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(first->shownTopic(), 71254);

    // Quitting only schedules the deletion; the pointer becomes null once the deferred delete is
    // sent on the next line.
    ui::quitHelp();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    ui::showHelpTopic(71252); // a request after quitting makes a new window
    QVERIFY(helpWindow() != nullptr);
}

void HelpWindowTest::escapeClosesTheHelpAboveAMessageBoxToo() {
    ui::showHelpTopic(71252);
    QPointer<ui::HelpWindow> help = helpWindow();
    auto* browser = help->findChild<QTextBrowser*>("topicBrowser");
    QTest::keyClick(browser, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    ui::showHelpTopic(71254);
    QCOMPARE(helpWindow(), help.data()); // kept for the next request
    QVERIFY(help->isVisible());
    // Escape is tried from the browser and from a button, because the key must work whichever of
    // them has the focus.
    QTest::keyClick(help->findChild<QPushButton*>("contentsButton"), Qt::Key_Escape);
    QVERIFY(!help->isVisible());

    // Help shown above a message box: Escape closes the help and leaves the box waiting.
    ProbeWindow probe;
    bool helpClosed = false;
    bool boxStillOpen = false;
    // The order matters: F1 opens the help above the box, Escape goes to the help, and the state
    // of both is noted before Return answers the box. If Escape got through to the box as well,
    // the box would already be closed and the answer would be Cancel instead of Ok.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        QTest::keyClick(box->focusWidget() != nullptr ? box->focusWidget() : box, Qt::Key_F1);
        QVERIFY(help->isVisible() && help->isModal());
        QTest::keyClick(help->findChild<QTextBrowser*>("topicBrowser"), Qt::Key_Escape);
        helpClosed = !help->isVisible();
        boxStillOpen = box->isVisible();
        QTest::keyClick(box, Qt::Key_Return);
    });
    const auto answer = ui::showMessageBox(probe.window.get(), "Удалить?", QMessageBox::Warning,
                                           QMessageBox::Ok | QMessageBox::Cancel, 71254);
    QVERIFY(helpClosed);
    QVERIFY(boxStillOpen);
    QCOMPARE(answer, QMessageBox::Ok);
}

void HelpWindowTest::topicsMakeTheWindowReadNoOtherFile() {
    // Real files under the names the topics give, so that reading any of them would succeed.
    QImage picture(300, 200, QImage::Format_RGB32);
    // Size and colour are the evidence later: a loaded picture would make the page at least 300
    // wide, far above the limit of 100 checked below, and a loaded style sheet would turn the text
    // red.
    picture.fill(Qt::red);
    for (const char* name : {"absolute.png", "url.png", "relative.png", "table.png", "cell.png",
                             "css.png", "page.png"}) {
        QVERIFY(picture.save(QString::fromStdString(m_dir.file(name))));
    }
    m_dir.write("linked.css", "p { color: red; }");
    m_dir.write("imported.css", "p { color: red; }");
    // The current directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(m_dir.str())); // where a relative name would lead

    struct Case {
        const char* name;
        std::string html;
    };
    const Case cases[] = {
        {"image by absolute path", "<img src=\"" + m_dir.file("absolute.png") + "\">"},
        {"image by file address", "<img src=\"file://" + m_dir.file("url.png") + "\">"},
        {"image by relative name", "<p><img src=\"relative.png\" width=\"10\"></p>"},
        {"table background", "<table background=\"table.png\"><tr><td>x</td></tr></table>"},
        {"cell background", "<table><tr><td background=\"cell.png\">x</td></tr></table>"},
        {"style sheet background",
         "<p style=\"background-image: url(" + m_dir.file("css.png") + ")\">x</p>"},
        {"page background", "<body background=\"page.png\"><p>x</p></body>"},
        {"linked style sheet", "<link rel=\"stylesheet\" href=\"linked.css\"><p>x</p>"},
        {"imported style sheet", "<style>@import url(\"imported.css\");</style><p>x</p>"},
    };
    // Set up after the pictures and style sheets are written, so their creation is not reported.
    OpenedFiles opened(m_dir.str());
    QVERIFY(opened.watching());
    for (const Case& c : cases) {
        useHelpFile("<section id=\"71252\">" + c.html + "</section>");
        // Writing the help file opens it too. Those events are thrown away here, so what is
        // counted below comes from the window alone.
        opened.take();
        ui::showHelpTopic(71252);
        auto* browser = helpWindow()->findChild<QTextBrowser*>("topicBrowser");
        // Qt lays a document out only when something asks for its measurements, and pictures are
        // fetched at layout or at drawing. Without this call and the repaint below, a file could
        // go unread merely because nothing had needed it yet.
        browser->document()->size(); // laid out, and drawn
        QVERIFY(QTest::qWaitForWindowExposed(helpWindow()));
        browser->viewport()->repaint();
        QCOMPARE(helpWindow()->shownTopic(), 71252);
        // Exactly one name: the help file must be there, which also proves that the watch works,
        // and anything more is a file that the topic made the window open.
        QCOMPARE(opened.take(), (std::set<std::string>{"TEST.HLP"}));
        // Nothing read, nothing shown: the image takes no room, the text keeps its colour.
        QVERIFY2(browser->document()->idealWidth() < 100, c.name);
        const QTextCursor text = browser->document()->find("x");
        // The picture cases hold no "x", so the search finds nothing and there is no colour to
        // check.
        if (!text.isNull()) {
            QVERIFY2(text.charFormat().foreground().color() != QColor(Qt::red), c.name);
        }
    }
    QDir::setCurrent(previous);
}

void HelpWindowTest::tablesTheWindowLaysOutNestNoDeeperThanAllowed() {
    // Ways of writing tables inside one another that the layout would otherwise mend into a
    // deeper tree than the text shows, twenty levels each.
    struct Case {
        const char* name;
        const char* unit;
    };
    // None of these pieces closes its table, so each repeat starts inside what the one before left
    // open. Some hide the tag's name instead: "t&#97;ble" reads as "table" once the entity is
    // replaced, so a check on the raw letters would miss it.
    const Case cases[] = {
        {"cells without rows closed by a row end", "<table><td></td></tr>"},
        {"an inline end tag inside the cell", "<table><tr><td><b><div></b>"},
        {"paragraphs around the tables", "<p><table><tr><td><p>"},
        {"list items around the tables", "<li><table><tr><td><li>"},
        {"terms around the tables", "<dt><table><tr><td><dd>"},
        {"a row end inside the cell", "<table><tr><td><div></tr>"},
        {"an entity in the tag name", "<t&#97;ble><tr><td>"},
        {"a quoted tag name", "<\"table\"><tr><td>"},
        {"a blank before the tag name", "< table><tr><td>"},
    };
    for (const Case& c : cases) {
        std::string topic;
        for (int level = 0; level < 20; ++level) {
            topic += c.unit;
        }
        useHelpFile("<section id=\"71252\">" + topic + "x</section>");
        ui::showHelpTopic(71252);
        auto* browser = helpWindow()->findChild<QTextBrowser*>("topicBrowser");
        // Measured on the document that the window really built, not on the text. Whether the file
        // is refused with a message or shown in a mended form is left open; only the depth counts.
        const int nesting = tableNesting(browser->document());
        QVERIFY2(nesting <= static_cast<int>(app::kMaxTableNesting),
                 qPrintable(QString("%1: %2 tables deep").arg(c.name).arg(nesting)));
    }
}

void HelpWindowTest::deliveredTopicsShowAsWritten() {
    // The delivered topics are well formed: rewritten, they show exactly as the text reads.
    const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/MOLVERIX.HLP";
    // Binary, so that the parser gets the file's bytes unchanged, line ends included.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const app::HelpFileContents file = app::parseHelpFile(text);
    QCOMPARE(file.status, app::HelpFileStatus::Ok);
    // The body is matched with [\s\S] because a dot does not match line breaks here, and lazily,
    // so that it stops at the first closing tag and does not swallow the sections that follow.
    const std::regex section(R"re(<section id="(\d+)"[^>]*>([\s\S]*?)</section>)re");
    int compared = 0;
    // The matches point into the text and the iterator refers to the expression, so both must
    // outlive the loop.
    for (auto match = std::sregex_iterator(text.begin(), text.end(), section);
         match != std::sregex_iterator(); ++match) {
        const int topic = std::stoi((*match)[1].str());
        QTextDocument written;
        written.setHtml(QString::fromStdString((*match)[2].str()));
        QTextDocument shown;
        shown.setHtml(QString::fromStdString(file.topics.at(topic)));
        // Both sides go through the same import and export in Qt, so harmless differences in the
        // markup cancel out and only a change in the resulting document is reported, with its
        // topic number.
        QVERIFY2(written.toHtml() == shown.toHtml(), qPrintable(QString::number(topic)));
        ++compared;
    }
    // Guards the expression above: a section that it skipped would otherwise go uncompared without
    // notice.
    QCOMPARE(compared, static_cast<int>(file.topics.size()));
}

// Creates the QApplication that the widgets need and runs the slots. The class is declared in a
// .cpp file, so the generated .moc file has to be included here, after it.
QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
