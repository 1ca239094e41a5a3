// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli_output.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using molverix::cli::formatNumber;
using molverix::cli::jsonNumber;
using molverix::cli::jsonString;

// Pins down the exact text that the output helpers give for strings and numbers. The string cases
// run from one table: raw bytes go in, and the expected side is the whole quoted JSON text. Bytes
// that are not valid UTF-8 become one replacement escape each, so a cut-off sequence of two bytes
// gives two.
TEST(CliOutputTest, JsonStringEscapesEverythingJsonForbids) {
    struct Case {
        const char* name;
        // A std::string because one input contains a zero byte and is built with its length of 3.
        std::string text;
        const char* json;
    };
    const Case cases[] = {
        {"plain", "H2O", "\"H2O\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line end and tab", "a\nb\tc\r", "\"a\\nb\\tc\\r\""},
        {"other control characters", std::string("\x01\x1f\0", 3), "\"\\u0001\\u001f\\u0000\""},
        {"valid Cyrillic kept", "медный купорос", "\"медный купорос\""},
        {"four-byte character kept", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
        {"stray continuation byte", "a\x80z", "\"a\\ufffdz\""},
        {"lone invalid byte", "\xff", "\"\\ufffd\""},
        {"truncated sequence at the end", "a\xd0", "\"a\\ufffd\""},
        {"truncated sequence before ASCII", "\xe2\x82z", "\"\\ufffd\\ufffdz\""},
        {"overlong form", "\xc0\xaf", "\"\\ufffd\\ufffd\""},
        {"surrogate", "\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonString(c.text), c.json);
    }
}

TEST(CliOutputTest, NumbersInGeneralFormatWithNineDigits) {
    EXPECT_EQ(formatNumber(249.685), "249.685");
    EXPECT_EQ(formatNumber(1.0), "1");
    EXPECT_EQ(formatNumber(0.5), "0.5");
    EXPECT_EQ(formatNumber(1.0 / 3.0), "0.333333333");
    // Nine significant digits: 1.23456789012e+11 loses its last three.
    EXPECT_EQ(formatNumber(123456789012.0), "1.23456789e+11");
    // JSON has no notation for infinity or NaN, so jsonNumber gives null where formatNumber writes
    // -inf.
    EXPECT_EQ(jsonNumber(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(jsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity()), "-inf");
}

} // namespace
