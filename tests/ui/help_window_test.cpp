// SPDX-License-Identifier: GPL-3.0-or-later

// The help window behind F1: the topic of the window that has the key, in the current language,
// from message boxes too, and a clear message for every help file it cannot show.

#include "app/app_settings.h"
#include "app/help.h"
#include "app/help_window.h"

#include "support/help_window_probe.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using molverix::testing::TempDir;
namespace app = molverix::app;
using molverix::testing::accessibleName;
using molverix::testing::helpWindow;

namespace {

QString helpText() {
    app::HelpWindow* help = helpWindow();
    return help != nullptr ? help->findChild<QTextBrowser*>("topicBrowser")->toPlainText()
                           : QString();
}

// A control that takes every key, as a grid or a key-search list may.
class KeyEater : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
};

// A window with an edit, and a panel with its own topic holding a second edit.
struct ProbeWindow {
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

class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    // As in the program: closing a window never ends the run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() {
        app::ResetSettings(m_dir.str());
        app::InstallHelpHook();
    }
    void cleanup() {
        app::QuitHelp();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app::ResetSettings(".");
    }

    void f1OpensTheTopicOfTheWindowInBothLanguages();
    void f1InAMessageBoxOpensTheTopicOfItsWindow();
    void messageBoxAnswersWithTheButtonPressed();
    void f1OnAHighlightedMenuItemOpensItsTopic();
    void helpFileThatCannotBeShownGivesAMessage();
    void topicTheFileLacksSaysSoAndShowsTheContents();
    void linksBackAndContentsMoveBetweenTopics();
    void helpWindowIsCreatedOnceAndKept();

private:
    // Writes a help file into the test's directory and makes it the program's help file.
    void useHelpFile(const std::string& text) {
        m_dir.write("TEST.HLP", text);
        app::Settings().HelpFileName = m_dir.file("TEST.HLP");
    }

    TempDir m_dir;
};

void HelpWindowTest::f1OpensTheTopicOfTheWindowInBothLanguages() {
    // The delivered help file, found beside the test programs.
    ProbeWindow probe;
    app::SetHelpContext(probe.window.get(), 71257);
    app::SetHelpContext(probe.panel, 71255);

    QTest::keyClick(probe.edit, Qt::Key_F1);
    app::HelpWindow* help = helpWindow();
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

    app::CurrentLanguage() = app::Language::English;
    QTest::keyClick(probe.edit, Qt::Key_F1);
    QCOMPARE(help->shownTopic(), 71357);
    QVERIFY(helpText().contains("Balance of elements"));
    QCOMPARE(help->windowTitle(), QString("Molverix Help"));
    QCOMPARE(accessibleName(help->findChild<QPushButton*>("contentsButton")), QString("Contents"));
    QTest::keyClick(probe.panelEdit, Qt::Key_F1);
    QCOMPARE(help->shownTopic(), 71355);

    // Shift+F1 is not the help key, and a window without a context asks for nothing.
    QTest::keyClick(probe.edit, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(help->shownTopic(), 71355);
    QLineEdit lonely;
    lonely.show();
    app::SetHelpContext(probe.window.get(), 0);
    app::SetHelpContext(probe.panel, 0);
    QTest::keyClick(probe.edit, Qt::Key_F1);
    QTest::keyClick(&lonely, Qt::Key_F1);
    QCOMPARE(help->shownTopic(), 71355);
}

void HelpWindowTest::f1InAMessageBoxOpensTheTopicOfItsWindow() {
    ProbeWindow probe;
    for (const app::Language language : {app::Language::Russian, app::Language::English}) {
        app::CurrentLanguage() = language;
        const int expected = language == app::Language::English ? 71354 : 71254;
        int shown = -1;
        bool helpWasModal = false;
        QString caption;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            caption = box->windowTitle();
            QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
            QTest::keyClick(target, Qt::Key_F1);
            app::HelpWindow* help = helpWindow();
            QVERIFY(help != nullptr && help->isVisible());
            shown = help->shownTopic();
            // Shown above the box, so that it can be read while the box waits.
            helpWasModal = help->isModal();
            help->close();
            QTest::keyClick(box, Qt::Key_Return);
        });
        const auto answer =
            app::ShowMessageBox(probe.window.get(), "Удалить?", QMessageBox::Warning,
                                QMessageBox::Ok | QMessageBox::Cancel, 71254);
        QCOMPARE(answer, QMessageBox::Ok);
        QCOMPARE(shown, expected);
        QVERIFY(helpWasModal);
        QCOMPARE(caption, QString("Molverix"));
    }
    // Outside a modal box the help is an ordinary window again.
    app::SetHelpContext(probe.window.get(), 71252);
    QTest::keyClick(probe.edit, Qt::Key_F1);
    QVERIFY(!helpWindow()->isModal());
    QCOMPARE(helpWindow()->shownTopic(), 71352);
}

