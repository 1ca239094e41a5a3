// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/help_window.h"

#include "app/app_settings.h"
#include "app/help_file.h"
#include "app/help_hook.h"
#include "app/paths.h"
#include "ui/help.h"
#include "ui/ui_support.h"
#include "ui/web_browser.h"
#include "ui/window_tables.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QUrl>
#include <QVariant>

#include <algorithm>

namespace molverix::ui {

namespace {

// Displays one numbered topic of the help file, or a message in the current language when that
// fails. Requests from outside, links, Back and Contents all end in display(), which records the
// topic being left, reads the file and fills the browser; only showTopic() also refreshes the
// captions and brings the window forward. m_shownTopic is nonzero only while a real topic is
// shown, and the history depends on that. The browser never navigates by itself: clicks come back
// through anchorClicked().
const TextPair kCaption{"Справка Molverix", "Molverix Help"};
const TextPair kBack{"Назад", "Back"};
const TextPair kBackDescription{"Вернуться к предыдущему разделу", "Go back to the previous topic"};
const TextPair kContents{"Содержание", "Contents"};
const TextPair kContentsDescription{"Показать содержание справки", "Show the help contents"};
const TextPair kBrowserName{"Текст справки", "Help text"};

const TextPair kNoFileName{"В файле molverix.INI не указано имя файла справки (ключ HELPFILENAME).",
                           "molverix.INI names no help file (key HELPFILENAME)."};
// Filled with the configured name when no candidate file exists, and with the full path when
// loading reports a located file as missing.
const TextPair kMissing{"Файл справки «%1» не найден.", "The help file \"%1\" was not found."};
const TextPair kLookedIn{"Программа искала его здесь:", "The program looked for it here:"};
const TextPair kUnreadable{"Файл справки %1 не удаётся прочитать.",
                           "The help file %1 cannot be read."};
// The limit is only worded here; the decision comes from loadHelpFile as TooLarge, so a changed
// limit needs this text changed too.
const TextPair kTooLarge{"Файл справки %1 больше 4 МБ: это не файл справки программы.",
                         "The help file %1 is larger than 4 MB: it is not the program's help."};
const TextPair kMalformed{"Файл справки %1 повреждён: %2.", "The help file %1 is damaged: %2."};
const TextPair kAtLine{"%1 (строка %2)", "%1 (line %2)"};
const TextPair kAdvice{"Восстановите файл из поставки программы или исправьте ключ HELPFILENAME "
                       "в molverix.INI.",
                       "Restore the file from the program's delivery or correct the key "
                       "HELPFILENAME in molverix.INI."};
const TextPair kNoTopic{"В файле справки нет раздела %1.", "The help file has no topic %1."};

const TextPair kFaultInvalidUtf8{"он записан не в кодировке UTF-8", "it is not written in UTF-8"};
const TextPair kFaultNoTopics{"в нём нет ни одного раздела", "it holds no topic"};
const TextPair kFaultBadNumber{"у раздела нет правильного номера", "a topic has no valid number"};
const TextPair kFaultDuplicate{"два раздела с одним номером", "two topics have the same number"};
const TextPair kFaultNested{"раздел начинается внутри другого раздела",
                            "a topic starts inside another one"};
const TextPair kFaultUnclosedSection{"раздел не закрыт", "a topic is not closed"};
const TextPair kFaultUnclosedTag{"тег не закрыт", "a tag is not closed"};
const TextPair kFaultUnclosedComment{"комментарий не закрыт", "a comment is not closed"};
const TextPair kFaultTooDeep{"элементы раздела вложены друг в друга слишком глубоко",
                             "a topic nests its elements too deeply"};

// Returns references to the constants above, so nothing is copied and nothing can dangle. With no
// default branch, the compiler can warn when a new fault has no case here. None shares the last
// return only to give every path a value; display() asks for a text only when the file is
// Malformed.
const TextPair& faultText(app::HelpFileFault fault) {
    switch (fault) {
    case app::HelpFileFault::InvalidUtf8:
        return kFaultInvalidUtf8;
    case app::HelpFileFault::NoTopics:
        return kFaultNoTopics;
    case app::HelpFileFault::BadTopicNumber:
        return kFaultBadNumber;
    case app::HelpFileFault::DuplicateTopic:
        return kFaultDuplicate;
    case app::HelpFileFault::NestedSection:
        return kFaultNested;
    case app::HelpFileFault::UnclosedSection:
        return kFaultUnclosedSection;
    case app::HelpFileFault::UnclosedTag:
        return kFaultUnclosedTag;
    case app::HelpFileFault::TooDeep:
        return kFaultTooDeep;
    case app::HelpFileFault::UnclosedComment:
    case app::HelpFileFault::None:
        break;
    }
    return kFaultUnclosedComment;
}

// Places of the window's controls; the text fills the rest.
constexpr ControlPlace kBackPlace{"backButton", 8, 8, 100, 27};
constexpr ControlPlace kContentsPlace{"contentsButton", 116, 8, 100, 27};
// Button top 8, height 27 and a gap of 8 give 43. A change to the button places must be carried
// over here.
constexpr int kBrowserTop = 43;
constexpr int kInitialWidth = 640;
constexpr int kInitialHeight = 480;

// Topics are text: no image, background or style sheet a topic names is read, from a path or an
// address, so that a help file makes the window read no other file (nor /dev/zero for ever).
// The document answers every resource itself with an empty one: a null answer would send it on
// to read the file by itself. The browser's own loader is closed as well, in case another
// document is ever set.
QVariant noResource() {
    // An empty byte array still makes a valid QVariant, which counts as an answer; a default
    // QVariant() would not.
    return QVariant(QByteArray());
}

class TopicDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return noResource(); }
};

class TopicBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl&) override { return noResource(); }
};

// Images take no room and draw nothing; unlike the engine's own image handler this one never
// looks for a file by the image's name.
class NoImage : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return {}; }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

const char* const kTopicStyle = "h1 { font-size: x-large; color: #1f3f8f; }"
                                "h2 { font-size: large; color: #1f3f8f; }"
                                "p, li { margin-top: 3px; }"
                                "code { font-family: monospace; }";

// The text is inserted as HTML, so anything from outside, such as a path, must go through quoted()
// first.
QString paragraph(const QString& text) {
    return QStringLiteral("<p>") + text + QStringLiteral("</p>");
}

// A file name may hold & or <, which the browser would otherwise read as markup.
QString quoted(const std::string& path) {
    return toQString(path).toHtmlEscaped();
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    // On a window not yet shown this only stores the size; the resize event follows when it is
    // shown. resizeEvent() relies on that, since it uses m_browser, which does not exist yet at
    // this point.
    resize(kInitialWidth, kInitialHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the window without its frame. On an available area of 1920 by 1080 at the origin
        // the centres are (959, 539) and (319, 239), so the window goes to (640, 300).
        move(screen->availableGeometry().center() - rect().center());
    }

    m_back = placeControl(new QPushButton(this), kBackPlace);
    m_contents = placeControl(new QPushButton(this), kContentsPlace);
    m_browser = new TopicBrowser(this);
    m_browser->setObjectName(QStringLiteral("topicBrowser"));
    auto* document = new TopicDocument(m_browser);
    m_browser->setDocument(document);
    // The layout does not take ownership of a handler, so the document is made its parent and
    // keeps it alive as long as the layout can call it.
    document->documentLayout()->registerHandler(QTextFormat::ImageObject, new NoImage(document));
    // With links not opened by the browser, a click only emits anchorClicked and the text stays
    // until display() replaces it.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    // The style sheet belongs to the document and is applied while HTML is being parsed, so it has
    // to be set on the new document and before the first setHtml.
    m_browser->document()->setDefaultStyleSheet(QString::fromLatin1(kTopicStyle));
    m_browser->setGeometry(0, kBrowserTop, width(), height() - kBrowserTop);

    connect(m_back, &QPushButton::clicked, this, &HelpWindow::backClicked);
    connect(m_contents, &QPushButton::clicked, this, &HelpWindow::contentsClicked);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::anchorClicked);
    // F1 inside the help itself shows the contents.
    setHelpContext(this, kHelpContents);
    m_back->setEnabled(false);
    applyLanguage();
}

// Uses all three controls, so the constructor calls it after creating them. showTopic() calls it
// again, which is how a kept window picks up a language changed since the last request.
void HelpWindow::applyLanguage() {
    setWindowTitle(pickText(kCaption));
    setAccessibleName(pickText(kCaption));
    m_back->setText(pickText(kBack));
    m_back->setAccessibleName(pickText(kBack));
    m_back->setAccessibleDescription(pickText(kBackDescription));
    m_contents->setText(pickText(kContents));
    m_contents->setAccessibleName(pickText(kContents));
    m_contents->setAccessibleDescription(pickText(kContentsDescription));
    m_browser->setAccessibleName(pickText(kBrowserName));
}

void HelpWindow::showTopic(int topic) {
    applyLanguage();
    display(topic);
    present();
}

