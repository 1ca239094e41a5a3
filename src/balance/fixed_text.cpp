#include "balance/fixed_text.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace molverix::balance {

namespace {

constexpr std::uint32_t kPowersOfTen[kMaxFixedDecimals + 1] = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

// The general conversion, for the values the exact integer path does not cover.
std::string GeneralFixedText(long double value, int decimals) {
    char buffer[512];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc{}) {
        return {};
    }
    return std::string(buffer, end);
}

// magnitude = mantissa x 2^(exponent - 64), for a finite magnitude of at least 0.
void Decompose(long double magnitude, std::uint64_t& mantissa, int& exponent) {
    if constexpr (std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384) {
        // The x87 extended format: 64 bits of mantissa with an explicit leading bit, then 15
        // bits of exponent biased by 16383 (the sign is 0 here). Read straight from memory,
        // which costs far less than frexp.
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &magnitude, sizeof bytes);
        std::memcpy(&mantissa, bytes, sizeof mantissa);
        std::uint16_t biased = 0;
        std::memcpy(&biased, bytes + 8, sizeof biased);
        // A value with the biased exponent 0 is zero or subnormal, scaled as by exponent 1.
        exponent = (biased == 0 ? 1 : biased) - 16382;
    } else {
        const long double fraction = std::frexp(magnitude, &exponent);
        mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    }
}

// Writes the decimal digits of `number` ending just before `end`; returns the first digit.
char* WriteDigits(std::uint64_t number, char* end) {
    do {
        *--end = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    return end;
}

} // namespace

std::string FixedText(long double value, int decimals) {
    assert(decimals >= 0 && decimals <= kMaxFixedDecimals);
    if (!std::isfinite(value)) {
        return {};
    }
    static_assert(std::numeric_limits<long double>::digits <= 64,
                  "the mantissa must fit in 64 bits");
    const bool negative = std::signbit(value);
    // |value| = mantissa x 2^(exponent - 64) exactly, with a mantissa of up to 64 bits.
    std::uint64_t mantissa = 0;
    int exponent = 0;
    Decompose(std::fabs(value), mantissa, exponent);
    const int shift = 64 - exponent;
    if (shift <= 0) {
        return GeneralFixedText(value, decimals); // 2^64 and above
    }
    // scaled = mantissa x 10^decimals, then shifted right by `shift` bits: the digits wanted,
    // rounded to nearest and ties to even on the bits shifted out.
    __extension__ typedef unsigned __int128 Wide; // 64 x 30 bits of product
    const Wide scaled = static_cast<Wide>(mantissa) * kPowersOfTen[decimals];
    Wide digits = 0;
    if (shift < 128) {
        digits = scaled >> shift;
        const Wide rest = scaled - (digits << shift);
        const Wide half = static_cast<Wide>(1) << (shift - 1);
        if (rest > half || (rest == half && (digits & 1) != 0)) {
            ++digits;
        }
    } // else scaled < 2^94 is far below half of 2^128: the digits are 0
    if (digits > std::numeric_limits<std::uint64_t>::max()) {
        return GeneralFixedText(value, decimals);
    }
    std::uint64_t number = static_cast<std::uint64_t>(digits);

    // The digits from the right: the decimals, the point, then the whole part (at least "0").
    char buffer[48]; // sign, 20 integer digits, the point, 9 decimals
    char* const end = buffer + sizeof buffer;
    char* first = end;
    for (int d = 0; d < decimals; ++d) {
        *--first = static_cast<char>('0' + number % 10);
        number /= 10;
    }
    if (decimals > 0) {
        *--first = '.';
    }
    first = WriteDigits(number, first);
    if (negative) {
        *--first = '-';
    }
    return std::string(first, end);
}

} // namespace molverix::balance
