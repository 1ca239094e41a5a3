// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The worksheet in CONFIG.DB: the pieces of saving and restoring. The worksheet keeps the line
// records 1 to 16, its place in record 100, the language in record 101 and the fixed marks in
// record 103 (app/config_records.h); the other fields of records 101 to 104 belong to the
// solution wizard and the preview window, and saving the worksheet never touches them.
// `Worksheet::saveWorksheet` writes everything below in one transaction, so a failure half way
// leaves the previous worksheet whole.

#include "app/app_settings.h"
#include "app/config_records.h"
#include "app/tables.h"
#include "lines/worksheet_lines.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molverix::worksheet {

// The sixteen marks, character n "+" when line n's coefficient is locked, "-" otherwise.
std::string fixedMarks(const lines::WorksheetLines& lines);
// Locks line n exactly when character n of `marks` is "+"; characters beyond the end of a
// shorter text count as free. Characters are code points, so a stray non-ASCII character
// shifts nothing.
void applyFixedMarks(std::string_view marks, lines::WorksheetLines& lines);

// Every field the worksheet saves: line records, placement, language, fixed marks.
std::vector<app::ConfigWrite> worksheetWrites(const lines::WorksheetLines& lines,
                                              app::Language language);

// The placement of record 100. A maximized window needs no numbers; otherwise nothing when one
// of left, top or width is not a whole decimal number.
std::optional<lines::WindowPlacement> placementFromRecord(const app::ConfigRecord& record);
// The part of a screen a window may cover (without panels and docks), in screen pixels.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
// What the window manager's frame adds on each side of the window's own place (the title bar
// is part of `top`).
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A restored place fitted to `area`. A place whose window, frame included, lies inside the area
// is returned as it is. Otherwise, along each axis, a window larger than the area is first made
// as large as the area allows, but not smaller than `leastWidth` x `leastHeight` (the size the
// window needs for its worksheet), and then moved the least distance that brings it inside;
// a window that is still larger than the area keeps its top-left corner, and with it the title
// bar, on the screen. The maximized flag is kept. Any int values, however large, give a place
// inside int range.
lines::WindowPlacement fitPlacement(const lines::WindowPlacement& saved, const ScreenArea& area,
                                    const FrameMargins& frame, int leastWidth, int leastHeight);

// The language of record 101: nothing unless `Koeff` is "1" or "2" (blanks around allowed).
std::optional<app::Language> languageFromRecord(const app::ConfigRecord& record);

// A reference line read from the table: 1..16 as stored, anything else 0 (no reference line).
int restoredLastLine(int stored);

} // namespace molverix::worksheet
