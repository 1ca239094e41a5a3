// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The worksheet's calculation loop: what happens, and in which order, after every kind of edit.
// The main window forwards each user action to one method here and shows what comes back; the
// order of balancing, mass calculation and balance check lives only in this class.
//
//   edit                         method               order of work
//   coefficient typed            coefficientTyped         lock the line when it holds a number,
//                                                     else free it; with AutoKoeff: clear the
//                                                     solution, balance (the typed text stays
//                                                     as typed), calculateMasses; else
//                                                     calculateMasses
//   compound chosen              compoundChosen        clear the solution; with AutoKoeff:
//                                                     balance, calculateMasses; else
//                                                     calculateMasses
//   mass typed                   massTyped         refusal on an empty line; markReferenceLine;
//                                                     calculateMasses
//   lock / unlock command        lockCoefficient / freeCoefficient    set the lock; then as a typed
//   coefficient AutoKoeff clicked            toggleAutoCoefficients       balance when now on; the
//   verdict label compound editor closed       openDatabase              save; editor; rebuild; as
//   a chosen
//                                                     compound
//
// `calculateMasses` always ends with the element balance check and the balance label. A balancing
// pass that stops early (its solution still current, or fewer than two columns) runs no
// calculateMasses, so the masses and the balance label keep their state.
//
// Setters of `lines::WorksheetLines` never call back here; every consequence of the core's own
// writes is run by the core, with `Updating` set while it writes.

#include "app/app_settings.h"
#include "balance/balance_check.h"
#include "balance/balancing.h"
#include "lines/compound_catalog.h"
#include "lines/worksheet_lines.h"
#include "worksheet/lock_menu.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace molverix::app {
class ConfigTable;
}

namespace molverix::worksheet {

// "Нельзя задавать массу, если не заданы соединение и/или коэффициент уравнения при соединени" /
// "You must type compound name and/or equation coefficient before typing mass value".
std::string massRefusalMessage(app::Language language);

// A mass as the mass edits show it: fixed notation with exactly five decimals, no leading
// blanks, and no minus sign on a value that shows as zero ('36.00000', '-4.00000', '0.00000').
// "" for a value that is not finite.
std::string massText(long double mass);

// What the window does after a compound control changed.
enum class CompoundChange {
    Done,            // the order of work has run (or nothing was to be done)
    OpenNewCompound, // the new-compound entry was chosen: open the record dialog, then call
                     // newCompoundConfirmed or newCompoundCancelled
};

class Worksheet {
public:
    // `lines` and `catalog` must outlive the worksheet. `config` is the worksheet table
    // CONFIG.DB, or nullptr when nothing is saved or restored (the command line).
    Worksheet(lines::WorksheetLines& lines, const lines::CompoundCatalog& catalog,
              app::ConfigTable* config, app::Language language);

    app::Language language() const { return m_language; }
    // Whole numbers for large reactions (`Balancer::setWholeNumbers`); off until set. The
    // window sets it from the INI key WHOLECOEFFICIENTS, the command line from --whole.
    void setWholeNumbers(bool on) { m_balancer.setWholeNumbers(on); }
    // The language of every text the worksheet hands out from now on. The window's applyLanguage
    // then runs buildItems and updateSolutionLabel.
    void setLanguage(app::Language language) { m_language = language; }

