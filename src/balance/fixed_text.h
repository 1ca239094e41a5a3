// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Numbers in fixed notation, as the coefficient and mass edits show them, without the cost of
// the general conversion: the worksheet writes some thirty of these texts after every edit.

#include <string>

namespace molverix::balance {

// Largest number of decimals fixedText takes.
constexpr int kMaxFixedDecimals = 9;

// `value` in fixed notation with `decimals` (0..kMaxFixedDecimals) digits after the point,
// rounded to nearest with ties to even on the exact binary value: the very text of
// std::to_chars(value, std::chars_format::fixed, decimals), negative zero and values that round
// to zero keeping their "-". "" for a value that is not finite or whose text would pass 500
// characters.
std::string fixedText(long double value, int decimals);

} // namespace molverix::balance
