// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/ui/main_window.h"

#include "app/app_settings.h"
#include "ui/compound_combo_box.h"
#include "ui/help.h"
#include "ui/open_table.h"
#include "ui/ui_support.h"
#include "worksheet/lock_menu.h"
#include "worksheet/ui/about_box.h"
#include "worksheet/ui/balance_dialog.h"
#include "worksheet/ui/main_window_lines.h"
#include "worksheet/ui/reasons_dialog.h"
#include "worksheet/ui/window_support.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace molverix::worksheet {

namespace {

constexpr int kHelpContext = lines::kMainWindowHelpContext;

// Each heading's text is set on the first label and copied to its partners.
struct HeadingText {
    // The numbers are label numbers, as in "Label9", and index `m_headings` directly.
    int source;
    std::initializer_list<int> copies;
};

const TextPair kCaption{"Molverix - Molverix v.2.1", "Molverix v.2.1"};
const TextPair kCompoundHint{"Название соединения", "Name of compound"};
const TextPair kCoefficientHint{"Коэффициент уравнения реакции",
                                "Coefficient of reaction equation"};
const TextPair kMassHint{"Масса", "Mass"};
const TextPair kAutoCoefficientsText{"Авторасстановка коэффициентов",
                                     "Autocalculation of coefficients"};
const TextPair kCoefficientHeading{"Коэфф.", "Coeff."};
const TextPair kReagentHeading{"Исходные вещества", "Reagents"};
const TextPair kReagentMassHeading{"Навески", "Masses"};
const TextPair kProductHeading{"Продукты", "Products"};
const TextPair kProductMassHeading{"Масса", "Masses"};

// `%1` is replaced by the line number in `numbered`; a translation has to keep it.
const TextPair kCoefficientName{"Коэффициент, строка %1", "Coefficient, line %1"};
const TextPair kCompoundName{"Вещество, строка %1", "Compound, line %1"};
const TextPair kMassName{"Масса, строка %1", "Mass, line %1"};
const TextPair kLockMenuName{"Блокировка коэффициента", "Coefficient lock"};

// The language menu reads the same in both languages, so a user can find it whichever one is set.
const char* const kLanguageMenu = "Language  ";
const char* const kRussian = "Русский";
const char* const kEnglish = "English";
const char* const kHomePage = "WWW Home Page";
const TextPair kDataBase{"БД о соединениях", "DataBase"};
const TextPair kOutput{" Печать ", " Output "};
const TextPair kReset{" Очистка ", " Reset "};
const TextPair kHelpMenu{" Справка ", " Help "};
const TextPair kContents{"Содержание", "Contents"};
const TextPair kAbout{"О программе", "About"};
const TextPair kQuestion{"Вопрос к разработчику", "Question to developer"};
const TextPair kExit{" Выход ", " Exit "};

const TextPair kClearQuestion{"Освободить все поля для нового уравнения?", "Clear all entries?"};
const TextPair kSaveRefused{
    "Рабочий лист не сохранён: файл CONFIG.DB нельзя изменить (он доступен только для чтения "
    "или занят другой программой).",
    "The worksheet was not saved: CONFIG.DB cannot be changed (it is read-only or in use by "
    "another program)."};
const TextPair kTableFailed{"Таблицу не удалось прочитать или изменить; последнее действие "
                            "выполнено не до конца.",
                            "A table could not be read or changed; the last action was not "
                            "completed."};

QString numbered(const TextPair& text, int line) {
    return pickText(text).arg(line);
}

// Called from the constructor's initializer list, so the table error is caught here, where no
// window exists yet to show it. The catch branch returns no value and relies on
// `endWithTableError` not coming back.
chem::Elements loadElements(const app::ElementTable& table) {
    try {
        return chem::Elements::fromTable(table);
    } catch (const app::TableError&) {
        ui::endWithTableError(
            app::TableOpenError(app::TableFailure::EngineError, app::ElementTable::kFileName));
    }
}

} // namespace

