// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The rules of the divide dialog, which divides all eight composition counts of a compound by
// one number.
//
// A typical use: the compound editor is double-clicked on a count of 500 in a compound with
// counts 1 and 500. `openDivide` proposes "500" with the limits 5 (500 / 100) and 10000
// (1 / 0.0001); the user types 2, `checkDivisor` answers TooSmall (the largest count would
// exceed 100 and not fit its editor); on OK the editor stores `divideCounts(counts, 2)`.

#include "app/app_settings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace molverix::dbedit {

constexpr std::size_t kCountSlots = 8;
using Counts = std::array<double, kCountSlots>;

// A count above this after the division no longer fits its editor.
constexpr double kLargestShownCount = 100.0;
// A count below this after the division shows as zero.
constexpr double kSmallestShownCount = 0.0001;

struct DivideProposal {
    double smallDivisorLimit = 0; // largest count / 100, or 0 when no count is positive
    double largeDivisorLimit = 0; // smallest positive count / 0.0001, or 0 when there is none
    std::string proposedDivisor;  // the proposed divisor: the clicked count itself
};

// Opening the dialog on a count editor whose value is `clicked`: nothing when the value is 0,
// negative or not a number (the dialog does not open).
std::optional<DivideProposal> openDivide(double clicked, const Counts& counts);

enum class DivisorCheck {
    Invalid,  // not a number, 0 or negative: refused with invalidDivisorMessage
    TooSmall, // ask tooSmallDivisorQuestion; OK accepts, Cancel refuses
    TooLarge, // ask tooLargeDivisorQuestion; OK accepts, Cancel refuses
    Accept,
};

// The OK button: reads `text` with `TextToReal` into `divisor` and checks it in the dialog's
// order. The too-small question comes first and, confirmed, accepts without the second one.
DivisorCheck checkDivisor(std::string_view text, const DivideProposal& limits, double& divisor);

// The counts divided by `divisor` (> 0); a count of 0 stays 0.
Counts divideCounts(const Counts& counts, double divisor);

// The dialog's texts.
std::string divideCaption(app::Language language);
std::string invalidDivisorMessage(app::Language language);
std::string tooSmallDivisorQuestion(app::Language language);
std::string tooLargeDivisorQuestion(app::Language language);
constexpr int kDivideHelpContext = 71254;

} // namespace molverix::dbedit
