// SPDX-License-Identifier: GPL-3.0-or-later

#include "lines/memory_worksheet.h"

#include "lines/line_tests.h"

namespace molverix::lines {

std::string MemoryWorksheet::compoundName(int line) const {
    const int index = at(line).compoundIndex;
    // Index -1, the state after the list is replaced, yields an empty name here.
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size()) {
        return {};
    }
    return m_items[static_cast<std::size_t>(index)];
}

void MemoryWorksheet::setCompoundIndex(int line, int index) {
    // With three entries, index 2 is kept and 3 becomes -1, so a stored index is either in the
    // list or -1.
    const bool inList = index >= 0 && static_cast<std::size_t>(index) < m_items.size();
    at(line).compoundIndex = inList ? index : -1;
}

void MemoryWorksheet::setCompoundItems(const std::vector<std::string>& items) {
    m_items = items;
    // A list control loses its selection when its entries are replaced.
    for (Line& line : m_lines) {
        // A kept index could point at another compound, or past the end, in the new list.
        line.compoundIndex = -1;
    }
}

void MemoryWorksheet::setSolutionLabel(const LabelText& label) {
    m_solutionLabel.text = label.text;
    // Unchanged is not stored: Alert followed by Unchanged leaves the new text in Alert.
    if (label.colour != LabelColour::Unchanged) {
        m_solutionLabel.colour = label.colour;
    }
}

void MemoryWorksheet::setBalanceLabel(const LabelText& label) {
    m_balanceLabel.text = label.text;
    if (label.colour != LabelColour::Unchanged) {
        m_balanceLabel.colour = label.colour;
    }
}

void MemoryWorksheet::selectCompound(int line, const std::string& name) {
    // An unknown name gives 0, the blank entry; while the list is still empty, setCompoundIndex
    // turns that 0 into -1.
    setCompoundIndex(line, indexFromName(m_items, name));
}

} // namespace molverix::lines