void HelpWindow::display(int topic) {
    // Only a real topic that differs from the new one is recorded. Going from 71250 to 71252
    // pushes 71250; asking for 71252 again pushes nothing, and a message, which has number 0, is
    // never a place to go back to.
    if (m_shownTopic != 0 && m_shownTopic != topic) {
        m_history.push_back(m_shownTopic);
    }
    // Cleared before anything can fail, so each early return below leaves 0 and only the
    // successful lookup sets a number.
    m_shownTopic = 0;
    m_back->setEnabled(!m_history.empty());

    const std::string& name = app::settings().helpFileName;
    if (name.empty()) {
        m_browser->setHtml(paragraph(pickText(kNoFileName)));
        return;
    }
    // The same name and directories go to locateHelpFile and to helpFileCandidates, so that the
    // places listed in the message belong to the search just made.
    const std::string currentDirectory = fromQString(QDir::currentPath());
    const std::string path =
        app::locateHelpFile(name, currentDirectory, app::executableDirectory());
    if (path.empty()) {
        QString places;
        for (const std::string& place :
             app::helpFileCandidates(name, currentDirectory, app::executableDirectory())) {
            places += QStringLiteral("<li>") + quoted(place) + QStringLiteral("</li>");
        }
        m_browser->setHtml(paragraph(pickText(kMissing).arg(quoted(name))) +
                           paragraph(pickText(kLookedIn)) + QStringLiteral("<ul>") + places +
                           QStringLiteral("</ul>") + paragraph(pickText(kAdvice)));
        return;
    }

    const app::HelpFileContents file = app::loadHelpFile(path);
    // Each status but Ok shows its message and returns, so the code after the switch can rely on
    // parsed topics.
    switch (file.status) {
    case app::HelpFileStatus::Ok:
        break;
    case app::HelpFileStatus::Missing:
        m_browser->setHtml(paragraph(pickText(kMissing).arg(quoted(path))) +
                           paragraph(pickText(kAdvice)));
        return;
    case app::HelpFileStatus::Unreadable:
        m_browser->setHtml(paragraph(pickText(kUnreadable).arg(quoted(path))) +
                           paragraph(pickText(kAdvice)));
        return;
    case app::HelpFileStatus::TooLarge:
        m_browser->setHtml(paragraph(pickText(kTooLarge).arg(quoted(path))) +
                           paragraph(pickText(kAdvice)));
        return;
    case app::HelpFileStatus::Malformed: {
        QString fault = pickText(faultText(file.fault));
        if (file.line > 0) {
            fault = pickText(kAtLine).arg(fault).arg(file.line);
        }
        // The two-argument arg() replaces both places in one pass. Chained calls would search the
        // inserted path as well, and a path containing "%2" would be altered.
        m_browser->setHtml(paragraph(pickText(kMalformed).arg(quoted(path), fault)) +
                           paragraph(pickText(kAdvice)));
        return;
    }
    }

    // The number must match exactly, language offset included; there is no fallback to the other
    // language's topic.
    if (const auto found = file.topics.find(topic); found != file.topics.end()) {
        m_browser->setHtml(toQString(found->second));
        m_shownTopic = topic;
        return;
    }
    // A topic the file lacks: say so, and offer the contents of the language below.
    QString html = paragraph(pickText(kNoTopic).arg(topic));
    // For a missing 71399 in English the message is followed by a rule and topic 71350; if that is
    // missing too, the message stands alone. m_shownTopic stays 0 even with the contents below, so
    // this page does not enter the history.
    const int contents = kHelpContents + app::helpContextOffset(app::currentLanguage());
    if (const auto found = file.topics.find(contents); found != file.topics.end()) {
        html += QStringLiteral("<hr/>") + toQString(found->second);
    }
    m_browser->setHtml(html);
}

void HelpWindow::present() {
    // While a modal dialog is open every other window is blocked; the help asked for from that
    // dialog must still be readable, so it is shown modal itself, above the dialog, and the
    // dialog takes input again once the help is closed.
    const QWidget* modal = QApplication::activeModalWidget();
    // If the help is itself the active modal window, its modality is left as it is. Otherwise it
    // becomes application modal over a dialog, and non-modal again when no dialog is open.
    if (modal != this) {
        const Qt::WindowModality wanted = modal != nullptr ? Qt::ApplicationModal : Qt::NonModal;
        if (windowModality() != wanted) {
            // Qt ignores a change of modality on a visible window until it is hidden and shown
            // again; show() below completes the change.
            hide();
            setWindowModality(wanted);
        }
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::anchorClicked(const QUrl& link) {
    // "#71252" has neither scheme nor path, so its fragment is taken as a topic number, to which
    // no language offset is added. A fragment that is not a positive number, such as "#top", does
    // nothing. Links with a scheme or a path are handed to runWithBrowser.
    if (link.scheme().isEmpty() && link.path().isEmpty()) {
        bool isNumber = false;
        const int topic = link.fragment().toInt(&isNumber);
        if (isNumber && topic > 0) {
            display(topic);
        }
        return;
    }
    runWithBrowser(fromQString(link.toString()));
}

void HelpWindow::backClicked() {
    if (m_history.empty()) {
        return;
    }
    // The entry is removed before display() runs, because display() sets the Back button from what
    // is left. With 71250 in the history and 71252 shown, Back shows 71250, leaves the history
    // empty and disables the button.
    const int previous = m_history.back();
    m_history.pop_back();
    m_shownTopic = 0; // not pushed again: going back does not grow the history
    display(previous);
}

void HelpWindow::contentsClicked() {
    // This goes straight to display() and not through the help hook, so the language offset is
    // added here.
    display(kHelpContents + app::helpContextOffset(app::currentLanguage()));
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes the help as it closes a dialog; the window is kept for the next request.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Closing only hides the window, as it is not set to be deleted on close. The history
        // survives, so Back still works after the next request.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A window lower than the button row would give a negative height: 30 - 43 is -13, which
    // becomes 0.
    m_browser->setGeometry(0, kBrowserTop, width(), std::max(0, height() - kBrowserTop));
}

} // namespace molverix::ui

#include "help_window.moc"