// The members build on each other: the element table gives `m_elements`, that and the compound
// table give the catalog, and the worksheet takes the lines, the catalog and the worksheet table.
// `m_lines` receives this window before any control exists. The two dialogs are held by reference
// and must outlive the window.
MainWindow::MainWindow(BalanceDialog& balanceDialog, ReasonsDialog& reasonsDialog,
                       ApplyLanguageToAllFunction applyLanguageToAll, QWidget* parent)
    : QMainWindow(parent), m_configTable(ui::openTable<app::ConfigTable>()),
      m_elementTable(ui::openTable<app::ElementTable>()),
      m_compoundTable(ui::openTable<app::CompoundTable>()),
      m_elements(loadElements(m_elementTable)),
      m_catalog(std::make_unique<lines::TableCatalog>(m_compoundTable, m_elements)),
      m_lines(std::make_unique<Lines>(*this)),
      m_sheet(std::make_unique<Worksheet>(*m_lines, *m_catalog, &m_configTable,
                                          app::currentLanguage())),
      m_balanceDialog(balanceDialog), m_reasonsDialog(reasonsDialog),
      m_applyLanguageToAll(std::move(applyLanguageToAll)) {
    setObjectName(QStringLiteral("TForm1"));
    // WHOLECOEFFICIENTS of the INI file: unique solutions without locks as whole numbers.
    m_sheet->setWholeNumbers(app::settings().wholeCoefficients);
    // The help hook comes first, with its nesting count at 0.
    ui::installHelpHook();
    // Everything below that looks up or describes a control depends on this call having made them.
    createControls();
    // F1 anywhere in the window, its edits included, opens the window's topic.
    ui::setHelpContext(this, kHelpContext);
    createMenus();
    // Without printing the print command stays disabled; without a browser the web commands.
    m_outputItem->setEnabled(false);
    m_homePageItem->setEnabled(app::browserAvailable());
    m_questionItem->setEnabled(app::browserAvailable());
    // The database, print and about commands stay off until `setHooks` supplies what they run.
    m_databaseItem->setEnabled(false);
    m_aboutItem->setEnabled(false);

    for (int number = 1; number <= 12; ++number) {
        // The result is used without a null test, so labels named Label1 to Label12 must all exist
        // before this loop.
        auto* label = qobject_cast<QLabel*>(findControl(QStringLiteral("Label%1").arg(number)));
        QFont heading = label->font();
        heading.setFamily(ui::toQString(app::settings().graphFontName));
        // A size of 0 or less keeps the label's own size and changes only the family.
        if (app::settings().graphFontSize > 0) {
            heading.setPointSize(app::settings().graphFontSize);
        }
        label->setFont(heading);
        // After the loop this holds the font of the last label, Label12.
        m_headingFont = heading;
    }

    for (int line = 1; line <= lines::kLineCount; ++line) {
        m_compoundBoxes[line] = qobject_cast<ui::CompoundComboBox*>(
            findControl(QStringLiteral("MendKeyComboBox%1").arg(line)));
        m_coefficientEdits[line] =
            qobject_cast<QLineEdit*>(findControl(QStringLiteral("K%1").arg(line)));
        m_massEdits[line] = qobject_cast<QLineEdit*>(findControl(QStringLiteral("E%1").arg(line)));
    }

    try {
        m_sheet->restoreFixedMarks();
    } catch (const app::TableError& error) {
        // The kind of failure (damaged, in use by another program) and the folder stay in the
        // message.
        ui::endWithTableError(
            app::TableOpenError(error.failure(), error.tableName(), error.directory()));
    }

    placeAtStart();

    // The window passes itself, because its constructor has not returned and the caller has no
    // pointer to it yet. The worksheet and all controls must be ready by now.
    m_applyLanguageToAll(*this);
}

MainWindow::~MainWindow() {
    // A window closed in the normal way was already finished by `closeEvent`; this covers one
    // destroyed without a close, so that its worksheet is saved too.
    if (!m_destroyed) {
        finish();
    }
}

// Gives the Russian text whatever the current language is, unlike `pickText`.
QString MainWindow::autoCoefficientsRussianCaption() {
    return QString::fromUtf8(kAutoCoefficientsText.russian);
}

