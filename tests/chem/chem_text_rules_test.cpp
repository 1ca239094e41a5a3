// SPDX-License-Identifier: GPL-3.0-or-later

// The character rules of chemical text: lowered runs and the breaks of a wrapped name.

#include "chem/chem_text_rules.h"

#include "app/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace molverix;
using namespace molverix::chem;

// Checks how chemical text is cut into pieces for drawing: runs of plain and lowered glyphs, the
// lines of a wrapped caption, and the right-to-left spans of a mixed text. The tests are tables of
// cases that share no state, and a trace with the case name tells which row failed. Expected
// values are whole lists, so a missing, extra or misplaced piece fails the comparison. Wrapping
// gets its measure from the caller, which lets the test use a simple width formula instead of a
// font.
TEST(ChemTextRulesTest, LoweredRunsFollowTheCharacterRules) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::pair<bool, std::string>> runs; // lowered, glyphs
    };
    const Case cases[] = {
        {"blank keeps 10 on the baseline", "NaCl 10%", {{false, "NaCl 10%"}}},
        {"minus keeps the charge", "SO4-2", {{false, "SO"}, {true, "4"}, {false, "-2"}}},
        {"a lowered run takes point and digits",
         "C2.5H5",
         {{false, "C"}, {true, "2.5"}, {false, "H"}, {true, "5"}}},
        {"comma keeps the next digit", "A,5", {{false, "A,5"}}},
        {"Cyrillic letter lowers", "Р2", {{false, "Р"}, {true, "2"}}},
        {"bracket and slash lower", "(2/3", {{false, "("}, {true, "2"}, {false, "/"}, {true, "3"}}},
        {"first character stays", "2H2", {{false, "2H"}, {true, "2"}}},
        {"asterisk is a middle dot", "A*B", {{false, "A\u00B7B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<bool, std::string>> runs;
        for (const ChemRun& run : chemTextRuns(c.text)) {
            runs.emplace_back(run.lowered, run.glyphs);
        }
        // Neighbouring characters of the same kind must arrive merged: "NaCl 10%" is one plain
        // run, and two plain runs holding the same glyphs would fail here.
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(ChemTextRulesTest, WrapBreakRules) {
    const auto width = [](std::string_view text) {
        // The width is not additive: four characters measure 25, but two pieces of two measure 13
        // each, 26 together. Characters are counted, not bytes, so a Cyrillic letter is as wide as
        // a Latin one.
        return 1 + 6 * static_cast<int>(app::charCount(text));
    };
    struct Case {
        const char* name;
        const char* caption;
        int columns; // characters that fit
        std::vector<std::string> lines;
    };
    // A break counts from half the line on. With 8 columns "ABC-" holds 4 characters and is taken,
    // while "A-" holds 2, so that line is cut at 8 characters instead.
    const Case cases[] = {
        {"fits", "H2SO4", 10, {"H2SO4"}},
        {"empty", "", 10, {""}},
        {"the break stays at the end of its line", "NaCl   solution", 8, {"NaCl   ", "solution"}},
        {"continuation lines start without blanks", "NaCl solution", 4, {"NaCl", "solu", "tion"}},
        {"blanks dropped at the start of the continuation", "ABCDEF   GH", 6, {"ABCDEF", "GH"}},
        {"break after plus and keep it", "KOH+HCl+H2O", 8, {"KOH+HCl+", "H2O"}},
        {"comma and point do not break", "1,5,6,7,8.9", 6, {"1,5,6,", "7,8.9"}},
        {"break before half: cut hard", "A-BCDEFGHIJ", 8, {"A-BCDEFG", "HIJ"}},
        {"break at exactly half is taken", "ABC-DEFGHIJ", 8, {"ABC-", "DEFGHIJ"}},
        {"one character wider than the element", "WW", 0, {"W", "W"}},
        {"Cyrillic counts as one character", "Раствор соли", 9, {"Раствор ", "соли"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is the exact width of the given number of columns. Zero columns give 1, less
        // than the 7 of a single "W", and a line still takes one character, so wrapping always
        // moves forward.
        EXPECT_EQ(wrapChemText(c.caption, 1 + 6 * c.columns, width), c.lines);
    }
}

TEST(ChemTextRulesTest, RightToLeftRunsSpanTheScriptAndWhatStandsBetween) {
    struct Case {
        const char* name;
        // UTF-32 makes one element one character, so spans count characters even beyond the Basic
        // Multilingual Plane.
        std::u32string_view text;
        std::vector<TextSpan> runs; // first character and count
    };
    const Case cases[] = {
        {"formula only", U"H2SO4", {}},
        {"empty", U"", {}},
        {"one Hebrew word", U"מים", {{0, 3}}},
        {"words with a blank and a number between them are one run", U"מים 2 ליטר", {{0, 10}}},
        {"blanks, digits and signs outside stay outside", U"10% תמיסה, ", {{4, 5}}},
        {"a formula after the word ends the run", U"מים H2O", {{0, 3}}},
        {"a Latin letter between two words splits them", U"א B ב", {{0, 1}, {4, 1}}},
        {"a Cyrillic word splits them too", U"א Ж ב", {{0, 1}, {4, 1}}},
        {"Arabic with its own digits", U"ماء ١٢ مقطر", {{0, 11}}},
        {"hydrate dot inside a run", U"מלח*מים", {{0, 7}}},
        {"beyond the Basic Multilingual Plane", U"\U00010900\U00010901 x", {{0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A span ends at its last right-to-left character: in "10% תמיסה, " it starts at 4 and has
        // 5 characters, without the comma and blank that follow.
        EXPECT_EQ(rightToLeftRuns(c.text), c.runs);
    }
    EXPECT_TRUE(isRightToLeftCharacter(U'\u05D0'));  // alef
    EXPECT_TRUE(isRightToLeftCharacter(U'\uFEFC'));  // an Arabic presentation form
    EXPECT_FALSE(isRightToLeftCharacter(U'\u0416')); // Cyrillic Zhe
    // Letters of other scripts must end a run, while signs without a direction may stand inside
    // one.
    EXPECT_FALSE(joinsRightToLeftRun(U'a'));
    EXPECT_FALSE(joinsRightToLeftRun(U'\u00B5')); // micro sign, a letter
    EXPECT_TRUE(joinsRightToLeftRun(U'\u00B7'));  // middle dot
}

} // namespace
