// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/divide_rules.h"

#include "app/text_helpers.h"

#include <charconv>
#include <cmath>

namespace molverix::balance {

namespace {

// Supports dividing every coefficient by one number: it derives the starting proposal, judges the
// divisor typed, does the division and supplies the Russian or English texts. OpenDivide turns the
// current counts into two divisor limits, and CheckDivisor later holds the entered text against
// them. A limit of 0 means there is none, a convention both functions share. Nothing here keeps
// state, so the caller carries the proposal from one step to the next.
const char* Pick(app::Language language, const char* russian, const char* english) {
    return language == app::Language::English ? english : russian;
}

} // namespace

std::optional<DivideProposal> OpenDivide(double clicked, const Counts& counts) {
    // Written as a negated test so that NaN is turned away along with zero and negative values.
    if (!(clicked > 0)) {
        return std::nullopt;
    }
    double largest = 0;
    double smallestPositive = 0;
    for (const double count : counts) {
        if (count > largest) {
            largest = count;
        }
        // Zero doubles as "none found yet": counts 3, 0, 2 give 3, then skip the 0, then settle on
        // 2.
        if (count > 0 && (smallestPositive == 0 || count < smallestPositive)) {
            smallestPositive = count;
        }
    }
    DivideProposal proposal;
    // Dividing the largest count by anything below this limit gives a result above
    // kLargestShownCount.
    proposal.SmallDivisorLimit = largest > 0 ? largest / kLargestShownCount : 0;
    proposal.LargeDivisorLimit = smallestPositive > 0 ? smallestPositive / kSmallestShownCount : 0;
    proposal.Edit1 = GeneralNumberText(clicked);
    return proposal;
}

std::string GeneralNumberText(double value) {
    if (!std::isfinite(value)) {
        return value != value ? "NAN" : (value > 0 ? "INF" : "-INF");
    }
    // Ample for a sign, 15 digits, a point and an exponent, so the conversion cannot run out of
    // room.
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
    // Stops before the last digit, so an exponent is never left empty.
    while (start + 1 < exponent.size() && exponent[start] == '0') {
        ++start;
    }
    text += exponent.substr(start);
    return text;
}

DivisorCheck CheckDivisor(std::string_view text, const DivideProposal& limits, double& divisor) {
    if (!app::TextToReal(text, divisor) || divisor <= 0) {
        return DivisorCheck::Invalid;
    }
    // Here divisor already holds the parsed number, so the caller can still use it after a
    // TooSmall or TooLarge answer. If both limits are broken, TooSmall wins.
    if (limits.SmallDivisorLimit > 0 && divisor < limits.SmallDivisorLimit) {
        return DivisorCheck::TooSmall;
    }
    if (limits.LargeDivisorLimit > 0 && divisor > limits.LargeDivisorLimit) {
        return DivisorCheck::TooLarge;
    }
    return DivisorCheck::Accept;
}

Counts DivideCounts(const Counts& counts, double divisor) {
    Counts divided{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // The zero case also turns a count of -0.0 into plain 0.0.
        divided[i] = counts[i] == 0 ? 0.0 : counts[i] / divisor;
    }
    return divided;
}

std::string DivideCaption(app::Language language) {
    return Pick(language, "Разделить все коэффициенты на", "Divide all coefficients by");
}

std::string InvalidDivisorMessage(app::Language language) {
    return Pick(language, "Неверное значение делителя", "Invalid value of divider");
}

std::string TooSmallDivisorQuestion(app::Language language) {
    return Pick(language,
                "Значение делителя настолько мало, что некоторые коэффициенты могут не "
                "поместиться в своих окошках. Все равно разделить?",
                "Divider significance is too little. Some coefficients will occure too big. "
                "Divide anyway?");
}

std::string TooLargeDivisorQuestion(app::Language language) {
    return Pick(language,
                "Значение делителя настолько велико, что некоторые коэффициенты будут выглядеть "
                "нулями. Все равно разделить?",
                "Divider significance is too big. Some coefficients will occure like null. "
                "Divide anyway?");
}

// Locking needs an unlocked line that holds a number; unlocking depends on the lock alone.
// Unlocked without a number, both come out false.
LockMenu PopupMenu1Popup(bool locked, bool holdsNumber) {
    return {!locked && holdsNumber, locked};
}

std::string LockCommandText(app::Language language) {
    return Pick(language, "Заблокировать", "Fix");
}

std::string UnlockCommandText(app::Language language) {
    return Pick(language, "Разблокировать", "Free");
}

} // namespace molverix::balance
