// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/divide_rules.h"

#include "app/text_helpers.h"

#include <charconv>
#include <cmath>

namespace molverix::dbedit {

namespace {

// Works out which divisors keep a compound's counts readable, judges the typed divisor and carries
// out the division, with the dialog's texts in two languages. openDivide derives two limits from
// the counts, checkDivisor compares the typed number with them, and divideCounts is applied to the
// same counts once the divisor is accepted. The limits belong to the counts they were computed
// from and must be computed anew when those change.
const char* pick(app::Language language, const char* russian, const char* english) {
    return language == app::Language::English ? english : russian;
}

} // namespace

std::optional<DivideProposal> openDivide(double clicked, const Counts& counts) {
    // The negated comparison also turns away a clicked value that is not a number.
    if (!(clicked > 0)) {
        return std::nullopt;
    }
    double largest = 0;
    double smallestPositive = 0;
    for (const double count : counts) {
        if (count > largest) {
            largest = count;
        }
        if (count > 0 && (smallestPositive == 0 || count < smallestPositive)) {
            smallestPositive = count;
        }
    }
    DivideProposal proposal;
    // Counts 2 and 0.5 give the limits 0.02 and 5000. A limit of 0 means that no count is positive
    // and switches its check off.
    proposal.smallDivisorLimit = largest > 0 ? largest / kLargestShownCount : 0;
    proposal.largeDivisorLimit = smallestPositive > 0 ? smallestPositive / kSmallestShownCount : 0;
    proposal.proposedDivisor = app::generalNumberText(clicked);
    return proposal;
}

DivisorCheck checkDivisor(std::string_view text, const DivideProposal& limits, double& divisor) {
    if (!app::TextToReal(text, divisor) || divisor <= 0) {
        return DivisorCheck::Invalid;
    }
    // This order matters when counts span more than a factor of 1,000,000. For 0.0001 and 1000 the
    // limits are 10 and 1, so a divisor of 5 breaks both and is reported as TooSmall.
    if (limits.smallDivisorLimit > 0 && divisor < limits.smallDivisorLimit) {
        return DivisorCheck::TooSmall;
    }
    if (limits.largeDivisorLimit > 0 && divisor > limits.largeDivisorLimit) {
        return DivisorCheck::TooLarge;
    }
    return DivisorCheck::Accept;
}

Counts divideCounts(const Counts& counts, double divisor) {
    Counts divided{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Zero is handled apart so that an empty pair stays 0 for any divisor, even where the
        // division would give not-a-number.
        divided[i] = counts[i] == 0 ? 0.0 : counts[i] / divisor;
    }
    return divided;
}

std::string divideCaption(app::Language language) {
    return pick(language, "Разделить все коэффициенты на", "Divide all coefficients by");
}

std::string invalidDivisorMessage(app::Language language) {
    return pick(language, "Неверное значение делителя", "Invalid value of divider");
}

std::string tooSmallDivisorQuestion(app::Language language) {
    return pick(language,
                "Значение делителя настолько мало, что некоторые коэффициенты могут не "
                "поместиться в своих окошках. Все равно разделить?",
                "Divider significance is too little. Some coefficients will occure too big. "
                "Divide anyway?");
}

std::string tooLargeDivisorQuestion(app::Language language) {
    return pick(language,
                "Значение делителя настолько велико, что некоторые коэффициенты будут выглядеть "
                "нулями. Все равно разделить?",
                "Divider significance is too big. Some coefficients will occure like null. "
                "Divide anyway?");
}

} // namespace molverix::dbedit
