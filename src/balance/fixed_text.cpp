// SPDX-License-Identifier: GPL-3.0-or-later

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
std::string generalFixedText(long double value, int decimals) {
    char buffer[512];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc{}) {
        return {};
    }
    return std::string(buffer, end);
}

// The parts of a value: |value| = mantissa x 2^(exponent - 64).
struct Parts {
    bool finite = true;
    bool negative = false;
    std::uint64_t mantissa = 0;
    int exponent = 0;
};

Parts decompose(long double value) {
    Parts parts;
    if constexpr (std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384) {
        // The x87 extended format: 64 bits of mantissa with an explicit leading bit, then the
        // sign and 15 bits of exponent biased by 16383. Read from the bytes, which costs far
        // less than the floating-point tests and frexp.
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &value, sizeof bytes);
        std::memcpy(&parts.mantissa, bytes, sizeof parts.mantissa);
        std::uint16_t signAndExponent = 0;
        std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
        const int biased = signAndExponent & 0x7FFF;
        parts.negative = (signAndExponent & 0x8000) != 0;
        parts.finite = biased != 0x7FFF;
        // A value with the biased exponent 0 is zero or subnormal, scaled as by exponent 1.
        parts.exponent = (biased == 0 ? 1 : biased) - 16382;
    } else {
        parts.finite = std::isfinite(value);
        parts.negative = std::signbit(value);
        if (parts.finite) {
            const long double fraction = std::frexp(std::fabs(value), &parts.exponent);
            parts.mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        }
    }
    return parts;
}

// "00" .. "99".
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930"
                               "31323334353637383940414243444546474849505152535455565758596061"
                               "62636465666768697071727374757677787980818283848586878889909192"
                               "939495969798"
                               "99";

static_assert(sizeof kDigitPairs == 201);

// Writes `count` digits of `number` (with leading zeros) ending just before `end`; returns the
// first and leaves the digits above them in `number`.
char* writeLowDigits(std::uint64_t& number, int count, char* end) {
    for (; count >= 2; count -= 2) {
        const auto pair = static_cast<std::size_t>(number % 100) * 2;
        number /= 100;
        *--end = kDigitPairs[pair + 1];
        *--end = kDigitPairs[pair];
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + number % 10);
        number /= 10;
    }
    return end;
}

// Writes the decimal digits of `number` ("0" for 0) ending just before `end`; returns the
// first.
char* writeDigits(std::uint64_t number, char* end) {
    while (number >= 100) {
        end = writeLowDigits(number, 2, end);
    }
    if (number >= 10) {
        return writeLowDigits(number, 2, end);
    }
    *--end = static_cast<char>('0' + number);
    return end;
}

} // namespace

std::string fixedText(long double value, int decimals) {
    assert(decimals >= 0 && decimals <= kMaxFixedDecimals);
    const Parts parts = decompose(value);
    if (!parts.finite) {
        return {};
    }
    const int shift = 64 - parts.exponent;
    if (shift <= 0) {
        return generalFixedText(value, decimals); // 2^64 and above
    }
    // scaled = mantissa x 10^decimals, then shifted right by `shift` bits: the digits wanted,
    // rounded to nearest and ties to even on the bits shifted out.
    __extension__ typedef unsigned __int128 Wide; // 64 x 30 bits of product
    const Wide scaled = static_cast<Wide>(parts.mantissa) * kPowersOfTen[decimals];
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
        return generalFixedText(value, decimals);
    }
    std::uint64_t number = static_cast<std::uint64_t>(digits);

    // The digits from the right: the decimals, the point, then the whole part (at least "0").
    char buffer[48]; // sign, 20 integer digits, the point, 9 decimals
    char* const end = buffer + sizeof buffer;
    char* first = writeLowDigits(number, decimals, end);
    if (decimals > 0) {
        *--first = '.';
    }
    first = writeDigits(number, first);
    if (parts.negative) {
        *--first = '-';
    }
    return std::string(first, end);
}

} // namespace molverix::balance
