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
    int source;
    std::initializer_list<int> copies;
};

const TextPair kCaption{"Molverix - Molverix v.2.1", "Molverix v.2.1"};
const TextPair kCompoundHint{"Название соединения", "Name of compound"};
const TextPair kCoefficientHint{"Коэффициент уравнения реакции",
                                "Coefficient of reaction equation"};
const TextPair kMassHint{"Масса", "Mass"};
const TextPair kAutoKoeffText{"Авторасстановка коэффициентов", "Autocalculation of coefficients"};
const TextPair kCoefficientHeading{"Коэфф.", "Coeff."};
const TextPair kReagentHeading{"Исходные вещества", "Reagents"};
const TextPair kReagentMassHeading{"Навески", "Masses"};
const TextPair kProductHeading{"Продукты", "Products"};
const TextPair kProductMassHeading{"Масса", "Masses"};

const TextPair kCoefficientName{"Коэффициент, строка %1", "Coefficient, line %1"};
const TextPair kCompoundName{"Вещество, строка %1", "Compound, line %1"};
const TextPair kMassName{"Масса, строка %1", "Mass, line %1"};
const TextPair kLockMenuName{"Блокировка коэффициента", "Coefficient lock"};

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

QString Numbered(const TextPair& text, int line) {
    return PickText(text).arg(line);
}

chem::Elements LoadElements(const app::ElementTable& table) {
    try {
        return chem::Elements::fromTable(table);
    } catch (const app::TableError&) {
        ui::EndWithTableError(
            app::TableOpenError(app::TableFailure::EngineError, app::ElementTable::kFileName));
    }
}

} // namespace

TForm1::TForm1(TFormBalance& formBalance, TFormSolution& formSolution,
               SetAllLanguagesFunction setAllLanguages, QWidget* parent)
    : QMainWindow(parent), m_conf(ui::OpenFormTables<app::ConfigTable>()),
      m_elements(ui::OpenFormTables<app::ElementTable>()),
      m_compounds(ui::OpenFormTables<app::CompoundTable>()),
      m_elementData(LoadElements(m_elements)),
      m_catalog(std::make_unique<lines::TableCatalog>(m_compounds, m_elementData)),
      m_lines(std::make_unique<Lines>(*this)),
      m_sheet(std::make_unique<Worksheet>(*m_lines, *m_catalog, &m_conf, app::CurrentLanguage())),
      m_formBalance(formBalance), m_formSolution(formSolution),
      m_setAllLanguages(std::move(setAllLanguages)) {
    setObjectName(QStringLiteral("TForm1"));
    // WHOLECOEFFICIENTS of the INI file: unique solutions without locks as whole numbers.
    m_sheet->setWholeNumbers(app::Settings().WholeCoefficients);
    // The help hook comes first, with its nesting count at 0.
    ui::InstallHelpHook();
    createControls();
    // F1 anywhere in the window, its edits included, opens the window's topic.
    ui::SetHelpContext(this, kHelpContext);
    createMenus();
    // Without printing the print command stays disabled; without a browser the web commands.
    N2->setEnabled(false);
    WWW1->setEnabled(app::BrowserAvailable());
    Quest1->setEnabled(app::BrowserAvailable());
    N1->setEnabled(false);
    About1->setEnabled(false);

    for (int number = 1; number <= 12; ++number) {
        auto* label = qobject_cast<QLabel*>(FindComp(QStringLiteral("Label%1").arg(number)));
        QFont heading = label->font();
        heading.setFamily(ui::ToQString(app::Settings().GraphFontName));
        if (app::Settings().GraphFontSize > 0) {
            heading.setPointSize(app::Settings().GraphFontSize);
        }
        label->setFont(heading);
        m_headingFont = heading;
    }

    for (int line = 1; line <= lines::kLineCount; ++line) {
        CompoundBoxes[line] = qobject_cast<ui::TMendKeyComboBox*>(
            FindComp(QStringLiteral("MendKeyComboBox%1").arg(line)));
        KEdits[line] = qobject_cast<QLineEdit*>(FindComp(QStringLiteral("K%1").arg(line)));
        EEdits[line] = qobject_cast<QLineEdit*>(FindComp(QStringLiteral("E%1").arg(line)));
    }

    try {
        m_sheet->RestoreFixedMarks();
    } catch (const app::TableError& error) {
        // The kind of failure (damaged, in use by another program) and the folder stay in the
        // message.
        ui::EndWithTableError(
            app::TableOpenError(error.failure(), error.tableName(), error.directory()));
    }

    placeAtStart();

    m_setAllLanguages(*this);
}

