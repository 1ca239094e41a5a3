// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/whole_numbers.h"

#include "lines/worksheet_lines.h"

#include <cmath>
#include <cstdlib>
#include <numeric>

namespace molverix::balance {

namespace {

// Entries are kept below this so that a product of two of them fits in 128 bits with room.
constexpr std::int64_t kEntryLimit = std::int64_t{1} << 62;
// Counts above this are refused: no real compound has them, and they keep products small.
constexpr double kMaxCount = 1e9;

__extension__ typedef __int128 Wide;

bool fits(Wide value) {
    return value > -kEntryLimit && value < kEntryLimit;
}

std::int64_t gcd(std::int64_t a, std::int64_t b) {
    return std::gcd(a < 0 ? -a : a, b < 0 ? -b : b);
}

using Row = std::array<std::int64_t, kSolverColumns>;

// Divides the row by the greatest common divisor of its entries, which keeps the numbers small.
void normalise(Row& row, int columns) {
    std::int64_t divisor = 0;
    for (int c = 0; c < columns; ++c) {
        divisor = gcd(divisor, row[static_cast<std::size_t>(c)]);
    }
    if (divisor > 1) {
        for (int c = 0; c < columns; ++c) {
            row[static_cast<std::size_t>(c)] /= divisor;
        }
    }
}

} // namespace

std::optional<WholeCoefficients>
smallestWholeNumbers(const std::vector<WholeColumn>& columns,
                     const std::array<double, kSolutionLines + 1>& solution) {
    const int n = static_cast<int>(columns.size());
    if (n < 2 || n > kSolverColumns) {
        return std::nullopt;
    }
    // Rows of the elements that occur; reagents count positive, products negative.
    std::array<Row, kSolverRows + 1> byElement{};
    std::array<bool, kSolverRows + 1> occurs{};
    for (int c = 0; c < n; ++c) {
        const WholeColumn& column = columns[static_cast<std::size_t>(c)];
        const bool product = lines::isProductLine(column.line);
        for (std::size_t j = 0; j < column.element.size(); ++j) {
            const int element = column.element[j];
            if (element <= 0 || element > kSolverRows) {
                continue;
            }
            const double count = column.count[j];
            if (count != std::trunc(count) || std::fabs(count) > kMaxCount) {
                return std::nullopt; // not a whole number: the designed texts stand
            }
            const auto amount = static_cast<std::int64_t>(count);
            std::int64_t& entry =
                byElement[static_cast<std::size_t>(element)][static_cast<std::size_t>(c)];
            entry += product ? -amount : amount;
            occurs[static_cast<std::size_t>(element)] = true;
        }
    }
    std::vector<Row> rows;
    for (int e = 1; e <= kSolverRows; ++e) {
        if (occurs[static_cast<std::size_t>(e)]) {
            rows.push_back(byElement[static_cast<std::size_t>(e)]);
        }
    }

    // Gauss-Jordan elimination in whole numbers: row i := row i x pivot - pivot row x entry,
    // then divided by the common divisor of its entries.
    std::array<int, kSolverColumns> pivotColumn{};
    std::array<bool, kSolverColumns> isPivot{};
    int rank = 0;
    for (int c = 0; c < n && rank < static_cast<int>(rows.size()); ++c) {
        const auto column = static_cast<std::size_t>(c);
        std::size_t found = static_cast<std::size_t>(rank);
        while (found < rows.size() && rows[found][column] == 0) {
            ++found;
        }
        if (found == rows.size()) {
            continue;
        }
        std::swap(rows[found], rows[static_cast<std::size_t>(rank)]);
        Row& pivotRow = rows[static_cast<std::size_t>(rank)];
        normalise(pivotRow, n);
        const std::int64_t pivot = pivotRow[column];
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::int64_t factor = rows[i][column];
            if (i == static_cast<std::size_t>(rank) || factor == 0) {
                continue;
            }
            for (int k = 0; k < n; ++k) {
                const auto at = static_cast<std::size_t>(k);
                const Wide value = static_cast<Wide>(rows[i][at]) * pivot -
                                   static_cast<Wide>(pivotRow[at]) * factor;
                if (!fits(value)) {
                    return std::nullopt;
                }
                rows[i][at] = static_cast<std::int64_t>(value);
            }
            normalise(rows[i], n);
        }
        pivotColumn[static_cast<std::size_t>(rank)] = c;
        isPivot[column] = true;
        ++rank;
    }
    if (n - rank != 1) {
        return std::nullopt; // not exactly one free variable
    }
    int free = 0;
    while (isPivot[static_cast<std::size_t>(free)]) {
        ++free;
    }

    // The free variable is the least common multiple of the pivots, so that every pivot
    // variable, -entry x lcm / pivot, is whole.
    std::int64_t lcm = 1;
    for (int k = 0; k < rank; ++k) {
        const std::int64_t pivot =
            std::llabs(rows[static_cast<std::size_t>(k)]
                           [static_cast<std::size_t>(pivotColumn[static_cast<std::size_t>(k)])]);
        const Wide next = static_cast<Wide>(lcm / gcd(lcm, pivot)) * pivot;
        if (!fits(next)) {
            return std::nullopt;
        }
        lcm = static_cast<std::int64_t>(next);
    }
    std::array<std::int64_t, kSolverColumns> x{};
    x[static_cast<std::size_t>(free)] = lcm;
    for (int k = 0; k < rank; ++k) {
        const Row& row = rows[static_cast<std::size_t>(k)];
        const auto column = static_cast<std::size_t>(pivotColumn[static_cast<std::size_t>(k)]);
        const Wide value =
            -static_cast<Wide>(row[static_cast<std::size_t>(free)]) * (lcm / row[column]);
        if (!fits(value)) {
            return std::nullopt;
        }
        x[column] = static_cast<std::int64_t>(value);
    }
    std::int64_t divisor = 0;
    for (int c = 0; c < n; ++c) {
        divisor = gcd(divisor, x[static_cast<std::size_t>(c)]);
    }
    long double agreement = 0;
    for (int c = 0; c < n; ++c) {
        x[static_cast<std::size_t>(c)] /= divisor;
        const int line = columns[static_cast<std::size_t>(c)].line;
        agreement += static_cast<long double>(x[static_cast<std::size_t>(c)]) *
                     solution[static_cast<std::size_t>(line)];
    }
    if (!(agreement != 0)) {
        return std::nullopt; // the solver found another direction: keep its texts
    }
    // Oriented as the solver's values, then the designed sign rule: most non-zero coefficients
    // positive, a tie keeping the orientation.
    int sign = 0;
    for (int c = 0; c < n; ++c) {
        std::int64_t& value = x[static_cast<std::size_t>(c)];
        if (agreement < 0) {
            value = -value;
        }
        sign += value > 0 ? 1 : (value < 0 ? -1 : 0);
    }
    WholeCoefficients result{};
    for (int c = 0; c < n; ++c) {
        const std::int64_t value =
            sign < 0 ? -x[static_cast<std::size_t>(c)] : x[static_cast<std::size_t>(c)];
        if (std::llabs(value) > kMaxWholeCoefficient) {
            return std::nullopt;
        }
        result[static_cast<std::size_t>(columns[static_cast<std::size_t>(c)].line)] = value;
    }
    return result;
}

} // namespace molverix::balance
