// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/worksheet.h"

#include "app/tables.h"
#include "balance/fixed_text.h"
#include "lines/compound_items.h"
#include "lines/line_tests.h"
#include "worksheet/worksheet_store.h"

#include <cmath>

namespace molverix::worksheet {

// The line model is this layer's vocabulary.
using namespace molverix::lines;

std::string massRefusalMessage(app::Language language) {
    return language == app::Language::English
               ? "You must type compound name and/or equation coefficient before typing mass "
                 "value"
               : "Нельзя задавать массу, если не заданы соединение и/или коэффициент уравнения "
                 "при соединени";
}

std::string massText(long double mass) {
    if (!std::isfinite(mass)) {
        return {};
    }
    // Every mass a double can produce fits; beyond it the text is "".
    std::string text = balance::fixedText(mass, 5);
    if (text == "-0.00000") {
        text.erase(0, 1);
    }
    return text;
}

Worksheet::Worksheet(WorksheetLines& lines, const CompoundCatalog& catalog,
                     app::ConfigTable* config, app::Language language)
    : m_lines(lines), m_catalog(catalog), m_config(config), m_language(language) {}

bool Worksheet::fullLine(int line) const {
    return lines::FullLine(m_lines, m_catalog, line);
}

bool Worksheet::emptyLine(int line) const {
    return lines::EmptyLine(m_lines, m_catalog, line);
}

// ---- user edits

void Worksheet::rebalanceOrCalculate(int typedLine) {
    if (m_lines.autoCoefficients()) {
        m_balancer.clearSolution();
        solve(typedLine);
    } else {
        calculateMasses();
    }
}

void Worksheet::afterCompoundChange() {
    // A new compound makes the shown solution stale even while nothing is balanced, so that
    // switching automatic coefficients on later balances again.
    m_balancer.clearSolution();
    rebalanceOrCalculate();
}

void Worksheet::coefficientTyped(int line) {
    if (m_lines.updating()) {
        return;
    }
    m_catalog.refresh();
    // A number the user types is locked. A text that is no number (the edit emptied, a letter)
    // has no value to keep: the line is free, and the pass leaves the text as typed.
    double typed = 0;
    m_lines.setLocked(line, readNumber(m_lines.coefficientText(line), typed));
    rebalanceOrCalculate(line);
}

void Worksheet::massTyped(int line) {
    if (m_lines.updating()) {
        return;
    }
    m_catalog.refresh();
    if (emptyLine(line) && !m_lines.massText(line).empty()) {
        m_lines.showMessage({WorksheetMessage::Icon::Error, massRefusalMessage(m_language),
                             kMainWindowHelpContext});
        // Emptying the edit is itself a change of the mass, which runs on with the empty text.
        m_lines.setMassText(line, "");
    }
    markReferenceLine(line);
    calculateMasses();
}

CompoundChange Worksheet::compoundChosen(int line, bool dropped) {
    if (m_lines.updating()) {
        return CompoundChange::Done;
    }
    m_catalog.refresh();
    if (!dropped && m_lines.compoundName(line) == newCompoundItem(m_language)) {
        return CompoundChange::OpenNewCompound;
    }
    afterCompoundChange();
    return CompoundChange::Done;
}

bool Worksheet::newCompoundRequested(int line) const {
    const bool reactsToEnter = line == 1 || (line >= 5 && line <= 8);
    return reactsToEnter && m_lines.compoundName(line) == newCompoundItem(m_language);
}

void Worksheet::newCompoundConfirmed(int line, const std::string& storedName) {
    m_catalog.refresh();
    const auto stored = m_catalog.findCompound(storedName);
    if (!stored) {
        // The record dialog reported a name the table does not hold: nothing to choose.
        newCompoundCancelled(line);
        return;
    }
    {
        UpdatingGuard updating(m_lines);
        // Replacing the lists loses the selections; every other line keeps its compound.
        std::vector<int> selected(kLineCount + 1, -1);
        for (int n = 1; n <= kLineCount; ++n) {
            selected[static_cast<std::size_t>(n)] = m_lines.compoundIndex(n);
        }
        m_items.push_back(stored->name);
        m_lines.setCompoundItems(m_items);
        for (int n = 1; n <= kLineCount; ++n) {
            m_lines.setCompoundIndex(n, selected[static_cast<std::size_t>(n)]);
        }
        m_lines.setCompoundIndex(line, static_cast<int>(m_items.size()) - 1);
    }
    (void)saveAndRebuild(); // the language was just saved, so it cannot differ
    afterCompoundChange();
}

void Worksheet::newCompoundCancelled(int line) {
    m_catalog.refresh();
    {
        UpdatingGuard updating(m_lines);
        m_lines.setCompoundIndex(line, 0);
    }
    afterCompoundChange();
}

void Worksheet::lockCoefficient(int line) {
    m_catalog.refresh();
    m_lines.setLocked(line, true);
    rebalanceOrCalculate();
}

void Worksheet::freeCoefficient(int line) {
    m_catalog.refresh();
    m_lines.setLocked(line, false);
    rebalanceOrCalculate();
}

void Worksheet::toggleAutoCoefficients() {
    m_catalog.refresh();
    if (m_lines.autoCoefficients()) {
        solve(); // returns at once while the earlier solution is still current
    }
    updateSolutionLabel();
}

std::optional<app::Language>
Worksheet::openDatabase(const std::function<void()>& runCompoundEditor) {
    const std::optional<app::Language> switched = saveAndRebuild(runCompoundEditor);
    afterCompoundChange();
    return switched;
}

void Worksheet::clearLines() {
    {
        UpdatingGuard updating(m_lines);
        for (int line = 1; line <= kLineCount; ++line) {
            m_lines.setCoefficientText(line, "");
            m_lines.setLocked(line, false);
            m_lines.setCompoundIndex(line, 0);
            m_lines.setMassText(line, "");
        }
    }
    m_lines.setBalanceLabel({"", LabelColour::Unchanged});
    m_lines.setSolutionLabel({"", LabelColour::Unchanged});
}

// ---- rebuild and persistence

std::optional<app::Language> Worksheet::saveAndRebuild(const std::function<void()>& between) {
    // The save lets the rebuild bring the lines back as they are. When the worksheet table
    // refuses it, restoring would bring back an older worksheet: the lines keep their compounds
    // by name instead, as when nothing is saved at all.
    bool saved = true;
    try {
        saveWorksheet();
    } catch (const app::TableError&) {
        saved = false;
    }
    if (between) {
        between();
    }
    return rebuildItems(saved);
}

std::optional<app::Language> Worksheet::buildItems() {
    return rebuildItems(true);
}

std::optional<app::Language> Worksheet::rebuildItems(bool restoreSaved) {
    m_catalog.refresh();
    std::optional<app::Language> switched;
    {
        WaitGuard wait(m_lines);
        CompoundItems built = buildCompoundItems(m_catalog.names(), m_language);
        for (const std::string& name : built.duplicates) {
            m_lines.endWait(); // the message box is shown with the normal cursor
            m_lines.showMessage({WorksheetMessage::Icon::Warning,
                                 duplicateNameMessage(name, m_language),
                                 kDuplicateNameHelpContext});
            m_lines.beginWait();
        }
        m_items = std::move(built.items);
        {
            UpdatingGuard updating(m_lines);
            std::vector<std::string> shown;
            for (int line = 1; line <= kLineCount; ++line) {
                shown.push_back(m_lines.compoundName(line));
            }
            m_lines.setCompoundItems(m_items);
            if (m_config != nullptr && restoreSaved) {
                switched = restoreWorksheet();
            } else {
                // Nothing is saved: each line keeps its compound by name in the new list.
                for (int line = 1; line <= kLineCount; ++line) {
                    m_lines.setCompoundIndex(
                        line, indexFromName(m_items, shown[static_cast<std::size_t>(line - 1)]));
                }
            }
        }
        calculateMasses();
    }
    return switched;
}

std::optional<app::Language> Worksheet::restoreWorksheet() {
    // The line records belong to the table; one that is missing is created empty, so that the
    // table is whole again for the report and the exports that read it.
    std::vector<app::ConfigRecord> records;
    std::vector<app::ConfigWrite> missing;
    for (int line = 1; line <= kLineCount; ++line) {
        std::optional<app::ConfigRecord> record = m_config->read(line);
        if (!record) {
            missing.push_back(app::ConfigWrite{line, {}, {}, {}, {}, {}});
            record = app::ConfigRecord{};
            record->number = line;
        }
        records.push_back(std::move(*record));
    }
    if (!missing.empty()) {
        m_config->write(missing);
    }

    for (int line = 1; line <= kLineCount; ++line) {
        const app::ConfigRecord& record = records[static_cast<std::size_t>(line - 1)];
        m_lines.setCoefficientText(line, record.coefficient);
        m_lines.setCompoundIndex(line, indexFromName(m_items, record.compound));
        m_lines.setMassText(line, record.mass);
    }
    const app::ConfigRecord& last = records.back();
    const int lastLine = restoredLastLine(last.lastLine);
    m_lines.setLastLine(lastLine);
    for (int line = 1; line <= kLineCount; ++line) {
        m_lines.setReference(line, line == lastLine);
    }
    if (m_lines.autoCoefficients() != last.autoCoefficients) {
        m_lines.setAutoCoefficients(last.autoCoefficients);
        toggleAutoCoefficients();
    }

    if (const auto record = m_config->read(app::kPlacementRecord)) {
        if (const auto placement = placementFromRecord(*record)) {
            m_lines.setPlacement(*placement);
        }
    }
    if (const auto record = m_config->read(app::kLanguageRecord)) {
        const auto saved = languageFromRecord(*record);
        if (saved && *saved != m_language) {
            m_language = *saved;
            return saved;
        }
    }
    return std::nullopt;
}

void Worksheet::saveWorksheet() const {
    if (m_config != nullptr) {
        m_config->write(worksheetWrites(m_lines, m_language));
    }
}

void Worksheet::restoreFixedMarks() {
    std::optional<app::ConfigRecord> record;
    if (m_config != nullptr) {
        record = m_config->read(app::kFixedMarksRecord);
    }
    applyFixedMarks(record ? record->compound : std::string(), m_lines);
}

// ---- dialogs

std::optional<balance::SolutionReasons>
Worksheet::solutionLabelClicked(const std::string& shownText) const {
    m_catalog.refresh();
    if (!balance::isNoSolutionText(shownText)) {
        return std::nullopt;
    }
    return m_balancer.reasons(fixedCount(m_lines), m_catalog);
}

std::optional<balance::BalanceLists>
Worksheet::balanceLabelClicked(const std::string& shownText) const {
    if (!balance::isNotBalancedText(shownText)) {
        return std::nullopt;
    }
    return balance::balanceListsOf(m_lastBalance);
}

LockMenu Worksheet::lockMenuFor(int line) const {
    double value = 0;
    return worksheet::lockMenuFor(m_lines.locked(line),
                                  readNumber(m_lines.coefficientText(line), value));
}

// ---- the steps

void Worksheet::solve() {
    solve(0);
}

void Worksheet::solve(int typedLine) {
    m_catalog.refresh();
    if (m_balancer.solve(m_lines, m_catalog, m_language, typedLine)) {
        calculateMasses();
    } else if (m_balancer.lastPassEnd() == balance::PassEnd::EndedEarly) {
        // No new coefficients, but the lines changed: the verdict of an earlier state would
        // stand for coefficients that no longer hold it.
        refreshBalance();
    }
}

void Worksheet::updateSolutionLabel() {
    m_balancer.updateSolutionLabel(m_lines, m_language);
}

void Worksheet::markReferenceLine(int line) {
    if (line <= 0 || !fullLine(line)) {
        return;
    }
    const int previous = m_lines.lastLine();
    if (previous >= 1 && previous <= kLineCount) {
        m_lines.setReference(previous, false);
    }
    m_lines.setLastLine(line);
    m_lines.setReference(line, true);
}

void Worksheet::calculateMasses() {
    m_catalog.refresh();
    UpdatingGuard updating(m_lines);
    WaitGuard wait(m_lines);

    const int reference = m_lines.lastLine();
    if (fullLine(reference)) {
        double mass = 0;
        double coefficient = 0;
        readNumber(m_lines.massText(reference), mass);
        readNumber(m_lines.coefficientText(reference), coefficient);
        const long double moleMass = m_catalog.moleMassByName(m_lines.compoundName(reference));
        // Moles per unit coefficient, kept as a double as the program always has. A reference
        // compound that weighs nothing gives no amount, and the other masses stay empty.
        std::optional<double> perUnit;
        if (moleMass != 0.0L) {
            const double u = static_cast<double>(mass / moleMass / coefficient);
            if (std::isfinite(u)) {
                perUnit = u;
            }
        }
        for (int line = 1; line <= kLineCount; ++line) {
            if (line == reference) {
                continue; // the typed mass stays as typed
            }
            if (emptyLine(line) || !perUnit) {
                m_lines.setMassText(line, "");
                continue;
            }
            double k = 0;
            readNumber(m_lines.coefficientText(line), k);
            const long double lineMoleMass = m_catalog.moleMassByName(m_lines.compoundName(line));
            m_lines.setMassText(line, massText(lineMoleMass * k * *perUnit));
        }
    } else {
        for (int line = 1; line <= kLineCount; ++line) {
            m_lines.setMassText(line, "");
        }
    }

    refreshBalance();
}

void Worksheet::refreshBalance() {
    m_lastBalance = balance::checkBalance(m_lines, m_catalog);
    bool everyLineEmpty = true;
    for (int line = 1; line <= kLineCount && everyLineEmpty; ++line) {
        everyLineEmpty = emptyLine(line);
    }
    m_lines.setBalanceLabel(
        balance::balanceLabel(m_lastBalance.balanced, everyLineEmpty, m_language));
}

} // namespace molverix::worksheet
