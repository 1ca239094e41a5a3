// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The sixteen worksheet lines in memory, for the command-line program and the tests. It behaves
// as the main window's controls do: the compound of a line is an entry of the shared list, a
// message box is recorded instead of shown, and the wait cursor is counted.

#include "lines/worksheet_lines.h"

#include <array>
#include <string>
#include <vector>

namespace molverix::lines {

class MemoryWorksheet : public WorksheetLines {
public:
    std::string coefficientText(int line) const override { return at(line).coefficient; }
    void setCoefficientText(int line, const std::string& text) override {
        at(line).coefficient = text;
    }
    // The selected entry's text, "" when no entry is selected.
    std::string compoundName(int line) const override;
    int compoundIndex(int line) const override { return at(line).compoundIndex; }
    // An index outside the list selects nothing (-1).
    void setCompoundIndex(int line, int index) override;
    std::string massText(int line) const override { return at(line).mass; }
    void setMassText(int line, const std::string& text) override { at(line).mass = text; }
    bool locked(int line) const override { return at(line).locked; }
    void setLocked(int line, bool locked) override { at(line).locked = locked; }
    bool reference(int line) const override { return at(line).reference; }
    void setReference(int line, bool reference) override { at(line).reference = reference; }

    int lastLine() const override { return m_lastLine; }
    void setLastLine(int line) override { m_lastLine = line; }
    bool autoCoefficients() const override { return m_autoCoefficients; }
    void setAutoCoefficients(bool checked) override { m_autoCoefficients = checked; }
    bool updating() const override { return m_updating; }
    void setUpdating(bool updating) override { m_updating = updating; }

    void setCompoundItems(const std::vector<std::string>& items) override;
    void setSolutionLabel(const LabelText& label) override;
    void setBalanceLabel(const LabelText& label) override;
    WindowPlacement placement() const override { return m_placement; }
    void setPlacement(const WindowPlacement& placement) override { m_placement = placement; }
    void showMessage(const WorksheetMessage& message) override { m_messages.push_back(message); }
    void beginWait() override { ++m_waitDepth; }
    void endWait() override { --m_waitDepth; }

    const std::vector<std::string>& compoundItems() const { return m_items; }
    const LabelText& solutionLabel() const { return m_solutionLabel; }
    const LabelText& balanceLabel() const { return m_balanceLabel; }
    const std::vector<WorksheetMessage>& messages() const { return m_messages; }
    void clearMessages() { m_messages.clear(); }
    // Begins minus ends; 0 whenever no computation is running.
    int waitDepth() const { return m_waitDepth; }

    // Selects the first entry equal to `name` (from index 1, as `indexFromName`), or the blank
    // entry 0 when the list has no such entry; a convenience of the command line and the tests.
    void selectCompound(int line, const std::string& name);

private:
    struct Line {
        std::string coefficient;
        int compoundIndex = -1;
        std::string mass;
        bool locked = false;
        bool reference = false;
    };

    Line& at(int line) { return m_lines.at(static_cast<std::size_t>(line - 1)); }
    const Line& at(int line) const { return m_lines.at(static_cast<std::size_t>(line - 1)); }

    std::array<Line, kLineCount> m_lines{};
    std::vector<std::string> m_items;
    int m_lastLine = 0;
    bool m_autoCoefficients = true;
    bool m_updating = false;
    LabelText m_solutionLabel;
    LabelText m_balanceLabel;
    WindowPlacement m_placement;
    std::vector<WorksheetMessage> m_messages;
    int m_waitDepth = 0;
};

} // namespace molverix::lines
