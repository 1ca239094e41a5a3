// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/periodic_layout.h"

#include "chem/elements.h"

#include <algorithm>
#include <array>

namespace molverix::dbedit {

namespace {

// Computes the position and caption of each element button from the element records, and the hint
// text separately. periodicButtons takes the records in the order given and asks periodicRowTop
// for the height, while the row also selects between two column grids.
constexpr std::array<int, 12> kRowTops{8, 32, 56, 80, 104, 128, 152, 176, 200, 224, 264, 296};
constexpr int kMainTableRows = 10;

} // namespace

int periodicRowTop(int row) {
    // Clamping comes before the index is formed, so row 0 reads the first entry and row 13 the
    // last.
    const int clamped = std::clamp(row, 1, static_cast<int>(kRowTops.size()));
    return kRowTops[static_cast<std::size_t>(clamped - 1)];
}

std::vector<ElementButtonPlace> periodicButtons(const std::vector<app::ElementRecord>& records) {
    std::vector<ElementButtonPlace> buttons;
    for (const app::ElementRecord& record : records) {
        if (static_cast<int>(buttons.size()) >= kMaxElementButtons) {
            break;
        }
        ElementButtonPlace place;
        place.number = record.number;
        place.top = periodicRowTop(record.row);
        const bool mainTable = record.row <= kMainTableRows;
        // Both grids start at 24 for column 1. Each width is one pixel more than the column pitch,
        // so neighbours share an edge: 24 + 46 = 70, and column 2 starts at 69.
        place.left = mainTable ? 45 * record.column - 21 : 33 * record.column - 9;
        place.width = mainTable ? 46 : 34;
        const std::string blanks(mainTable ? 3 : 2, ' ');
        const std::string symbol = chem::removeBlanks(record.element);
        place.caption = record.left ? symbol + blanks : blanks + symbol;
        buttons.push_back(std::move(place));
    }
    return buttons;
}

std::string elementButtonHint(const app::ElementRecord& record, int language) {
    std::string hint = std::to_string(record.number);
    if (language <= 1) {
        return hint + "-" + record.name;
    }
    if (language == 2) {
        return hint + "-" + record.englishName;
    }
    return hint;
}

} // namespace molverix::dbedit
