// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The font names of the program's design and settings, read as the fonts installed here.
//
// The design names Windows fonts with their character set: "Arial Cyr" is Arial with its
// Cyrillic letters, as are "Arial CE" (Central European), "Arial Greek", "Arial Tur" and
// "Arial Baltic". Such a name means the family without the suffix. Where that family is not
// installed, a face with the same letter widths stands in (Liberation Sans for Arial, Liberation
// Serif for Times New Roman, Liberation Mono for Courier New), so that texts laid out for the
// design widths still fit; DejaVu is the last resort.
//
//   fontFamilyWithoutCharset("Arial Cyr")   "Arial"
//   fontStandIns("Arial Cyr")               {"Arial", "Liberation Sans", "DejaVu Sans"}
//
// The window side (`installFontSubstitutes`, ui/ui_support.h) registers the stand-ins with Qt.

#include <string>
#include <string_view>
#include <vector>

namespace molverix::app {

// The Windows character-set suffixes, as they follow a family name after one blank.
constexpr std::string_view kCharsetSuffixes[] = {" Cyr", " CE", " Greek", " Tur", " Baltic"};

// The design's families and their stand-ins: a free face with the same letter widths, then the
// DejaVu face of the same kind. MS Sans Serif has no twin of the same widths; Liberation Sans
// comes closest of the faces delivered.
struct FontStandIn {
    std::string_view family;
    std::string_view sameWidths;
    std::string_view lastResort;
};
constexpr FontStandIn kFontStandIns[] = {
    {"Arial", "Liberation Sans", "DejaVu Sans"},
    {"Arial Narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed"},
    {"Times New Roman", "Liberation Serif", "DejaVu Serif"},
    {"Courier New", "Liberation Mono", "DejaVu Sans Mono"},
    {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"},
};

// `family` without a trailing character-set suffix (compared blind to case); a name without
// one, or one that would be left empty, comes back unchanged.
std::string fontFamilyWithoutCharset(std::string_view family);

// The families to try, in order, when `family` is not installed: the family without its
// character-set suffix (when it had one), then its stand-ins of kFontStandIns (its family found
// blind to case). Empty for a family without a suffix that is not one of those.
std::vector<std::string> fontStandIns(std::string_view family);

} // namespace molverix::app