TForm1::~TForm1() {
    if (!m_destroyed) {
        FormDestroy();
    }
}

QString TForm1::autoKoeffRussianCaption() {
    return QString::fromUtf8(kAutoKoeffText.russian);
}

void TForm1::setHooks(Hooks hooks) {
    m_hooks = std::move(hooks);
    N1->setEnabled(static_cast<bool>(m_hooks.compoundBrowser));
    N2->setEnabled(app::PrintAvailable() && static_cast<bool>(m_hooks.preview));
    About1->setEnabled(static_cast<bool>(m_hooks.about));
}

void TForm1::createMenus() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    NLanguage = MainMenu1->addMenu(QString::fromUtf8(kLanguageMenu));
    NLanguage->setObjectName(QStringLiteral("NLanguage"));
    NRussian = NLanguage->addAction(QString::fromUtf8(kRussian));
    NRussian->setObjectName(QStringLiteral("NRussian"));
    NRussian->setCheckable(true);
    NRussian->setChecked(true);
    NEnglish = NLanguage->addAction(QString::fromUtf8(kEnglish));
    NEnglish->setObjectName(QStringLiteral("NEnglish"));
    NEnglish->setCheckable(true);
    connect(NRussian, &QAction::triggered, this, &TForm1::NRussianClick);
    connect(NEnglish, &QAction::triggered, this, &TForm1::NEnglishClick);

    N1 = MainMenu1->addAction(QString());
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, &TForm1::N1Click);
    N2 = MainMenu1->addAction(QString());
    N2->setObjectName(QStringLiteral("N2"));
    connect(N2, &QAction::triggered, this, &TForm1::N2Click);
    N4 = MainMenu1->addAction(QString());
    N4->setObjectName(QStringLiteral("N4"));
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);

    A1 = MainMenu1->addMenu(QString());
    A1->setObjectName(QStringLiteral("A1"));
    N3 = A1->addAction(QString());
    N3->setObjectName(QStringLiteral("N3"));
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    About1 = A1->addAction(QString());
    About1->setObjectName(QStringLiteral("About1"));
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    WWW1 = A1->addAction(QString::fromUtf8(kHomePage));
    WWW1->setObjectName(QStringLiteral("WWW1"));
    connect(WWW1, &QAction::triggered, this, &TForm1::WWW1Click);
    Quest1 = A1->addAction(QString());
    Quest1->setObjectName(QStringLiteral("Quest1"));
    connect(Quest1, &QAction::triggered, this, &TForm1::Quest1Click);

    Exit1 = MainMenu1->addAction(QString());
    Exit1->setObjectName(QStringLiteral("Exit1"));
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);

    // F1 on a highlighted command opens the topic of that command.
    for (QAction* item : {N1, N2, A1->menuAction(), Exit1}) {
        ui::SetHelpContext(item, kHelpContext);
    }
    ui::SetHelpContext(N3, ui::kHelpContents);
    ui::SetHelpContext(About1, kAboutHelpContext);

    // F10 puts the keyboard into the menu bar (as on other desktops): the arrows move between
    // the commands, Enter or Down opens a menu or runs a command, Escape goes back.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setObjectName(QStringLiteral("menuKey"));
    connect(menuKey, &QShortcut::activated, this, &TForm1::enterMenuBar);
    MainMenu1->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N5 = PopupMenu1->addAction(QString());
    N5->setObjectName(QStringLiteral("N5"));
    connect(N5, &QAction::triggered, this, &TForm1::N5Click);
    N6 = PopupMenu1->addAction(QString());
    N6->setObjectName(QStringLiteral("N6"));
    connect(N6, &QAction::triggered, this, &TForm1::N6Click);
}

QObject* TForm1::FindComp(const QString& name) const {
    return findChild<QObject*>(name);
}

int TForm1::GetLineNumber(const QObject* control) const {
    for (int line = lines::kLineCount; line >= 1; --line) {
        if (control == CompoundBoxes[line] || control == KEdits[line] || control == EEdits[line]) {
            return line;
        }
    }
    return 0;
}

// ---- languages

void TForm1::updateLanguageTicks() {
    NRussian->setChecked(app::CurrentLanguage() == app::Language::Russian);
    NEnglish->setChecked(app::CurrentLanguage() == app::Language::English);
}

