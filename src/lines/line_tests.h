// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The tests that decide whether a worksheet line takes part in the balancing and the mass
// calculation. A text "is a number" when `TextToReal` reads it after `TrimText`.
//
//   full line    coefficient a number other than 0, mass a number, compound in the catalog:
//                it can be the reference line of the mass calculation
//   empty line   compound not in the catalog, or coefficient not a number, or 0: it takes no
//                part and its mass stays blank
//   neither      takes part in the reaction but has no usable mass

#include "lines/compound_catalog.h"
#include "lines/worksheet_lines.h"

#include <string>
#include <string_view>
#include <vector>

namespace molverix::lines {

// `TextToReal` of the trimmed text; false (and `value` 0) when it does not read.
bool readNumber(std::string_view text, double& value);

// False for a line outside 1..16.
bool FullLine(const WorksheetLines& lines, const CompoundCatalog& catalog, int line);
// True for a line outside 1..16. The mass is not looked at.
bool EmptyLine(const WorksheetLines& lines, const CompoundCatalog& catalog, int line);

// The line's coefficient is locked, holds a number (`readNumber`) and its compound control has
// an entry other than the blank first one selected. A lock holds the value the others are
// balanced around: a locked edit that is blank or holds no number has nothing to keep, and the
// line is balanced as a free one. False for a line outside 1..16.
bool isFixed(const WorksheetLines& lines, int line);
// The number of lines 1..16 for which `isFixed` holds.
int fixedCount(const WorksheetLines& lines);

// The index of the first entry from index 1 on that equals `name` exactly (not trimmed); 0 when
// the trimmed name is empty or no entry equals it.
int indexFromName(const std::vector<std::string>& items, std::string_view name);

} // namespace molverix::lines
