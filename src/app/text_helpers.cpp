// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/text_helpers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace molverix::app {

namespace {

constexpr char kBlank = ' ';
// The exponent of a typed number must lie strictly between these bounds.
constexpr long kExponentLimit = 4999;
// Numbers of at most this many bytes are converted from a buffer on the stack.
constexpr std::size_t kStackNumberLength = 256;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length in bytes of the UTF-8 sequence that starts at `text[pos]`, or 0 when the bytes there
// are not a valid sequence.
std::size_t sequenceLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (pos + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    constexpr std::array<char32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Steps over one character; an invalid byte is one character of its own.
std::size_t nextCharLength(std::string_view text, std::size_t pos) {
    const std::size_t length = sequenceLength(text, pos);
    return length == 0 ? 1 : length;
}

// Checks the number syntax on `text`, treating the byte at `pointAt` (if any) as the decimal
// point. On success gives the range of the number proper (after blanks and a "+" sign) and
// whether the mantissa has any digit.
struct NumberShape {
    std::size_t begin = 0;
    bool negative = false;
    bool hasDigits = false;
    long exponent = 0;
    // Decimal place of the first non-zero mantissa digit (0 for units, -1 for tenths), before
    // the exponent is applied; tells overflow from underflow when a double cannot hold the value.
    long leadingPlace = 0;
    bool nonZero = false;
};

bool checkNumberSyntax(std::string_view text, std::size_t pointAt, NumberShape& shape) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == kBlank) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        shape.negative = text[i] == '-';
        ++i;
    }
    shape.begin = i;
    bool point = false;
    long integerDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        shape.hasDigits = true;
        if (shape.nonZero || text[i] != '0') {
            shape.nonZero = true;
            ++integerDigits;
        }
        ++i;
    }
    shape.leadingPlace = integerDigits - 1;
    if (i < text.size() && (text[i] == '.' || i == pointAt)) {
        point = true;
        ++i;
        long place = -1;
        while (i < text.size() && isDigit(text[i])) {
            shape.hasDigits = true;
            if (!shape.nonZero && text[i] != '0') {
                shape.nonZero = true;
                shape.leadingPlace = place;
            }
            --place;
            ++i;
        }
    }
    if (!shape.hasDigits && !point) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i >= text.size() || !isDigit(text[i])) {
            return false;
        }
        long exponent = 0;
        while (i < text.size() && isDigit(text[i])) {
            // Saturates: any exponent beyond the limit fails, however many digits it has.
            if (exponent < kExponentLimit) {
                exponent = exponent * 10 + (text[i] - '0');
            }
            ++i;
        }
        if (exponent >= kExponentLimit) {
            return false;
        }
        shape.exponent = negativeExponent ? -exponent : exponent;
    }
    return i == text.size();
}

// Converts a number whose syntax has been checked. `pointAt` is the byte to read as a point.
bool convertNumber(std::string_view text, std::size_t pointAt, const NumberShape& shape,
                   double& value) {
    if (!shape.hasDigits) {
        value = 0.0; // "." alone, with or without exponent
        return true;
    }
    const std::string_view number = text.substr(shape.begin);
    const std::size_t pointIndex =
        pointAt == std::string_view::npos ? std::string_view::npos : pointAt - shape.begin;
    std::array<char, kStackNumberLength> stackBuffer; // filled below, as far as used
    std::string heapBuffer;
    char* buffer = stackBuffer.data();
    if (number.size() > stackBuffer.size()) {
        heapBuffer.assign(number);
        buffer = heapBuffer.data();
    } else {
        number.copy(buffer, number.size());
    }
    if (pointIndex != std::string_view::npos) {
        buffer[pointIndex] = '.';
    }
    double magnitude = 0.0;
    const auto [end, error] =
        std::from_chars(buffer, buffer + number.size(), magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Too large for a double fails; too small to tell from zero reads as zero.
        if (shape.leadingPlace + shape.exponent > 0) {
            return false;
        }
        value = 0.0;
        return true;
    }
    if (error != std::errc() || end != buffer + number.size() || !std::isfinite(magnitude)) {
        return false;
    }
    // A typed "-0" is zero, not a negative zero that would print as "-0".
    value = shape.negative && magnitude != 0.0 ? -magnitude : magnitude;
    return true;
}

bool convertOnce(std::string_view text, std::size_t pointAt, double& value) {
    NumberShape shape;
    if (!checkNumberSyntax(text, pointAt, shape)) {
        return false;
    }
    return convertNumber(text, pointAt, shape, value);
}

} // namespace

bool TextToReal(std::string_view text, double& value) {
    value = 0.0;
    double result = 0.0;
    if (convertOnce(text, std::string_view::npos, result)) {
        value = result;
        return true;
    }
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    if (convertOnce(text, comma, result)) {
        value = result;
        return true;
    }
    return false;
}

std::string TrimText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kBlank);
    return std::string(text.substr(first, last - first + 1));
}

std::string encodeUtf8(char32_t codePoint) {
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

std::string CharRun(char32_t character, int count) {
    std::string out;
    if (count <= 0) {
        return out;
    }
    const std::string one = encodeUtf8(character);
    out.reserve(one.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out += one;
    }
    return out;
}

std::size_t charCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += nextCharLength(text, pos)) {
        ++count;
    }
    return count;
}

std::string cutToChars(std::string_view text, std::size_t maxChars) {
    std::size_t pos = 0;
    for (std::size_t count = 0; pos < text.size() && count < maxChars; ++count) {
        pos += nextCharLength(text, pos);
    }
    return std::string(text.substr(0, pos));
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t pos) {
    return sequenceLength(text, pos);
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = sequenceLength(text, pos);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

void PadLeft(std::string& text, int width) {
    const auto length = static_cast<long>(charCount(text));
    if (length < width) {
        text.insert(0, static_cast<std::size_t>(width - length), kBlank);
    }
}

void PadRight(std::string& text, int width) {
    const auto length = static_cast<long>(charCount(text));
    if (length < width) {
        text.append(static_cast<std::size_t>(width - length), kBlank);
    }
}

void PadCenter(std::string& text, int width) {
    const auto length = static_cast<int>(charCount(text));
    PadLeft(text, (length + width) / 2);
    PadRight(text, width);
}

std::string cp1251ToUtf8(std::string_view text) {
    // Upper half of Windows-1251; 0x98 is unassigned and maps to the replacement character.
    static constexpr std::array<char16_t, 64> kHigh{
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
        0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
        0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
        0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
        0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else if (byte < 0xC0) {
            out += encodeUtf8(kHigh[byte - 0x80]);
        } else {
            out += encodeUtf8(0x0410 + (byte - 0xC0)); // А..я in order
        }
    }
    return out;
}

std::string generalNumberText(double value) {
    if (!std::isfinite(value)) {
        return value != value ? "NAN" : (value > 0 ? "INF" : "-INF");
    }
    char buffer[64];
    // At most 15 significant digits, trailing zeros dropped, an exponent only far from 1.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    if (e == std::string::npos) {
        return text;
    }
    // "1e-05" -> "1E-5", "1.5e+20" -> "1.5E20".
    std::string exponent = text.substr(e + 1);
    text.resize(e);
    text += 'E';
    std::size_t start = 0;
    if (exponent[0] == '-') {
        text += '-';
        start = 1;
    } else if (exponent[0] == '+') {
        start = 1;
    }
    while (start + 1 < exponent.size() && exponent[start] == '0') {
        ++start;
    }
    text += exponent.substr(start);
    return text;
}

} // namespace molverix::app
