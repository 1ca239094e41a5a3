// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window `MainWindow`: the worksheet of sixteen lines in two framed halves (reagents left,
// products right), the automatic-coefficient switch, the two verdict labels, the main menu and
// the lock menu of the coefficient edits.
//
//   MainWindow              the controls, their places and texts, the menus; forwards every user
//                       action to one method of `Worksheet`
//   MainWindow::Lines       (main_window_lines.cpp) `lines::WorksheetLines` on the window's own
//                       controls: the lock is the aqua base colour of a coefficient edit, the
//                       reference line the yellow mass edit
//   ReasonsDialog,      the dialogs behind the two verdict labels, long-lived windows of their
//   BalanceDialog        own that the window set creates before this one
//
// A typical edit: the user types "4" into E1; `massTyped` hands line 1 to
// `Worksheet::massTyped`, which marks E1 yellow through `Lines::setReference` and writes the
// other masses through `Lines::setMassText` with `Updating` set, so that the window's own change
// handlers ignore those writes.
//
// The window opens its tables when it is created (worksheet, element and compound table, in that
// order) and runs modally from the start-up screen; closing it in any way saves the worksheet.

#include "app/tables.h"
#include "chem/elements.h"
#include "lines/compound_catalog.h"
#include "worksheet/worksheet.h"

#include <QFont>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QCloseEvent;
class QKeyEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStringListModel;

namespace molverix::ui {
class CompoundComboBox;
}

namespace molverix::worksheet {

class BalanceDialog;
class ReasonsDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The windows of other parts of the program that this window opens. Each is optional; a
    // command whose window is missing is disabled (the new-compound entry then gives the blank
    // compound, as a cancelled dialog does). The web commands follow `browserAvailable` and do
    // nothing without their function.
    struct Hooks {
        // The compound browser, shown modally (the database command N1).
        std::function<void()> compoundBrowser;
        // The record dialog for a new compound, shown modally: the name it stored, or nothing
        // when it was cancelled.
        std::function<std::optional<std::string>()> newCompound;
        // The preview of the saved worksheet, shown modally (N2, only when printing is
        // available).
        std::function<void()> preview;
        // The about box, the product's home page and the question page (About1, WWW1, Quest1).
        std::function<void()> about;
        std::function<void()> homePage;
        std::function<void()> question;
    };

    // Switches every long-lived window to the current language, this one last.
    using ApplyLanguageToAllFunction = std::function<void(MainWindow&)>;

