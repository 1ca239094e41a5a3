// SPDX-License-Identifier: GPL-3.0-or-later

#include "chem/compounds.h"

#include "app/text_helpers.h"
#include "chem/elements.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace molverix::chem {

std::optional<app::CompoundRecord> findCompound(const app::CompoundTable& compounds,
                                                std::string_view name) {
    if (name.find_first_not_of(' ') == std::string_view::npos) {
        return std::nullopt; // a blank name never reaches the table
    }
    return compounds.findByName(name);
}

int FindCompoundId(const app::CompoundTable& compounds, std::string_view name) {
    const std::optional<app::CompoundRecord> found = findCompound(compounds, name);
    return found ? found->id : 0;
}

double CompoundMoleMass(const app::CompoundRecord& compound, const Elements& elements) {
    return compositionMoleMass(compositionOfRecord(compound), elements);
}

double MoleMassByName(const app::CompoundTable& compounds, const Elements& elements,
                      std::string_view name) {
    const std::optional<app::CompoundRecord> found = findCompound(compounds, name);
    return found ? CompoundMoleMass(*found, elements) : 0.0;
}

namespace {

constexpr int kCountDecimals = 4;
constexpr int kSignificantDigits = 15;

} // namespace

std::string formatCount(double count) {
    if (std::isnan(count)) {
        return "NAN";
    }
    if (std::isinf(count)) {
        return count < 0 ? "-INF" : "INF";
    }
    if (count == 0.0) {
        return {};
    }
    // The value as 15 significant decimal digits d1.d2...d15 x 10^exponent; the rounding to four
    // decimals works on these digits, half away from zero, as a person reading them would.
    std::array<char, 64> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(count),
                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view scientific(buffer.data(),
                                      static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t e = scientific.find('e');
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);
    std::string digits; // the 15 digits without the point
    for (std::size_t i = 0; i < e; ++i) {
        if (scientific[i] != '.') {
            digits += scientific[i];
        }
    }
    // Digit k (0-based) has the place value 10^(exponent - k). Keep digits down to 10^-4.
    const int kept = exponent + 1 + kCountDecimals; // number of digits to keep, may be <= 0
    // Fixed-point digits: the integer part and four decimals, as one digit string scaled 10^4.
    std::string fixed;
    if (kept <= 0) {
        fixed = "0";
        // Rounds up only when the first dropped digit is the leading digit itself.
        if (kept == 0 && digits[0] >= '5') {
            fixed = "1";
        }
    } else {
        for (int k = 0; k < kept; ++k) {
            fixed +=
                k < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(k)] : '0';
        }
        if (kept < static_cast<int>(digits.size()) &&
            digits[static_cast<std::size_t>(kept)] >= '5') {
            int k = static_cast<int>(fixed.size()) - 1;
            while (k >= 0 && fixed[static_cast<std::size_t>(k)] == '9') {
                fixed[static_cast<std::size_t>(k)] = '0';
                --k;
            }
            if (k < 0) {
                fixed.insert(fixed.begin(), '1');
            } else {
                ++fixed[static_cast<std::size_t>(k)];
            }
        }
    }
    // Split into integer part and decimals.
    while (fixed.size() < static_cast<std::size_t>(kCountDecimals) + 1) {
        fixed.insert(fixed.begin(), '0');
    }
    std::string integerPart = fixed.substr(0, fixed.size() - kCountDecimals);
    std::string decimals = fixed.substr(fixed.size() - kCountDecimals);
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
    while (!decimals.empty() && decimals.back() == '0') {
        decimals.pop_back();
    }
    const bool roundsToZero = integerPart == "0" && decimals.empty();
    std::string text = (count < 0 && !roundsToZero) ? "-" : "";
    text += integerPart;
    if (!decimals.empty()) {
        text += '.';
        text += decimals;
    }
    return text;
}

} // namespace molverix::chem
