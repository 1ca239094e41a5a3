// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Output helpers of the command-line program: numbers and JSON strings.

#include <string>
#include <string_view>

namespace molverix::cli {

// A number in general format with 9 significant digits ("249.685" style, exponent for very
// large or small values); "inf", "-inf" or "nan" for values that are not finite.
std::string formatNumber(double value);

// The number as a JSON value: `formatNumber`, or null when the value is not finite.
std::string jsonNumber(double value);

// The text as a quoted JSON string: quotes, backslashes and control characters escaped, every
// byte that is not part of a valid UTF-8 sequence written as \ufffd, so the result is valid JSON
// for any bytes.
std::string jsonString(std::string_view text);
// `jsonString(text)` appended to `out`.
void appendJsonString(std::string& out, std::string_view text);

} // namespace molverix::cli
