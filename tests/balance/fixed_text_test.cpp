// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/fixed_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace molverix::balance {
namespace {

// Gives the expected text straight from std::to_chars in fixed notation. A failed conversion, such
// as a text longer than the buffer, comes back as an empty string.
std::string reference(long double value, int decimals) {
    // The longest number passed in is the largest double, with 309 digits before the point, so
    // about 200 characters remain for sign, point and decimals.
    char buffer[512];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc{} ? std::string(buffer, end) : std::string();
}

// A failed ASSERT_EQ leaves only this helper, so the calling test goes on with its next value.
void expectSameAsToChars(long double value) {
    for (int decimals = 0; decimals <= kMaxFixedDecimals; ++decimals) {
        ASSERT_EQ(fixedText(value, decimals), reference(value, decimals))
            << "value " << static_cast<double>(value) << " with " << decimals << " decimals";
    }
}

TEST(FixedTextTest, NamedCases) {
    const struct {
        const char* name;
        // The case 1e30 has no L suffix, so it is first rounded to a double; that is why its text
        // ends in 19884624838656 and not in zeros.
        long double value;
        int decimals;
        const char* text;
    } cases[] = {
        {"whole", 2.0L, 6, "2.000000"},
        {"third", 1.0L / 3.0L, 6, "0.333333"},
        {"negative", -1.25L, 6, "-1.250000"},
        {"mass", 36.0L, 5, "36.00000"},
        {"tie rounds to even below", 0.0078125L, 6, "0.007812"},
        {"tie rounds to even above", 0.0234375L, 6, "0.023438"},
        {"half to even at no decimals", 2.5L, 0, "2"},
        {"three halves at no decimals", 3.5L, 0, "4"},
        {"negative zero", -0.0L, 5, "-0.00000"},
        {"negative that rounds to zero", -1e-9L, 5, "-0.00000"},
        {"carry into the whole part", 0.99999951L, 6, "1.000000"},
        {"just below a carry", 0.9999994L, 6, "0.999999"},
        {"tiny", 1e-300L, 6, "0.000000"},
        {"large", 1e15L, 6, "1000000000000000.000000"},
        {"beyond 64 bits", 1e30, 2, "1000000000000000019884624838656.00"},
        {"not finite", std::numeric_limits<long double>::infinity(), 6, ""},
        {"not a number", std::numeric_limits<long double>::quiet_NaN(), 6, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixedText(c.value, c.decimals), c.text);
        // std::to_chars writes words such as "inf" for these values, while fixedText must give an
        // empty text.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(fixedText(c.value, c.decimals), reference(c.value, c.decimals));
        }
    }
}

// The texts must be those of the general conversion digit for digit: random values over the
// whole range a pass or a mass produces, ties of every size, and the edges of the exact path.
TEST(FixedTextTest, SameTextAsTheGeneralConversion) {
    std::mt19937_64 random(20261221);
    // Drawing the exponent evenly covers small and large magnitudes alike; drawing the value
    // itself would leave nearly all samples near the upper end.
    std::uniform_real_distribution<double> exponent(-40.0, 70.0);
    for (int i = 0; i < 20000; ++i) {
        const long double magnitude = std::pow(10.0L, static_cast<long double>(exponent(random)));
        const long double value = (random() & 1) != 0 ? -magnitude : magnitude;
        expectSameAsToChars(value);
        // The same value through a double, as the solver stores it, and 19 times it.
        expectSameAsToChars(static_cast<double>(value));
        // The factor 19 can need five more significant bits than a double holds, so the product
        // reaches values that only a wider long double represents.
        expectSameAsToChars(19.0L * static_cast<double>(value));
    }
    // An odd k over 2^n has exactly n decimals and ends in 5, so it is a tie at n - 1 decimals:
    // 3/8 = 0.375 becomes 0.38 at two.
    for (int i = 0; i < 5000; ++i) {
        // k / 2^n: exact ties at some number of decimals.
        const long double tie = std::ldexp(static_cast<long double>(random() % 100000), -(i % 24));
        expectSameAsToChars(tie);
        expectSameAsToChars(-tie);
    }
    // Powers on both sides of 2^64, each with its nearest smaller neighbour. The quotient by 1e9
    // comes back to about the same power once nine decimals are scaled in.
    for (int bits = 60; bits <= 66; ++bits) {
        const long double edge = std::ldexp(1.0L, bits);
        expectSameAsToChars(edge);
        expectSameAsToChars(std::nextafter(edge, 0.0L));
        expectSameAsToChars(edge / 1e9L);
    }
    expectSameAsToChars(std::numeric_limits<long double>::denorm_min());
    expectSameAsToChars(std::numeric_limits<double>::max());
}

} // namespace
} // namespace molverix::balance