void TForm1::SetLanguage() {
    m_sheet->setLanguage(app::CurrentLanguage());
    updateLanguageTicks();
    setWindowTitle(PickText(kCaption));
    for (int line = 1; line <= lines::kLineCount; ++line) {
        CompoundBoxes[line]->setToolTip(PickText(kCompoundHint));
        KEdits[line]->setToolTip(PickText(kCoefficientHint));
        EEdits[line]->setToolTip(PickText(kMassHint));
        KEdits[line]->setAccessibleName(Numbered(kCoefficientName, line));
        CompoundBoxes[line]->setAccessibleName(Numbered(kCompoundName, line));
        EEdits[line]->setAccessibleName(Numbered(kMassName, line));
    }
    AutoKoeff->setText(PickText(kAutoKoeffText));

    const HeadingText headings[] = {{9, {10, 11, 12}}, {1, {2}}, {3, {4}}, {5, {6}}, {7, {8}}};
    const TextPair* texts[] = {&kCoefficientHeading, &kReagentHeading, &kReagentMassHeading,
                               &kProductHeading, &kProductMassHeading};
    for (std::size_t i = 0; i < std::size(headings); ++i) {
        QLabel* source = m_headings[static_cast<std::size_t>(headings[i].source)];
        source->setText(PickText(*texts[i]));
        for (int copy : headings[i].copies) {
            m_headings[static_cast<std::size_t>(copy)]->setText(source->text());
        }
    }
    fitHeadings();

    N1->setText(PickText(kDataBase));
    N2->setText(PickText(kOutput));
    N4->setText(PickText(kReset));
    A1->setTitle(PickText(kHelpMenu));
    N3->setText(PickText(kContents));
    About1->setText(PickText(kAbout));
    Quest1->setText(PickText(kQuestion));
    Exit1->setText(PickText(kExit));
    N5->setText(ui::ToQString(LockCommandText(app::CurrentLanguage())));
    N6->setText(ui::ToQString(UnlockCommandText(app::CurrentLanguage())));
    PopupMenu1->setAccessibleName(PickText(kLockMenuName));

    BuildItems();
    m_sheet->SetLabelSingle();
}

void TForm1::BuildItems() {
    std::optional<app::Language> switched;
    try {
        switched = m_sheet->BuildItems();
    } catch (const app::TableError&) {
        ui::ShowMessageBox(this, PickText(kTableFailed), QMessageBox::Critical, QMessageBox::Ok,
                           kHelpContext);
        return;
    }
    if (switched) {
        // The saved language differs: every window takes it over; this window's part rebuilds
        // once more and then finds the language equal.
        app::CurrentLanguage() = *switched;
        m_setAllLanguages(*this);
    }
}

void TForm1::switchLanguage(app::Language language) {
    if (app::CurrentLanguage() == language) {
        updateLanguageTicks(); // the checked item stays checked; nothing is saved or rebuilt
        return;
    }
    // The worksheet is saved with the new language, so that the rebuild of the switch, which
    // restores the language from the table, keeps it.
    const app::Language before = app::CurrentLanguage();
    app::CurrentLanguage() = language;
    m_sheet->setLanguage(language);
    try {
        m_sheet->SaveConf();
    } catch (const app::TableError&) {
        // The rebuild would bring back the last saved worksheet in the old language: the
        // switch is not made, and nothing on the worksheet is lost.
        app::CurrentLanguage() = before;
        m_sheet->setLanguage(before);
        updateLanguageTicks();
        ui::ShowMessageBox(this, PickText(kSaveRefused), QMessageBox::Critical, QMessageBox::Ok,
                           kHelpContext);
        return;
    }
    m_setAllLanguages(*this);
}

void TForm1::NRussianClick() {
    switchLanguage(app::Language::Russian);
}

void TForm1::NEnglishClick() {
    switchLanguage(app::Language::English);
}

// ---- saving and closing

bool TForm1::SaveConf() {
    try {
        m_sheet->SaveConf();
        return true;
    } catch (const app::TableError&) {
        ui::ShowMessageBox(isVisible() ? this : nullptr, PickText(kSaveRefused),
                           QMessageBox::Critical, QMessageBox::Ok, kHelpContext);
        return false;
    }
}

void TForm1::FormDestroy() {
    m_destroyed = true;
    SaveConf();
    // The program needs its help no longer.
    ui::QuitHelp();
}