// A command is enabled only if its hook holds a function; printing also needs `printAvailable()`.
// The web commands are not touched, as the constructor set them from `browserAvailable()`.
void MainWindow::setHooks(Hooks hooks) {
    m_hooks = std::move(hooks);
    m_databaseItem->setEnabled(static_cast<bool>(m_hooks.compoundBrowser));
    m_outputItem->setEnabled(app::printAvailable() && static_cast<bool>(m_hooks.preview));
    m_aboutItem->setEnabled(static_cast<bool>(m_hooks.about));
}

// Most texts are left empty here and filled by `applyLanguage`. The object names are fixed and do
// not follow the language.
void MainWindow::createMenus() {
    m_menuBar = menuBar();
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));

    m_languageMenu = m_menuBar->addMenu(QString::fromUtf8(kLanguageMenu));
    m_languageMenu->setObjectName(QStringLiteral("NLanguage"));
    m_russianItem = m_languageMenu->addAction(QString::fromUtf8(kRussian));
    m_russianItem->setObjectName(QStringLiteral("NRussian"));
    m_russianItem->setCheckable(true);
    // Only a starting state; `updateLanguageTicks` sets both ticks from the current language.
    m_russianItem->setChecked(true);
    m_englishItem = m_languageMenu->addAction(QString::fromUtf8(kEnglish));
    m_englishItem->setObjectName(QStringLiteral("NEnglish"));
    m_englishItem->setCheckable(true);
    connect(m_russianItem, &QAction::triggered, this, &MainWindow::chooseRussian);
    connect(m_englishItem, &QAction::triggered, this, &MainWindow::chooseEnglish);

    m_databaseItem = m_menuBar->addAction(QString());
    m_databaseItem->setObjectName(QStringLiteral("N1"));
    connect(m_databaseItem, &QAction::triggered, this, &MainWindow::openDatabase);
    m_outputItem = m_menuBar->addAction(QString());
    m_outputItem->setObjectName(QStringLiteral("N2"));
    connect(m_outputItem, &QAction::triggered, this, &MainWindow::openPreview);
    m_resetItem = m_menuBar->addAction(QString());
    m_resetItem->setObjectName(QStringLiteral("N4"));
    connect(m_resetItem, &QAction::triggered, this, &MainWindow::resetWorksheet);

    m_helpMenu = m_menuBar->addMenu(QString());
    m_helpMenu->setObjectName(QStringLiteral("A1"));
    m_contentsItem = m_helpMenu->addAction(QString());
    m_contentsItem->setObjectName(QStringLiteral("N3"));
    connect(m_contentsItem, &QAction::triggered, this, &MainWindow::showHelpContents);
    m_aboutItem = m_helpMenu->addAction(QString());
    m_aboutItem->setObjectName(QStringLiteral("About1"));
    connect(m_aboutItem, &QAction::triggered, this, &MainWindow::showAbout);
    m_homePageItem = m_helpMenu->addAction(QString::fromUtf8(kHomePage));
    m_homePageItem->setObjectName(QStringLiteral("WWW1"));
    connect(m_homePageItem, &QAction::triggered, this, &MainWindow::openHomePage);
    m_questionItem = m_helpMenu->addAction(QString());
    m_questionItem->setObjectName(QStringLiteral("Quest1"));
    connect(m_questionItem, &QAction::triggered, this, &MainWindow::askDeveloper);

    m_exitItem = m_menuBar->addAction(QString());
    m_exitItem->setObjectName(QStringLiteral("Exit1"));
    connect(m_exitItem, &QAction::triggered, this, &MainWindow::exitProgram);

    // F1 on a highlighted command opens the topic of that command.
    for (QAction* item : {m_databaseItem, m_outputItem, m_helpMenu->menuAction(), m_exitItem}) {
        ui::setHelpContext(item, kHelpContext);
    }
    ui::setHelpContext(m_contentsItem, ui::kHelpContents);
    ui::setHelpContext(m_aboutItem, kAboutHelpContext);

    // F10 puts the keyboard into the menu bar (as on other desktops): the arrows move between
    // the commands, Enter or Down opens a menu or runs a command, Escape goes back.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setObjectName(QStringLiteral("menuKey"));
    connect(menuKey, &QShortcut::activated, this, &MainWindow::enterMenuBar);
    // Lets `menuBarKey` see each key before the menu bar does.
    m_menuBar->installEventFilter(this);

    // One popup serves the coefficient edits of all lines; `openLockMenu` notes the line and
    // enables the commands each time it opens.
    m_lockMenu = new QMenu(this);
    m_lockMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_lockItem = m_lockMenu->addAction(QString());
    m_lockItem->setObjectName(QStringLiteral("N5"));
    connect(m_lockItem, &QAction::triggered, this, &MainWindow::lockCoefficient);
    m_freeItem = m_lockMenu->addAction(QString());
    m_freeItem->setObjectName(QStringLiteral("N6"));
    connect(m_freeItem, &QAction::triggered, this, &MainWindow::freeCoefficient);
}

