// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli_output.h"

#include "app/text_helpers.h"

#include <array>
#include <charconv>
#include <cmath>

namespace molverix::cli {

namespace {

// Renders numbers and text for the output of the commands. Plain and JSON numbers share
// formatNumber, and jsonNumber replaces only what JSON cannot express, infinities and NaN.
// jsonString reserves room and leaves the escaping to appendJsonString, which goes through the
// bytes once.
constexpr int kSignificantDigits = 9;

} // namespace

std::string formatNumber(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    std::array<char, 64> buffer{};
    // to_chars ignores the locale, so the decimal point stays '.', and nine digits with sign and
    // exponent fit the buffer easily. 0.1 + 0.2 comes out as 0.3.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, kSignificantDigits);
    return std::string(buffer.data(), result.ptr);
}

std::string jsonNumber(double value) {
    return std::isfinite(value) ? formatNumber(value) : std::string("null");
}

std::string jsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    appendJsonString(out, text);
    return out;
}

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Bytes that need nothing (ASCII, valid UTF-8 sequences) are copied in runs.
    std::size_t run = 0;
    // `run` is the first byte not yet copied. Each escape must flush up to itself and then move
    // `run` past itself, or bytes would be lost or doubled.
    const auto flush = [&](std::size_t end) { out.append(text.substr(run, end - run)); };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = app::utf8SequenceLength(text, i);
            if (length == 0) {
                flush(i);
                out += "\\ufffd";
                run = ++i;
            } else {
                i += length;
            }
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        flush(i);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
        run = ++i;
    }
    flush(text.size());
    out += '"';
}

} // namespace molverix::cli
