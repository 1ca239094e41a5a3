// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/text_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace molverix::app {
namespace {

// Checks the helpers that parse, trim, pad, cut and recode text by comparing their results with
// expected strings and numbers. The larger sets of inputs are tables run through one loop, with
// the row's name traced so that a failure says which row it came from. Non-ASCII text is mostly
// spelled as bytes, because much of what is checked is where characters and bytes differ. The
// padding helpers change their argument in place, while trimming, runs and cuts return their
// result.
struct NumberCase {
    const char* name;
    // A std::string and not a char pointer, since one row holds a NUL inside the text and gives
    // its length, 3, explicitly.
    std::string text;
    bool ok;
    // Compared for refused texts too: those rows hold 0, so a failed parse has to write 0.
    double value;
};

// Leading blanks pass and trailing ones do not. One comma may stand for the point, so "1,5e2"
// gives 150, while "1,000.5" has both and is refused. A result too small for a double reads as 0
// and one too large fails; exponents of 4999 and -4999 are refused outright, though 1e-4998 still
// reads as 0.
TEST(TextToRealTest, AcceptsExactlyTheNumberSyntax) {
    const NumberCase cases[] = {
        {"point", "12.5", true, 12.5},
        {"comma retry", "12,5", true, 12.5},
        {"leading blanks", "  7", true, 7},
        {"trailing blank", "7 ", false, 0},
        {"empty", "", false, 0},
        {"second comma", "1,2,3", false, 0},
        {"point then comma", "1.2,3", false, 0},
        {"exponent", "1.5e3", true, 1500},
        {"capital exponent with sign", "2E-2", true, 0.02},
        {"exponent without digits", "1e", false, 0},
        {"exponent sign without digits", "1e+", false, 0},
        {"letters", "abc", false, 0},
        {"lone point", ".", true, 0},
        {"point first", ".5", true, 0.5},
        {"point last", "5.", true, 5},
        {"signed point", "-.", true, 0},
        {"plus sign", "+3", true, 3},
        {"minus sign", "-3.25", true, -3.25},
        {"negative zero is zero", "-0", true, 0},
        {"lone plus", "+", false, 0},
        {"lone minus", "-", false, 0},
        {"double sign", "--1", false, 0},
        {"blank after sign", "- 1", false, 0},
        {"tab before", "\t1", false, 0},
        {"thousands separator", "1 000", false, 0},
        {"comma as thousands", "1,000.5", false, 0},
        {"comma then exponent", "1,5e2", true, 150},
        {"exponent bound inside", "1e-4998", true, 0},
        {"exponent bound", "1e4999", false, 0},
        {"negative exponent bound", "1e-4999", false, 0},
        {"huge exponent digits", "1e99999999999999999999999", false, 0},
        {"overflow of a double", "1e400", false, 0},
        {"overflow by long mantissa", std::string(400, '9'), false, 0},
        {"underflow reads as zero", "1e-400", true, 0},
        {"hexadecimal", "0x10", false, 0},
        {"infinity word", "inf", false, 0},
        {"nan word", "nan", false, 0},
        {"arabic-indic digits", "\xD9\xA1\xD9\xA2", false, 0},
        {"fullwidth digit", "\xEF\xBC\x91", false, 0},
        {"invalid utf-8", "\xFF\xFE", false, 0},
        {"point exponent only", ".e5", true, 0},
        {"nul inside",
         std::string("1\0"
                     "2",
                     3),
         false, 0},
        {"long zeros then digit", "0." + std::string(300, '0') + "1", true, 1e-301},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects 123, so a parser that leaves the value untouched on failure is caught.
        double value = 123.0;
        EXPECT_EQ(TextToReal(c.text, value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.value);
        // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign is tested apart: "-0" and "-."
        // must give plain zero.
        EXPECT_FALSE(std::signbit(value) && value == 0.0);
    }
}

TEST(TextHelpersTest, TrimAndRun) {
    EXPECT_EQ(TrimText("  a b  "), "a b");
    EXPECT_EQ(TrimText("    "), "");
    EXPECT_EQ(TrimText(""), "");
    // Blanks are trimmed, tabs are not.
    EXPECT_EQ(TrimText("\ta\t"), "\ta\t");
    EXPECT_EQ(CharRun(U'-', 3), "---");
    EXPECT_EQ(CharRun(U'-', 0), "");
    // The count is in characters: U+00B7 takes two bytes, so a run of 2 is four bytes long.
    EXPECT_EQ(CharRun(U'\u00B7', 2), "\xC2\xB7\xC2\xB7");
}

struct PadCase {
    const char* name;
    std::string text;
    // Counted in characters; a text already this wide or wider comes back unchanged and is not
    // cut.
    int width;
    std::string left;
    std::string right;
    // An odd number of blanks puts the extra one on the right: "ab" in 5 has three to share, one
    // left and two right.
    std::string center;
};

TEST(TextHelpersTest, PaddingCountsCharacters) {
    const std::string ru = "\xD0\x9C\xD0\xB0"; // "Ма", two characters in four bytes
    const PadCase cases[] = {
        {"two letters to five", "ab", 5, "   ab", "ab   ", " ab  "},
        {"three letters to eight", "abc", 8, "     abc", "abc     ", "  abc   "},
        {"longer than width", "abcdef", 4, "abcdef", "abcdef", "abcdef"},
        {"as long as width", "abcd", 4, "abcd", "abcd", "abcd"},
        {"cyrillic to five", ru, 5, "   " + ru, ru + "   ", " " + ru + "  "},
        {"zero width", "ab", 0, "ab", "ab", "ab"},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string left = c.text;
        std::string right = c.text;
        std::string center = c.text;
        PadLeft(left, c.width);
        PadRight(right, c.width);
        PadCenter(center, c.width);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(center, c.center);
    }
}

TEST(TextHelpersTest, RussianHeadingPadsToFortyTwoCharacters) {
    std::string heading = "\xD0\xA0\xD0\xB5\xD0\xB0\xD0\xB3\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B";
    // Eight letters in 16 bytes leave 34 blanks to add; counting bytes would add 26 and stop at 34
    // characters.
    PadCenter(heading, 42);
    EXPECT_EQ(charCount(heading), 42u);
}

TEST(TextHelpersTest, CutsAndValidatesUtf8) {
    const std::string ru = "\xD0\x9C\xD0\xB0\xD1\x81\xD1\x81\xD0\xB0"; // "Масса"
    EXPECT_EQ(cutToChars(ru, 2), "\xD0\x9C\xD0\xB0");
    EXPECT_EQ(cutToChars("abc", 10), "abc");
    EXPECT_TRUE(isValidUtf8(ru));
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));     // overlong slash
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(isValidUtf8("\xD0"));         // cut sequence
    // The literal is split because a hex escape swallows the hex digits after it, and 'a' is one.
    EXPECT_EQ(charCount("\xFF"
                        "a"),
              2u); // an invalid byte is one character
    EXPECT_EQ(cutToChars("\xFF"
                         "ab",
                         2),
              "\xFF"
              "a");
    EXPECT_EQ(cp1251ToUtf8("\xCC\xE0\xF1\xF1\xE0"), ru);
    EXPECT_EQ(cp1251ToUtf8("\xA8\xB8"), "\xD0\x81\xD1\x91"); // Ё ё
}

TEST(TextHelpersTest, GeneralNumberText) {
    EXPECT_EQ(generalNumberText(2), "2");
    EXPECT_EQ(generalNumberText(0.5), "0.5");
    EXPECT_EQ(generalNumberText(1.23456), "1.23456");
    // As a double the sum is 0.30000000000000004; the text has fewer digits, which hides the
    // error.
    EXPECT_EQ(generalNumberText(0.1 + 0.2), "0.3");
    EXPECT_EQ(generalNumberText(1e-5), "1E-5");
    EXPECT_EQ(generalNumberText(1.5e20), "1.5E20");
}

} // namespace
} // namespace molverix::app