// Searches the whole tree of children and gives null when no object has the name.
QObject* MainWindow::findControl(const QString& name) const {
    return findChild<QObject*>(name);
}

void MainWindow::updateCoefficientTip(int line) {
    QLineEdit* edit = m_coefficientEdits[line];
    if (edit == nullptr) {
        return; // the edits are made before their table is filled
    }
    QString tip = pickText(kCoefficientHint);
    // The full number joins the hint only when the edit is too narrow to show it, on a line of its
    // own.
    if (TextWiderThanEdit(edit)) {
        tip += QLatin1Char('\n') + edit->text();
    }
    if (edit->toolTip() != tip) {
        edit->setToolTip(tip);
    }
}

// Returns 0 for an object that belongs to no line. Callers test for this before using the result
// as an index, since lines start at 1.
int MainWindow::lineOf(const QObject* control) const {
    for (int line = lines::kLineCount; line >= 1; --line) {
        if (control == m_compoundBoxes[line] || control == m_coefficientEdits[line] ||
            control == m_massEdits[line]) {
            return line;
        }
    }
    return 0;
}

// ---- languages

void MainWindow::updateLanguageTicks() {
    // Both ticks are set every time: a checkable command flips its own tick when clicked, so
    // choosing the language already in use would otherwise clear it.
    m_russianItem->setChecked(app::currentLanguage() == app::Language::Russian);
    m_englishItem->setChecked(app::currentLanguage() == app::Language::English);
}

// Renews every text of this window. The worksheet learns the language first, because the lists
// rebuilt at the end depend on it. The lists come last since `buildItems` may find another saved
// language and have this whole method run again.
void MainWindow::applyLanguage() {
    m_sheet->setLanguage(app::currentLanguage());
    updateLanguageTicks();
    setWindowTitle(pickText(kCaption));
    for (int line = 1; line <= lines::kLineCount; ++line) {
        m_compoundBoxes[line]->setToolTip(pickText(kCompoundHint));
        updateCoefficientTip(line);
        m_massEdits[line]->setToolTip(pickText(kMassHint));
        m_coefficientEdits[line]->setAccessibleName(numbered(kCoefficientName, line));
        m_compoundBoxes[line]->setAccessibleName(numbered(kCompoundName, line));
        m_massEdits[line]->setAccessibleName(numbered(kMassName, line));
    }
    m_autoCoefficients->setText(pickText(kAutoCoefficientsText));

    // Entry i here belongs to entry i of `texts`, so both arrays must be kept in the same order.
    // For i = 0, label 9 gets "Coeff." and labels 10, 11 and 12 copy it.
    const HeadingText headings[] = {{9, {10, 11, 12}}, {1, {2}}, {3, {4}}, {5, {6}}, {7, {8}}};
    const TextPair* texts[] = {&kCoefficientHeading, &kReagentHeading, &kReagentMassHeading,
                               &kProductHeading, &kProductMassHeading};
    for (std::size_t i = 0; i < std::size(headings); ++i) {
        QLabel* source = m_headings[static_cast<std::size_t>(headings[i].source)];
        source->setText(pickText(*texts[i]));
        for (int copy : headings[i].copies) {
            m_headings[static_cast<std::size_t>(copy)]->setText(source->text());
        }
    }
    // Must follow the new texts, as their widths differ between the languages.
    fitHeadings();

    m_databaseItem->setText(pickText(kDataBase));
    m_outputItem->setText(pickText(kOutput));
    m_resetItem->setText(pickText(kReset));
    m_helpMenu->setTitle(pickText(kHelpMenu));
    m_contentsItem->setText(pickText(kContents));
    m_aboutItem->setText(pickText(kAbout));
    m_questionItem->setText(pickText(kQuestion));
    m_exitItem->setText(pickText(kExit));
    m_lockItem->setText(ui::toQString(lockCommandText(app::currentLanguage())));
    m_freeItem->setText(ui::toQString(freeCommandText(app::currentLanguage())));
    m_lockMenu->setAccessibleName(pickText(kLockMenuName));

    buildItems();
    m_sheet->updateSolutionLabel();
}