    // ---- user edits; each runs the whole order of work
    void coefficientTyped(int line);
    void massTyped(int line);
    // `dropped`: the list of the control is still open (the choice is not final).
    CompoundChange compoundChosen(int line, bool dropped);
    // Enter in a compound control: true when it shows the new-compound entry on a line whose
    // control reacts to Enter (lines 1, 5, 6, 7, 8); the window then opens the record dialog.
    bool newCompoundRequested(int line) const;
    // The record dialog stored a new compound under `storedName`: it is appended to every list
    // and chosen on `line`, the worksheet is saved and rebuilt, then the order of work runs.
    // When the worksheet table refuses the save, the rebuild keeps each line's compound by name
    // instead of restoring the last saved worksheet.
    void newCompoundConfirmed(int line, const std::string& storedName);
    // The record dialog was cancelled: the line's compound becomes blank, then the order of
    // work runs.
    void newCompoundCancelled(int line);
    // The lock menu's commands on `line`: the lock is set or cleared, then the order of work
    // runs as after a typed coefficient.
    void lockCoefficient(int line);
    void freeCoefficient(int line);
    // After the AutoKoeff box changed state.
    void toggleAutoCoefficients();
    // The database command: save, run the compound editor, rebuild, recompute. Returns what
    // buildItems returns. A worksheet table that refuses the save (write-protected, locked by
    // another program) does not keep the editor closed: the rebuild then keeps each line's
    // compound by name, and nothing on the worksheet is lost.
    std::optional<app::Language> openDatabase(const std::function<void()>& runCompoundEditor);
    // The clear command after it was confirmed: every line empty and free, the blank compound,
    // both verdict labels empty. Nothing is recomputed; the reference line and its mark stay.
    void clearLines();

    // ---- rebuild and persistence
    // Rebuilds the compound lists from the catalog (warning once per duplicate pair through
    // showMessage), restores the worksheet from CONFIG.DB and recomputes. Returns the saved
    // language when it is valid and differs from the current one: the worksheet has taken it
    // over, and the window must switch every window to it (which runs buildItems again).
    std::optional<app::Language> buildItems();
    // Writes the sixteen lines, the placement, the language and the fixed marks in one
    // transaction; nothing without a table. Throws `app::TableError`.
    void saveWorksheet() const;
    // At window creation, before the first buildItems: the locks from record 103 (all free
    // without it). Throws `app::TableError`.
    void restoreFixedMarks();

    // ---- dialogs behind the labels and the menu
    // When the solution label shows the no-solution text: what the reasons dialog shows.
    std::optional<balance::SolutionReasons>
    solutionLabelClicked(const std::string& shownText) const;
    // When the balance label shows the not-balanced text: what the balance dialog shows.
    std::optional<balance::BalanceLists> balanceLabelClicked(const std::string& shownText) const;
    LockMenu lockMenuFor(int line) const;

    // ---- the steps, also for the window's own commands
    // The balancing pass followed, when it completed, by calculateMasses; when it ended early
    // (fewer than two columns), by the balance check of the coefficients as they stand.
    void solve();
    // All masses from the reference line, then the balance check and its label.
    void calculateMasses();
    // Makes `line` the reference line when it is full.
    void markReferenceLine(int line);
    void updateSolutionLabel();
    bool fullLine(int line) const;
    bool emptyLine(int line) const;

    const std::vector<std::string>& items() const { return m_items; }
    const balance::Balancer& balancer() const { return m_balancer; }
    // The result of the last balance check.
    const balance::BalanceResult& lastBalance() const { return m_lastBalance; }

private:
    // With AutoKoeff: the solution is stale, balance (and calculateMasses); without:
    // calculateMasses. `typedLine` is the line whose coefficient the user has just typed (0 for
    // none).
    void rebalanceOrCalculate(int typedLine = 0);
    // solve that leaves the text of `typedLine` as typed (`Balancer::solve`).
    void solve(int typedLine);
    // The order of work after a compound changed.
    void afterCompoundChange();
    std::optional<app::Language> restoreWorksheet();
    // buildItems, restoring the saved worksheet only when `restoreSaved`; otherwise each line
    // keeps its compound by name in the new lists.
    std::optional<app::Language> rebuildItems(bool restoreSaved);
    // saveWorksheet, then the rebuild; the rebuild restores the save only when it succeeded.
    std::optional<app::Language> saveAndRebuild(const std::function<void()>& between = {});
    // The balance check of the lines as they stand and its label LabelBalance.
    void refreshBalance();

    lines::WorksheetLines& m_lines;
    const lines::CompoundCatalog& m_catalog;
    app::ConfigTable* m_config;
    app::Language m_language;
    balance::Balancer m_balancer;
    balance::BalanceResult m_lastBalance;
    std::vector<std::string> m_items;
};

} // namespace molverix::worksheet
