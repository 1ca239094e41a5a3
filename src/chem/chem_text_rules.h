// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The character rules of chemical text, without a drawing surface: which characters of a
// compound name are lowered below the baseline (the drawn names, the word document's
// subscripts) and where a long name is broken over several lines on the printed protocol.
//
//   chemCharacterLowered  one step of the lowering rule, for a text read character by character
//   chemTextRuns          the name as runs of baseline and lowered glyphs ("*" shown as "·")
//   wrapChemText          the lines a report element prints a name on, for a given width
//   rightToLeftRuns       the parts of a name written in a right-to-left script (Hebrew,
//                         Arabic), which are drawn in their reading order as a whole

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace molverix::chem {

// "*" is shown as this middle dot.
constexpr char32_t kChemMiddleDot = U'\u00B7';

// The number characters: the digits, "," and ".".
bool isChemNumberCharacter(char32_t c);

// A digit after one of these stays on the baseline: it is a quantity ("10%", "5H2O" after the
// dot, "SO4-2") rather than a stoichiometric count. TAB, blank, "%", "&", "*", "+", ",", "-",
// ".", a digit, "\" and "|".
bool keepsChemBaseline(char32_t previous);

// Whether `c` is lowered, given whether it is the text's first character and, if not, the
// character before it and whether that one was lowered. A number character continues a lowered
// run; a digit starts one unless it is first or follows a character that keeps the baseline;
// every other character is on the baseline.
bool chemCharacterLowered(char32_t c, bool first, char32_t previous, bool previousLowered);

// The characters of a UTF-8 text, one string per code point (a byte that starts no valid
// sequence is one character of its own).
std::vector<std::string> splitCharacters(std::string_view text);

struct ChemRun {
    bool lowered = false;
    std::string glyphs; // "*" already replaced by the middle dot U+00B7
};

// The name cut into maximal runs of one class, by `chemCharacterLowered`. An empty name gives
// no runs.
std::vector<ChemRun> chemTextRuns(std::string_view name);

// Break characters of a wrapped name: TAB, blank, "%", "&", "*", "+", "-", "\" and "|".
bool isChemBreakCharacter(char32_t c);
// The same for one character of `splitCharacters`.
bool isChemBreakCharacter(std::string_view character);

// The lines of `caption` (at most 255 characters used) in an element `width` pixels wide,
// `widthOf` giving the pixels a text needs. A line is the longest prefix that fits, moved back
// to end after its last break character unless that would leave less than half of what fits;
// blanks at the start of a continuation line are dropped. An empty caption gives one empty
// line; a character wider than the element still forms a line of its own.
std::vector<std::string> wrapChemText(std::string_view caption, int width,
                                      const std::function<int(std::string_view)>& widthOf);

// Whether `c` is a character of a script written from right to left: Hebrew, Arabic, Syriac,
// Thaana, N'Ko, Samaritan, Mandaic, the Hebrew and Arabic presentation forms, and the
// right-to-left blocks beyond the Basic Multilingual Plane (U+10800 to U+10FFF, U+1E800 to
// U+1EFFF). Their letters, marks and their own digits all count.
bool isRightToLeftCharacter(char32_t c);

// Whether `c` may stand between two right-to-left characters without ending their run: TAB,
// the ASCII blank, digits, punctuation and symbols, the symbols and the no-break space of
// Latin-1, general punctuation and the currency signs. A letter of a left-to-right script
// (Latin, Cyrillic, Greek, ...) and every other character end the run.
bool joinsRightToLeftRun(char32_t c);

struct TextSpan {
    std::size_t first = 0;
    std::size_t count = 0;
    bool operator==(const TextSpan&) const = default;
};

// The runs of right-to-left script in `text`, a name as code points, in text order. A run
// begins and ends with a right-to-left character and holds nothing that ends a run, so two
// Hebrew words with a blank or a number between them are one run ("words 2 words" reads as one
// phrase), while blanks, digits or signs before the first or after the last right-to-left
// character stay outside. A text without such characters gives no runs.
std::vector<TextSpan> rightToLeftRuns(std::u32string_view text);

} // namespace molverix::chem