void MainWindow::buildItems() {
    std::optional<app::Language> switched;
    try {
        // An empty result means that no language switch is needed.
        switched = m_sheet->buildItems();
    } catch (const app::TableError&) {
        ui::showMessageBox(this, pickText(kTableFailed), QMessageBox::Critical, QMessageBox::Ok,
                           kHelpContext);
        // The language is left alone when the tables could not be read.
        return;
    }
    if (switched) {
        // The saved language differs: every window takes it over; this window's part rebuilds
        // once more and then finds the language equal.
        app::currentLanguage() = *switched;
        m_applyLanguageToAll(*this);
    }
}

// The steps are: set the new language, save, then tell all windows. Going from Russian to English,
// the table holds English before any window is rebuilt; if the save fails, both the setting and
// the worksheet go back to Russian and no window changes.
void MainWindow::switchLanguage(app::Language language) {
    if (app::currentLanguage() == language) {
        updateLanguageTicks(); // the checked item stays checked; nothing is saved or rebuilt
        return;
    }
    // The worksheet is saved with the new language, so that the rebuild of the switch, which
    // restores the language from the table, keeps it.
    const app::Language before = app::currentLanguage();
    app::currentLanguage() = language;
    // The worksheet keeps its own copy of the language, so it is changed, and on failure put back,
    // together with the application's.
    m_sheet->setLanguage(language);
    try {
        m_sheet->saveWorksheet();
    } catch (const app::TableError&) {
        // The rebuild would bring back the last saved worksheet in the old language: the
        // switch is not made, and nothing on the worksheet is lost.
        app::currentLanguage() = before;
        m_sheet->setLanguage(before);
        updateLanguageTicks();
        ui::showMessageBox(this, pickText(kSaveRefused), QMessageBox::Critical, QMessageBox::Ok,
                           kHelpContext);
        return;
    }
    m_applyLanguageToAll(*this);
}

void MainWindow::chooseRussian() {
    switchLanguage(app::Language::Russian);
}

void MainWindow::chooseEnglish() {
    switchLanguage(app::Language::English);
}

// ---- saving and closing

bool MainWindow::saveWorksheet() {
    try {
        m_sheet->saveWorksheet();
        return true;
    } catch (const app::TableError&) {
        // A hidden window cannot carry the message, for example when the destructor saves, so the
        // box then has no parent.
        ui::showMessageBox(isVisible() ? this : nullptr, pickText(kSaveRefused),
                           QMessageBox::Critical, QMessageBox::Ok, kHelpContext);
        // `openPreview` stops on this value, while `finish` goes on closing after the message.
        return false;
    }
}

void MainWindow::finish() {
    // Set before the save, so that the destructor or a second close event does not save again and
    // quit the help twice.
    m_destroyed = true;
    saveWorksheet();
    // The program needs its help no longer.
    ui::quitHelp();
}

