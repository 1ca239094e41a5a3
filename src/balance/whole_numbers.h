// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whole-number coefficients found exactly, for reactions whose coefficients the multiplier
// search 1..kMaxMultiplier cannot make whole (K4[Fe(CN)6] + KMnO4 + H2SO4 = ... needs 188).
//
// The element system is built again from the compounds' counts in whole numbers and reduced
// with exact integer arithmetic; its one-dimensional solution, divided by the greatest common
// divisor, is the set of smallest whole numbers.

#include "balance/linear_solver.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace molverix::balance {

// Largest coefficient written as a whole number: eight digits, the width of a coefficient edit.
constexpr std::int64_t kMaxWholeCoefficient = 99'999'999;

// One free line of the system: its worksheet line (1..16; lines 9..16 are products) and the
// element/count pairs of its compound (element 0 marks a free slot).
struct WholeColumn {
    int line = 0;
    std::array<int, 8> element{};
    std::array<double, 8> count{};
};

// Coefficient per worksheet line (index 0 unused; lines without a column 0).
using WholeCoefficients = std::array<std::int64_t, kSolutionLines + 1>;

// The smallest whole numbers that balance every element exactly, oriented as `solution` (the
// solver's values per line) and then turned so that most non-zero coefficients are positive, as
// the designed texts are. Nothing when a count is not a whole number, when the exact system
// does not have exactly one free variable, or when a number would pass kMaxWholeCoefficient or
// the 64-bit arithmetic. Element numbers outside 1..110 are skipped, as the solver skips them.
std::optional<WholeCoefficients>
smallestWholeNumbers(const std::vector<WholeColumn>& columns,
                     const std::array<double, kSolutionLines + 1>& solution);

} // namespace molverix::balance