void HelpWindowTest::f1OnAHighlightedMenuItemOpensItsTopic() {
    ProbeWindow probe;
    app::SetHelpContext(probe.window.get(), 71252);
    QMenu menu(probe.window.get());
    QAction* contents = menu.addAction("Содержание");
    QAction* about = menu.addAction("О программе");
    app::SetHelpContext(contents, 71250);
    app::SetHelpContext(about, 71251);
    QAction* plain = menu.addAction("Выход");
    QSignalSpy chosen(&menu, &QMenu::triggered);

    menu.popup(probe.window->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(about);
    QTest::keyClick(&menu, Qt::Key_F1);
    QCOMPARE(helpWindow()->shownTopic(), 71251);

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
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        icon = box->icon();
        text = box->text();
        buttonCount = static_cast<int>(box->buttons().size());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    const auto answer =
        app::ShowMessageBox(nullptr, "Освободить все поля для нового уравнения?",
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
    };
    for (const Case& c : cases) {
        app::CurrentLanguage() = c.language;
        if (c.text.empty()) {
            app::Settings().HelpFileName = m_dir.file("NONE.HLP");
        } else {
            useHelpFile(c.text);
        }
        app::ShowHelpTopic(71252);
        QVERIFY2(helpWindow() != nullptr && helpWindow()->isVisible(), c.name);
        QCOMPARE(helpWindow()->shownTopic(), 0);
        QVERIFY2(helpText().contains(c.expected), qPrintable(QString(c.name) + ": " + helpText()));
    }
    // The message names the places looked in.
    app::Settings().HelpFileName = "NOWHERE.HLP";
    app::ShowHelpTopic(71252);
    QVERIFY(helpText().contains("NOWHERE.HLP"));
    QVERIFY(helpText().contains("share/molverix/NOWHERE.HLP"));
}

void HelpWindowTest::topicTheFileLacksSaysSoAndShowsTheContents() {
    useHelpFile("<section id=\"71250\"><h1>Содержание</h1></section>"
                "<section id=\"71350\"><h1>Contents</h1></section>");
    app::ShowHelpTopic(71253);
    QCOMPARE(helpWindow()->shownTopic(), 0);
    QVERIFY(helpText().contains("В файле справки нет раздела 71253."));
    QVERIFY(helpText().contains("Содержание"));

    app::CurrentLanguage() = app::Language::English;
    app::ShowHelpTopic(71253);
    QVERIFY(helpText().contains("The help file has no topic 71353."));
    QVERIFY(helpText().contains("Contents"));
}

void HelpWindowTest::linksBackAndContentsMoveBetweenTopics() {
    useHelpFile("<section id=\"71250\"><h1>Содержание</h1>"
                "<p><a href=\"#71252\">Главное окно</a></p></section>"
                "<section id=\"71252\"><h1>Рабочий лист</h1></section>"
                "<section id=\"71257\"><h1>Баланс</h1><img src=\"" +
                m_dir.file("TEST.HLP") + "\"></section>");
    app::ShowHelpTopic(71250);
    app::HelpWindow* help = helpWindow();
    auto* browser = help->findChild<QTextBrowser*>("topicBrowser");
    auto* back = help->findChild<QPushButton*>("backButton");
    QVERIFY(!back->isEnabled());

    // A click on the link.
    const QTextCursor found = browser->document()->find("Главное окно");
    QVERIFY(!found.isNull());
    QTextCursor inside(browser->document());
    inside.setPosition(found.selectionStart() + 2);
    const QPoint point = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(help->shownTopic(), 71252);
    QVERIFY(back->isEnabled());

    app::ShowHelpTopic(71257);
    QCOMPARE(help->shownTopic(), 71257);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(help->shownTopic(), 71252);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(help->shownTopic(), 71250);
    QVERIFY(!back->isEnabled());

    QTest::mouseClick(help->findChild<QPushButton*>("contentsButton"), Qt::LeftButton);
    QCOMPARE(help->shownTopic(), 71250);
    app::CurrentLanguage() = app::Language::English;
    QTest::keyClick(browser, Qt::Key_F1); // F1 in the help itself: the contents
    QVERIFY(helpText().contains("The help file has no topic 71350."));
}

void HelpWindowTest::helpWindowIsCreatedOnceAndKept() {
    app::ShowHelpTopic(71252);
    QPointer<app::HelpWindow> first = helpWindow();
    QVERIFY(first != nullptr);
    first->close();
    QVERIFY(!first->isVisible());
    app::ShowHelpTopic(71254);
    QCOMPARE(helpWindow(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(first->shownTopic(), 71254);

    app::QuitHelp();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    app::ShowHelpTopic(71252); // a request after quitting makes a new window
    QVERIFY(helpWindow() != nullptr);
}

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
