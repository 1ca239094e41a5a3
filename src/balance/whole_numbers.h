// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whole-number coefficients found exactly, for reactions whose coefficients the multiplier
// search 1..kMaxMultiplier cannot make whole (K4[Fe(CN)6] + KMnO4 + H2SO4 = ... needs 188), and
// for reactions of compounds with very large counts (a polymer of 10^9 atoms), whose
// coefficients differ by more than the floating solver and the six decimals can tell apart.
//
//   SolveWholeSystem       the element system built again from the compounds' counts in whole
//                          numbers and reduced exactly: how many free variables it has and, with
//                          one, its smallest whole numbers in decimal
//   smallestWholeNumbers   the same, only the numbers
//   ExactElementBalance    the balance check of whole coefficients on whole counts, exactly
//
// The arithmetic runs in 64-bit integers with 128-bit products while the numbers fit, and starts
// again with integers of unbounded size (Boost.Multiprecision) when they do not, so a reaction
// whose answer fits 64 bits costs what it always has and no reaction is refused for its size.

#include "balance/linear_solver.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molverix::balance {

// One free line of the system: its worksheet line (1..16; lines 9..16 are products) and the
// element/count pairs of its compound (element 0 marks a free slot).
struct WholeColumn {
    int line = 0;
    std::array<int, 8> element{};
    std::array<double, 8> count{};
};

// Coefficient per worksheet line in decimal, every digit written, with a "-" for a negative one:
// "0" for a compound that cannot take part, "" for a line without a column (index 0 unused).
using WholeCoefficients = std::array<std::string, kSolutionLines + 1>;

// The exact answer of the element system.
struct WholeSolution {
    // Free variables of the exact system: 0 when only the zero solution exists, 1 when every
    // solution is a multiple of one (the reaction is unique), 2 or more for several.
    int freeVariables = 0;
    // With one free variable: the smallest whole numbers, oriented as `solution` (the solver's
    // values per line) when that agrees with them, otherwise with the free variable positive,
    // and then turned so that most non-zero coefficients are positive, as the designed texts
    // are. With several: the smallest whole solution in which every free variable (every column
    // without a pivot, in column order) has the same value, oriented the same way. With none
    // every entry is "".
    WholeCoefficients coefficients{};
    // Whether the numbers passed the 64-bit arithmetic and were found with unbounded integers.
    bool unbounded = false;
};

// Reduces the system of `columns` (reagents counted positive, products negative, one row per
// element that occurs) exactly. Nothing when a count is not a whole number (the floating solver
// alone applies then) or when there are fewer than 2 or more than 16 columns. element numbers
// outside 1..110 are skipped, as the solver skips them. Counts may be any whole double.
std::optional<WholeSolution>
SolveWholeSystem(const std::vector<WholeColumn>& columns,
                 const std::array<double, kSolutionLines + 1>& solution);

// The coefficients of `SolveWholeSystem` when the system has exactly one free variable;
// nothing otherwise.
std::optional<WholeCoefficients>
smallestWholeNumbers(const std::vector<WholeColumn>& columns,
                     const std::array<double, kSolutionLines + 1>& solution);

// Whether `text` is a whole number in decimal: an optional "-" or "+" and digits only, of any
// length (blanks around it are the caller's to trim).
bool IsWholeNumberText(std::string_view text);

// One line counted by the balance check: its coefficient text (a whole number, see
// IsWholeNumberText), the element/count pairs of its compound and its side.
struct WholeBalanceLine {
    std::string_view coefficient;
    const std::array<int, 8>* element = nullptr;
    const std::array<double, 8>* count = nullptr;
    bool product = false;
};

// The element balance of `lines` computed exactly: for each element 1..110, whether the net
// amount (reagents minus products of coefficient x count) exceeds `tolerance` of that element in
// magnitude. Nothing when a coefficient text is not a whole number or a count is not whole.
std::optional<std::array<bool, kSolverRows + 1>>
ExactElementBalance(const std::vector<WholeBalanceLine>& lines,
                    const std::array<double, kSolverRows + 1>& tolerance);

} // namespace molverix::balance