void TForm1::runModal() {
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &TForm1::closed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Every way of closing (the exit command, the window manager's button, Alt+F4) ends here,
    // and the worksheet is saved while the window can still show a refused save.
    if (!m_destroyed) {
        FormDestroy();
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        emit closed();
    }
}

void TForm1::Exit1Click() {
    close();
}

// ---- worksheet edits

namespace {

// Runs one worksheet action; a table that fails under it is reported instead of ending the
// event handler with an exception.
template <typename Action> void Guarded(QWidget* window, Action&& action) {
    try {
        action();
    } catch (const app::TableError&) {
        ui::ShowMessageBox(window, PickText(kTableFailed), QMessageBox::Critical, QMessageBox::Ok,
                           kHelpContext);
    }
}

} // namespace

void TForm1::K_All_Change(int line) {
    if (m_updating) {
        return;
    }
    // Typing never makes the text longer than eight characters, nor longer than a computed
    // coefficient that is being edited.
    KEdits[line]->setMaxLength(
        std::max(kCoefficientChars, static_cast<int>(KEdits[line]->text().size())));
    Guarded(this, [&] { m_sheet->K_All_Change(line); });
}

void TForm1::E_All_Change(int line) {
    if (m_updating) {
        return;
    }
    Guarded(this, [&] { m_sheet->E_All_Change(line); });
}

void TForm1::CB_All_Change(int line) {
    // While the list is open the selection only follows the keys; the choice is final (and
    // reported once more) when it closes.
    if (m_updating || CompoundBoxes[line]->Dropped()) {
        return;
    }
    Guarded(this, [&] { showCompoundChange(line, m_sheet->CB_All_Change(line, false)); });
}

bool TForm1::MendKeyComboBoxKeyDown(int line) {
    if (m_updating || !m_sheet->MendKeyComboBoxKeyDown(line)) {
        return false;
    }
    Guarded(this, [&] { openNewCompound(line); });
    return true;
}

void TForm1::showCompoundChange(int line, CompoundChange change) {
    if (change == CompoundChange::OpenNewCompound) {
        openNewCompound(line);
    }
}

void TForm1::openNewCompound(int line) {
    std::optional<std::string> stored;
    if (m_hooks.newCompound) {
        stored = m_hooks.newCompound();
    }
    if (stored) {
        m_sheet->NewCompoundConfirmed(line, *stored);
    } else {
        m_sheet->NewCompoundCancelled(line);
    }
}

void TForm1::PopupMenu1Popup(int line, const QPoint& globalPos, bool fromKeyboard) {
    m_popupLine = line;
    const LockMenu menu = m_sheet->PopupMenu1Popup(line);
    N5->setEnabled(menu.N5);
    N6->setEnabled(menu.N6);
    QAction* first = menu.N5 ? N5 : (menu.N6 ? N6 : nullptr);
    // A menu opened without the mouse has its first enabled command active: otherwise the first
    // Enter would only make it active, and a second one would be needed to run it. The highlight
    // is given again once the menu has the keyboard, so that a screen reader, which announces the
    // window that took the keyboard first, ends on the command.
    QMetaObject::Connection focused;
    if (fromKeyboard && first != nullptr) {
        PopupMenu1->setActiveAction(first);
        const auto highlight = [this, first] {
            if (PopupMenu1->isVisible() &&
                QGuiApplication::focusWindow() == PopupMenu1->windowHandle()) {
                PopupMenu1->setActiveAction(first);
            }
        };
        focused = connect(qApp, &QGuiApplication::focusWindowChanged, PopupMenu1, highlight);
        QTimer::singleShot(0, PopupMenu1, highlight);
    } else {
        PopupMenu1->setActiveAction(nullptr);
    }
    PopupMenu1->exec(globalPos, first);
    disconnect(focused);
    // The edit kept the widget focus while the menu had the keyboard; a screen reader that
    // followed the menu is told where the keyboard is again.
    if (QWidget* back = QApplication::focusWidget()) {
        QAccessibleEvent event(back, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void TForm1::PopupMenu1FromKeyboard(int line) {
    QLineEdit* edit = KEdits[line];
    PopupMenu1Popup(line, edit->mapToGlobal(QPoint(0, edit->height())), true);
}

void TForm1::N5Click() {
    if (m_popupLine >= 1) {
        Guarded(this, [&] { m_sheet->N5Click(m_popupLine); });
    }
}

void TForm1::N6Click() {
    if (m_popupLine >= 1) {
        Guarded(this, [&] { m_sheet->N6Click(m_popupLine); });
    }
}

void TForm1::AutoKoeffClick() {
    Guarded(this, [&] { m_sheet->AutoKoeffClick(); });
}

void TForm1::LabelSingleClick() {
    std::optional<balance::SolutionReasons> reasons;
    Guarded(this,
            [&] { reasons = m_sheet->LabelSingleClick(ui::FromQString(LabelSingle->text())); });
    if (reasons) {
        m_formSolution.showReasons(*reasons);
    }
}

void TForm1::LabelBalanceClick() {
    if (const auto content = m_sheet->LabelBalanceClick(ui::FromQString(LabelBalance->text()))) {
        m_formBalance.showBalance(*content);
    }
}

void TForm1::enterMenuBar() {
    m_focusBeforeMenu = QApplication::focusWidget();
    MainMenu1->setFocus(Qt::MenuBarFocusReason);
    MainMenu1->setActiveAction(NLanguage->menuAction());
}

void TForm1::leaveMenuBar() {
    MainMenu1->setActiveAction(nullptr);
    if (m_focusBeforeMenu != nullptr) {
        m_focusBeforeMenu->setFocus(Qt::MenuBarFocusReason);
    }
    m_focusBeforeMenu = nullptr;
}

bool TForm1::menuBarKey(const QKeyEvent& key) {
    QAction* active = MainMenu1->activeAction();
    if (active == nullptr || !MainMenu1->hasFocus()) {
        return false;
    }
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Down:
        if (active->menu() != nullptr) {
            MainMenu1->setActiveAction(active); // opens it
        } else if (key.key() != Qt::Key_Down && active->isEnabled()) {
            leaveMenuBar();
            active->trigger();
        }
        return true;
    case Qt::Key_Escape:
        leaveMenuBar();
        return true;
    default:
        return false;
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MainMenu1) {
        if (event->type() == QEvent::KeyPress && menuBarKey(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == LabelSingle || watched == LabelBalance) {
        bool activated = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            activated = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            activated = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        if (activated) {
            watched == LabelSingle ? LabelSingleClick() : LabelBalanceClick();
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        // A number edit the user leaves shows the beginning of its text, as one the program
        // wrote does. Not when a menu or another window takes the focus for a moment: the user
        // comes back to the cursor where it was.
        const int line = GetLineNumber(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (line > 0 && (watched == KEdits[line] || watched == EEdits[line]) &&
            reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            static_cast<QLineEdit*>(watched)->setCursorPosition(0);
        }
    }
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        // The menu key; the mouse's request comes as customContextMenuRequested.
        const int line = GetLineNumber(watched);
        if (line > 0 && watched == KEdits[line]) {
            PopupMenu1FromKeyboard(line);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int line = GetLineNumber(watched);
        if (line > 0 && watched == KEdits[line] && key->key() == Qt::Key_F10 &&
            key->modifiers() == Qt::ShiftModifier) {
            PopupMenu1FromKeyboard(line);
            return true;
        }
        if (line > 0 && watched == CompoundBoxes[line] &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            MendKeyComboBoxKeyDown(line)) {
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- menu commands

void TForm1::N1Click() {
    if (!m_hooks.compoundBrowser) {
        return;
    }
    std::optional<app::Language> switched;
    Guarded(this, [&] { switched = m_sheet->N1Click(m_hooks.compoundBrowser); });
    if (switched) {
        app::CurrentLanguage() = *switched;
        m_setAllLanguages(*this);
    }
}

void TForm1::N2Click() {
    if (!m_hooks.preview || !SaveConf()) {
        return;
    }
    m_hooks.preview();
    SetLanguage(); // rebuilds the lists and the texts after the preview
}

void TForm1::N3Click() {
    ui::ShowHelpTopic(ui::kHelpContents);
}

void TForm1::N4Click() {
    if (ui::ShowMessageBox(this, PickText(kClearQuestion), QMessageBox::Question,
                           QMessageBox::Ok | QMessageBox::Cancel,
                           kHelpContext) == QMessageBox::Ok) {
        m_sheet->ClearLines();
    }
}

void TForm1::About1Click() {
    if (m_hooks.about)
        m_hooks.about();
}

void TForm1::WWW1Click() {
    if (m_hooks.homePage)
        m_hooks.homePage();
}

void TForm1::Quest1Click() {
    if (m_hooks.question)
        m_hooks.question();
}

} // namespace molverix::worksheet
