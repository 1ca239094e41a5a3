// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the periodic-table window puts its element buttons, from the element table alone:
// one button per record in key order (at most 120), at the top of the record's `Row` and a left
// edge from its `Col`; captions with the blanks on the side `Left` says; hints of number, "-" and
// the element's name in the language.

#include "app/tables.h"

#include <string>
#include <vector>

namespace molverix::dbedit {

constexpr int kMaxElementButtons = 120;
constexpr int kElementButtonHeight = 25;

// The top of a periodic-table row in pixels from the window's client top: rows 1 to 10 at a
// pitch of 24 from 8, row 11 (lanthanides) at 264, row 12 (actinides) at 296. A row outside
// 1 ... 12 takes the top of the nearest row.
int periodicRowTop(int row);

struct ElementButtonPlace {
    int number = 0; // the button's tag
    int left = 0;
    int top = 0;
    int width = 0;
    int height = kElementButtonHeight;
    std::string caption;
};

// The buttons for the first 120 records: rows up to 10 at left 45 x Col - 21, width 46, with
// three blanks beside the symbol; rows 11 and 12 at left 33 x Col - 9, width 34, with two.
std::vector<ElementButtonPlace> periodicButtons(const std::vector<app::ElementRecord>& records);

// The hint of an element's button: its number, "-" and `Name` for language 0 or 1, `Name2` for
// language 2 (any other language above 1 has no name field of its own: the number alone).
std::string elementButtonHint(const app::ElementRecord& record, int language);

} // namespace molverix::dbedit