void MainWindow::runModal() {
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The connection is made before `show`, so the loop cannot miss the signal that ends it.
    connect(this, &MainWindow::closed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Every way of closing (the exit command, the window manager's button, Alt+F4) ends here,
    // and the worksheet is saved while the window can still show a refused save.
    if (!m_destroyed) {
        finish();
    }
    QMainWindow::closeEvent(event);
    // The signal is sent only for an accepted close; otherwise `runModal` would return while the
    // window is still open.
    if (event->isAccepted()) {
        emit closed();
    }
}

void MainWindow::exitProgram() {
    // Goes through `closeEvent`, which does the saving, and therefore needs no save of its own.
    close();
}

// ---- worksheet edits

namespace {

// Runs one worksheet action; a table that fails under it is reported instead of ending the
// event handler with an exception.
template <typename Action> void guarded(QWidget* window, Action&& action) {
    // Only table errors are caught; others pass on. The caller continues after a reported failure,
    // so a variable the action was to set keeps its earlier value, such as an empty optional.
    try {
        action();
    } catch (const app::TableError&) {
        ui::showMessageBox(window, pickText(kTableFailed), QMessageBox::Critical, QMessageBox::Ok,
                           kHelpContext);
    }
}

} // namespace

// While `m_updating` is set, a text change is not passed on as typing. The length limit follows
// the present text: a computed coefficient of 11 characters gives a limit of 11, and once it is
// cut to 9 the limit is 9, so it can shrink but not grow back. Below `kCoefficientChars` the limit
// stays at that value.
void MainWindow::coefficientTyped(int line) {
    if (m_updating) {
        return;
    }
    // Typing never makes the text longer than eight characters, nor longer than a computed
    // coefficient that is being edited.
    m_coefficientEdits[line]->setMaxLength(
        std::max(kCoefficientChars, static_cast<int>(m_coefficientEdits[line]->text().size())));
    guarded(this, [&] { m_sheet->coefficientTyped(line); });
}

void MainWindow::massTyped(int line) {
    if (m_updating) {
        return;
    }
    guarded(this, [&] { m_sheet->massTyped(line); });
}

void MainWindow::compoundChosen(int line) {
    // While the list is open the selection only follows the keys; the choice is final (and
    // reported once more) when it closes.
    if (m_updating || m_compoundBoxes[line]->isDropped()) {
        return;
    }
    // The worksheet decides what the choice means; `showCompoundChange` acts only when it asks for
    // a new compound.
    guarded(this, [&] { showCompoundChange(line, m_sheet->compoundChosen(line, false)); });
}

// The result tells `eventFilter` whether Enter was used up. It is true even if a table error was
// reported on the way, so the key does not reach the combo box as well.
bool MainWindow::newCompoundRequested(int line) {
    if (m_updating || !m_sheet->newCompoundRequested(line)) {
        return false;
    }
    guarded(this, [&] { openNewCompound(line); });
    return true;
}

void MainWindow::showCompoundChange(int line, CompoundChange change) {
    if (change == CompoundChange::OpenNewCompound) {
        openNewCompound(line);
    }
}

// The hook returns the stored name, or nothing if no compound was stored. The worksheet is told in
// both cases, and a missing hook counts as a cancel, so the line is never left waiting for an
// answer.
void MainWindow::openNewCompound(int line) {
    std::optional<std::string> stored;
    if (m_hooks.newCompound) {
        stored = m_hooks.newCompound();
    }
    if (stored) {
        m_sheet->newCompoundConfirmed(line, *stored);
    } else {
        m_sheet->newCompoundCancelled(line);
    }
}

void MainWindow::openLockMenu(int line, const QPoint& globalPos, bool fromKeyboard) {
    // The menu commands carry no line number, so `lockCoefficient` and `freeCoefficient` read it
    // from here.
    m_lockMenuLine = line;
    const LockMenu menu = m_sheet->lockMenuFor(line);
    m_lockItem->setEnabled(menu.canLock);
    m_freeItem->setEnabled(menu.canFree);
    // A free edit with a number gives the lock command, a locked one the free command, and a free
    // blank one gives null.
    QAction* first = menu.canLock ? m_lockItem : (menu.canFree ? m_freeItem : nullptr);
    // A menu opened without the mouse has its first enabled command active: otherwise the first
    // Enter would only make it active, and a second one would be needed to run it. The highlight
    // is given again once the menu has the keyboard, so that a screen reader, which announces the
    // window that took the keyboard first, ends on the command.
    QMetaObject::Connection focused;
    if (fromKeyboard && first != nullptr) {
        m_lockMenu->setActiveAction(first);
        const auto highlight = [this, first] {
            // The focus signal also fires when other windows take the keyboard, and the timer may
            // fire after the menu has closed; in both cases the highlight is left alone.
            if (m_lockMenu->isVisible() &&
                QGuiApplication::focusWindow() == m_lockMenu->windowHandle()) {
                m_lockMenu->setActiveAction(first);
            }
        };
        focused = connect(qApp, &QGuiApplication::focusWindowChanged, m_lockMenu, highlight);
        // Runs once events are processed inside `exec`, and so covers a menu that already has the
        // keyboard without a further focus signal.
        QTimer::singleShot(0, m_lockMenu, highlight);
    } else {
        // The menu object is reused, so a highlight from an earlier opening is cleared.
        m_lockMenu->setActiveAction(nullptr);
    }
    // Blocks until the menu closes, and places it so that `first` lies at `globalPos`.
    m_lockMenu->exec(globalPos, first);
    // Without this each opening from the keyboard would leave one more connection on the reused
    // menu. After a mouse opening the handle is empty and the call does nothing.
    disconnect(focused);
    // The edit kept the widget focus while the menu had the keyboard; a screen reader that
    // followed the menu is told where the keyboard is again.
    if (QWidget* back = QApplication::focusWidget()) {
        QAccessibleEvent event(back, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void MainWindow::openLockMenuFromKeyboard(int line) {
    QLineEdit* edit = m_coefficientEdits[line];
    // The point is the lower left corner of the edit, as there is no mouse position to go by.
    openLockMenu(line, edit->mapToGlobal(QPoint(0, edit->height())), true);
}

void MainWindow::lockCoefficient() {
    // Lines start at 1, so a smaller value means that the menu has not been opened for a line.
    if (m_lockMenuLine >= 1) {
        guarded(this, [&] { m_sheet->lockCoefficient(m_lockMenuLine); });
    }
}

void MainWindow::freeCoefficient() {
    if (m_lockMenuLine >= 1) {
        guarded(this, [&] { m_sheet->freeCoefficient(m_lockMenuLine); });
    }
}

void MainWindow::toggleAutoCoefficients() {
    guarded(this, [&] { m_sheet->toggleAutoCoefficients(); });
}

// The dialog opens outside `guarded`, after the worksheet has answered. If the worksheet has no
// reasons to give or a table fails, `reasons` stays empty and no dialog appears.
void MainWindow::solutionLabelClicked() {
    std::optional<balance::SolutionReasons> reasons;
    guarded(this, [&] {
        reasons = m_sheet->solutionLabelClicked(ui::fromQString(m_solutionLabel->text()));
    });
    if (reasons) {
        m_reasonsDialog.showReasons(*reasons);
    }
}

void MainWindow::balanceLabelClicked() {
    // The worksheet gets the label's present text and answers with the lists, or with nothing when
    // there is no balance to show.
    if (const auto content =
            m_sheet->balanceLabelClicked(ui::fromQString(m_balanceLabel->text()))) {
        m_balanceDialog.showBalance(*content);
    }
}

void MainWindow::enterMenuBar() {
    // Remembered first, because the next line moves the focus; `leaveMenuBar` gives it back.
    m_focusBeforeMenu = QApplication::focusWidget();
    m_menuBar->setFocus(Qt::MenuBarFocusReason);
    m_menuBar->setActiveAction(m_languageMenu->menuAction());
}

void MainWindow::leaveMenuBar() {
    m_menuBar->setActiveAction(nullptr);
    if (m_focusBeforeMenu != nullptr) {
        m_focusBeforeMenu->setFocus(Qt::MenuBarFocusReason);
    }
    // Forgotten after use, so that a later call does not move the focus to an old control.
    m_focusBeforeMenu = nullptr;
}

// Returns true for a key it has used up. It acts only while the bar itself has the focus and a
// highlighted command, so keys at other times keep their usual handling.
bool MainWindow::menuBarKey(const QKeyEvent& key) {
    QAction* active = m_menuBar->activeAction();
    if (active == nullptr || !m_menuBar->hasFocus()) {
        return false;
    }
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Down:
        if (active->menu() != nullptr) {
            // Down on a command without a menu, or Enter on a disabled one, passes both branches
            // and is swallowed with no effect.
            m_menuBar->setActiveAction(active); // opens it
        } else if (key.key() != Qt::Key_Down && active->isEnabled()) {
            // The focus goes back before the command runs, so a dialog opened by the command
            // returns to the edit and not to the menu bar.
            leaveMenuBar();
            active->trigger();
        }
        return true;
    case Qt::Key_Escape:
        leaveMenuBar();
        return true;
    // Left and Right land here and are left to the menu bar, which moves the highlight.
    default:
        return false;
    }
}

// Handles the menu bar first, then the two clickable labels, then the controls of the lines.
// Returning true ends the event there; anything else goes to the base class and on to the control.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_menuBar) {
        if (event->type() == QEvent::KeyPress && menuBarKey(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == m_solutionLabel || watched == m_balanceLabel) {
        bool activated = false;
        // Only the left button counts, on its release; Space and Enter do the same from the
        // keyboard.
        if (event->type() == QEvent::MouseButtonRelease) {
            activated = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            activated = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        if (activated) {
            watched == m_solutionLabel ? solutionLabelClicked() : balanceLabelClicked();
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        // A number edit the user leaves shows the beginning of its text, as one the program
        // wrote does. Not when a menu or another window takes the focus for a moment: the user
        // comes back to the cursor where it was.
        const int line = lineOf(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // `line > 0` is tested first because `lineOf` gives 0 for other objects. The event is not
        // consumed, so the edit still handles its loss of focus.
        if (line > 0 && (watched == m_coefficientEdits[line] || watched == m_massEdits[line]) &&
            reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            static_cast<QLineEdit*>(watched)->setCursorPosition(0);
        }
    }
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        // The menu key; the mouse's request comes as customContextMenuRequested.
        const int line = lineOf(watched);
        if (line > 0 && watched == m_coefficientEdits[line]) {
            openLockMenuFromKeyboard(line);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int line = lineOf(watched);
        // The modifiers must be exactly Shift. Plain F10 is not taken here, as it belongs to the
        // shortcut that enters the menu bar.
        if (line > 0 && watched == m_coefficientEdits[line] && key->key() == Qt::Key_F10 &&
            key->modifiers() == Qt::ShiftModifier) {
            openLockMenuFromKeyboard(line);
            return true;
        }
        // The request is tested last because it already opens the new-compound step. When it
        // declines, Enter goes on to the combo box.
        if (line > 0 && watched == m_compoundBoxes[line] &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            newCompoundRequested(line)) {
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- menu commands

void MainWindow::openDatabase() {
    if (!m_hooks.compoundBrowser) {
        return;
    }
    std::optional<app::Language> switched;
    // The worksheet runs the browser hook itself and returns a language only if it changed; after
    // a table error `switched` stays empty.
    guarded(this, [&] { switched = m_sheet->openDatabase(m_hooks.compoundBrowser); });
    if (switched) {
        app::currentLanguage() = *switched;
        m_applyLanguageToAll(*this);
    }
}

void MainWindow::openPreview() {
    // The hook is tested first, so nothing is saved when there is no preview. A refused save stops
    // the command, because `saveWorksheet` has already told the user.
    if (!m_hooks.preview || !saveWorksheet()) {
        return;
    }
    m_hooks.preview();
    applyLanguage(); // rebuilds the lists and the texts after the preview
}

void MainWindow::showHelpContents() {
    ui::showHelpTopic(ui::kHelpContents);
}

void MainWindow::resetWorksheet() {
    // Cancel, or closing the box with Escape, leaves the worksheet as it is.
    if (ui::showMessageBox(this, pickText(kClearQuestion), QMessageBox::Question,
                           QMessageBox::Ok | QMessageBox::Cancel,
                           kHelpContext) == QMessageBox::Ok) {
        m_sheet->clearLines();
    }
}

void MainWindow::showAbout() {
    if (m_hooks.about)
        m_hooks.about();
}

void MainWindow::openHomePage() {
    // This command is enabled from `browserAvailable()` and not from its hook, so the hook may be
    // empty here; calling an empty function would throw. The same holds for `askDeveloper`.
    if (m_hooks.homePage)
        m_hooks.homePage();
}

void MainWindow::askDeveloper() {
    if (m_hooks.question)
        m_hooks.question();
}

} // namespace molverix::worksheet