    // Runs the creation steps: tables, controls, locks from the worksheet table, size, and the
    // language switch of every window, which fills the lists and restores the worksheet. A table
    // that cannot be opened ends the program.
    MainWindow(BalanceDialog& balanceDialog, ReasonsDialog& reasonsDialog,
               ApplyLanguageToAllFunction applyLanguageToAll, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setHooks(Hooks hooks);

    // Every caption, hint and accessible name for the current language; then the lists are
    // rebuilt from the saved worksheet and the solution label is set again.
    void applyLanguage();
    // Rebuilds the compound lists and restores the worksheet from CONFIG.DB; switches every
    // window when the saved language differs.
    void buildItems();
    // Shows the window modally and returns when it has been closed.
    void runModal();

    // The first control of the window whose object name is `name`; nullptr when none.
    QObject* findControl(const QString& name) const;
    // The line (16 down to 1) of a compound control, coefficient edit or mass edit; 0 otherwise.
    int lineOf(const QObject* control) const;

    // The window width (frame included) for a screen `screenWidth` pixels wide and a window
    // `windowHeight` pixels high: the screen's width, at least the design width and at most
    // three times the height.
    static int initialWidth(int screenWidth, int windowHeight);

    Worksheet& worksheet() { return *m_sheet; }
    app::ConfigTable& configTable() { return m_configTable; }
    app::ElementTable& elementTable() { return m_elementTable; }
    app::CompoundTable& compoundTable() { return m_compoundTable; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Lines;
    friend class Lines;

    // A coefficient edit takes at most this many typed characters.
    static constexpr int kCoefficientChars = 8;

    void createControls();
    void createMenus();
    // The first size and place: the worksheet's height, the width rules, on the screen.
    void placeAtStart();
    // The window's height without its frame that shows the whole worksheet and the verdicts.
    int worksheetHeight() const;
    // A restored place fitted to the available area of the screen it lies on (`fitPlacement`).
    lines::WindowPlacement fitToScreen(const lines::WindowPlacement& saved) const;
    // The Russian caption of AutoKoeff, which measures the check box in both languages.
    static QString autoCoefficientsRussianCaption();
    void layOutControls();
    // Gives the twelve headings the largest size, up to the settings', at which no heading is
    // cut and none runs into the next.
    void fitHeadings();
    // `LabelSingle` stands right-aligned at the right edge of the product frame.
    void placeSolutionLabel();
    // The tip of K`line`: the hint, and below it the whole number when the edit is too narrow
    // to show all of it (a whole number of eleven digits scrolls in the edit).
    void updateCoefficientTip(int line);
    // Saves the worksheet; a save the table refuses is told to the user. False when it failed.
    bool saveWorksheet();
    void finish();
    void updateLanguageTicks();
    void enterMenuBar();
    void leaveMenuBar();
    // A key pressed while the menu bar has the keyboard; true when it was used.
    bool menuBarKey(const QKeyEvent& key);
    void switchLanguage(app::Language language);
    void showCompoundChange(int line, CompoundChange change);
    void openNewCompound(int line);

    void coefficientTyped(int line);
    void massTyped(int line);
    void compoundChosen(int line);
    bool newCompoundRequested(int line);
    // The lock menu of K`line` at `globalPos`. Opened from the keyboard (Shift+F10, the menu
    // key) its first enabled command is active, so that one Enter runs it.
    void openLockMenu(int line, const QPoint& globalPos, bool fromKeyboard);
    void openLockMenuFromKeyboard(int line);
    void lockCoefficient();
    void freeCoefficient();
    void toggleAutoCoefficients();
    void solutionLabelClicked();
    void balanceLabelClicked();
    void openDatabase();
    void openPreview();
    void showHelpContents();
    void resetWorksheet();
    void showAbout();
    void openHomePage();
    void askDeveloper();
    void exitProgram();
    void chooseRussian();
    void chooseEnglish();

    app::ConfigTable m_configTable;
    app::ElementTable m_elementTable;
    app::CompoundTable m_compoundTable;
    chem::Elements m_elements;
    std::unique_ptr<lines::TableCatalog> m_catalog;
    std::unique_ptr<Lines> m_lines;
    std::unique_ptr<Worksheet> m_sheet;

    BalanceDialog& m_balanceDialog;
    ReasonsDialog& m_reasonsDialog;
    ApplyLanguageToAllFunction m_applyLanguageToAll;
    Hooks m_hooks;

    // The reference line and the flag that silences the change handlers while the program
    // writes into the lines.
    int m_lastLine = 0;
    bool m_updating = false;
    int m_waitDepth = 0;
    bool m_destroyed = false;
    // The line whose coefficient edit the lock menu was opened on.
    int m_lockMenuLine = 0;
    // Where the keyboard goes back to when it leaves the menu bar.
    QWidget* m_focusBeforeMenu = nullptr;

    QWidget* m_client = nullptr;
    QStringListModel* m_items = nullptr;
    std::array<QLineEdit*, 17> m_coefficientEdits{};
    std::array<ui::CompoundComboBox*, 17> m_compoundBoxes{};
    std::array<QLineEdit*, 17> m_massEdits{};
    std::array<QLabel*, 13> m_headings{};
    // The headings' font of the settings; drawn smaller where the columns are too narrow for it.
    std::optional<QFont> m_headingFont;
    QFrame* m_reagentFrame = nullptr;
    QFrame* m_productFrame = nullptr;
    QFrame* m_autoFrame = nullptr;
    QCheckBox* m_autoCoefficients = nullptr;
    QLabel* m_autoCaption = nullptr;
    QLabel* m_balanceLabel = nullptr;
    QLabel* m_solutionLabel = nullptr;

    QMenuBar* m_menuBar = nullptr;
    QMenu* m_languageMenu = nullptr;
    QAction* m_russianItem = nullptr;
    QAction* m_englishItem = nullptr;
    QAction* m_databaseItem = nullptr;
    QAction* m_outputItem = nullptr;
    QAction* m_resetItem = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_contentsItem = nullptr;
    QAction* m_aboutItem = nullptr;
    QAction* m_homePageItem = nullptr;
    QAction* m_questionItem = nullptr;
    QAction* m_exitItem = nullptr;
    QMenu* m_lockMenu = nullptr;
    QAction* m_lockItem = nullptr;
    QAction* m_freeItem = nullptr;
};

} // namespace molverix::worksheet
