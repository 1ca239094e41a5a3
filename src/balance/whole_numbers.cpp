// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/whole_numbers.h"

#include "lines/worksheet_lines.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace molverix::balance {

namespace {

using BigWhole = boost::multiprecision::cpp_int;

__extension__ typedef __int128 Wide;

// Whole numbers in 64 bits, the fast path: every entry is kept below 2^62 so that a product of
// two of them fits in 128 bits with room, and every step says when a result would not fit.
struct NarrowArithmetic {
    using Int = std::int64_t;
    static constexpr Int kLimit = std::int64_t{1} << 62;

    static bool fits(Wide value) { return value > -kLimit && value < kLimit; }
    // A whole count as an entry.
    static bool fromCount(double count, Int& out) {
        if (!(std::fabs(count) < static_cast<double>(kLimit))) {
            return false;
        }
        out = static_cast<Int>(count);
        return true;
    }
    static bool add(Int& entry, Int amount) {
        const Wide sum = static_cast<Wide>(entry) + amount;
        entry = static_cast<Int>(sum);
        return fits(sum);
    }
    // out := a x p - b x f
    static bool combine(Int& out, Int a, Int p, Int b, Int f) {
        const Wide value = static_cast<Wide>(a) * p - static_cast<Wide>(b) * f;
        out = static_cast<Int>(value);
        return fits(value);
    }
    static bool multiply(Int& out, Int a, Int b) {
        const Wide value = static_cast<Wide>(a) * b;
        out = static_cast<Int>(value);
        return fits(value);
    }
    static Int gcd(Int a, Int b) { return std::gcd(a < 0 ? -a : a, b < 0 ? -b : b); }
    static Int magnitude(Int a) { return a < 0 ? -a : a; }
    static int sign(Int a) { return a > 0 ? 1 : (a < 0 ? -1 : 0); }
    static unsigned bits(Int a) {
        return a == 0 ? 0
                      : 64 - static_cast<unsigned>(
                                 __builtin_clzll(static_cast<unsigned long long>(magnitude(a))));
    }
    static long double scaled(Int a, unsigned drop) {
        return std::ldexp(static_cast<long double>(a), -static_cast<int>(drop));
    }
    static std::string text(Int a) { return std::to_string(a); }
};

// Whole numbers of any size: nothing overflows, so every step succeeds.
struct UnboundedArithmetic {
    using Int = BigWhole;

    static bool fromCount(double count, Int& out) {
        out = Int(count); // exact: the count is a whole double
        return true;
    }
    static bool add(Int& entry, const Int& amount) {
        entry += amount;
        return true;
    }
    static bool combine(Int& out, const Int& a, const Int& p, const Int& b, const Int& f) {
        out = a * p - b * f;
        return true;
    }
    static bool multiply(Int& out, const Int& a, const Int& b) {
        out = a * b;
        return true;
    }
    static Int gcd(const Int& a, const Int& b) { return boost::multiprecision::gcd(a, b); }
    static Int magnitude(const Int& a) { return boost::multiprecision::abs(a); }
    static int sign(const Int& a) { return a.sign(); }
    static unsigned bits(const Int& a) {
        return a.is_zero() ? 0
                           : static_cast<unsigned>(boost::multiprecision::msb(magnitude(a))) + 1;
    }
    static long double scaled(const Int& a, unsigned drop) {
        const Int shifted = a.sign() < 0 ? -(magnitude(a) >> drop) : (a >> drop);
        return shifted.convert_to<long double>();
    }
    static std::string text(const Int& a) { return a.str(); }
};

// The integer system in fixed storage: one row per element that occurs.
template <typename Arithmetic> struct WholeSystem {
    using Int = typename Arithmetic::Int;
    using Row = std::array<Int, kSolverColumns>;
    std::vector<Row> rows;
    int columns = 0;
};

// Divides the row by the greatest common divisor of its entries, which keeps the numbers small.
template <typename Arithmetic>
void normalise(typename WholeSystem<Arithmetic>::Row& row, int columns) {
    typename Arithmetic::Int divisor = 0;
    for (int c = 0; c < columns; ++c) {
        divisor = Arithmetic::gcd(divisor, row[static_cast<std::size_t>(c)]);
    }
    if (divisor > 1) {
        for (int c = 0; c < columns; ++c) {
            row[static_cast<std::size_t>(c)] /= divisor;
        }
    }
}

// The rows of the elements that occur; reagents count positive, products negative. Counts are
// known to be whole. False when an entry does not fit the arithmetic.
template <typename Arithmetic>
bool BuildSystem(const std::vector<WholeColumn>& columns, WholeSystem<Arithmetic>& system) {
    using Int = typename Arithmetic::Int;
    const int n = static_cast<int>(columns.size());
    system.columns = n;
    // One row per element that occurs, in ascending element order as the solver's rows.
    std::array<bool, kSolverRows + 1> occurs{};
    for (const WholeColumn& column : columns) {
        for (const int element : column.element) {
            if (element > 0 && element <= kSolverRows) {
                occurs[static_cast<std::size_t>(element)] = true;
            }
        }
    }
    std::array<std::size_t, kSolverRows + 1> rowOf{};
    std::size_t rows = 0;
    for (std::size_t e = 1; e < occurs.size(); ++e) {
        if (occurs[e]) {
            rowOf[e] = rows++;
        }
    }
    system.rows.assign(rows, typename WholeSystem<Arithmetic>::Row{});
    for (int c = 0; c < n; ++c) {
        const WholeColumn& column = columns[static_cast<std::size_t>(c)];
        const bool product = lines::isProductLine(column.line);
        for (std::size_t j = 0; j < column.element.size(); ++j) {
            const int element = column.element[j];
            if (element <= 0 || element > kSolverRows) {
                continue;
            }
            Int amount;
            if (!Arithmetic::fromCount(column.count[j], amount)) {
                return false;
            }
            if (product) {
                amount = -amount;
            }
            // Repeated elements of one compound add up.
            Int& entry =
                system.rows[rowOf[static_cast<std::size_t>(element)]][static_cast<std::size_t>(c)];
            if (!Arithmetic::add(entry, amount)) {
                return false;
            }
        }
    }
    return true;
}

// Gauss-Jordan elimination in whole numbers (row i := row i x pivot - pivot row x entry, then
// divided by the common divisor of its entries) and, with free variables, its smallest whole
// solution with all free variables equal. Nothing when a number does not fit the arithmetic.
template <typename Arithmetic>
std::optional<WholeSolution> solve(const std::vector<WholeColumn>& columns,
                                   const std::array<double, kSolutionLines + 1>& solution) {
    using Int = typename Arithmetic::Int;
    WholeSystem<Arithmetic> system;
    if (!BuildSystem(columns, system)) {
        return std::nullopt;
    }
    auto& rows = system.rows;
    const int n = system.columns;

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
        auto& pivotRow = rows[static_cast<std::size_t>(rank)];
        normalise<Arithmetic>(pivotRow, n);
        const Int pivot = pivotRow[column];
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i == static_cast<std::size_t>(rank) || rows[i][column] == 0) {
                continue;
            }
            const Int factor = rows[i][column];
            for (int k = 0; k < n; ++k) {
                const auto at = static_cast<std::size_t>(k);
                if (!Arithmetic::combine(rows[i][at], rows[i][at], pivot, pivotRow[at], factor)) {
                    return std::nullopt;
                }
            }
            normalise<Arithmetic>(rows[i], n);
        }
        pivotColumn[static_cast<std::size_t>(rank)] = c;
        isPivot[column] = true;
        ++rank;
    }
    WholeSolution result;
    result.freeVariables = n - rank;
    if (result.freeVariables < 1) {
        return result;
    }

    // Every free variable is the least common multiple of the pivots, so that every pivot
    // variable, -(sum of its row's free entries) x lcm / pivot, is whole. With one free variable
    // this is the one direction of the solutions; with several it is the solution in which all
    // free variables are equal.
    Int lcm = 1;
    for (int k = 0; k < rank; ++k) {
        const Int pivot = Arithmetic::magnitude(rows[static_cast<std::size_t>(
            k)][static_cast<std::size_t>(pivotColumn[static_cast<std::size_t>(k)])]);
        if (!Arithmetic::multiply(lcm, lcm / Arithmetic::gcd(lcm, pivot), pivot)) {
            return std::nullopt;
        }
    }
    std::array<Int, kSolverColumns> x{};
    for (int c = 0; c < n; ++c) {
        if (!isPivot[static_cast<std::size_t>(c)]) {
            x[static_cast<std::size_t>(c)] = lcm;
        }
    }
    for (int k = 0; k < rank; ++k) {
        const auto& row = rows[static_cast<std::size_t>(k)];
        const auto column = static_cast<std::size_t>(pivotColumn[static_cast<std::size_t>(k)]);
        Int freeSum = 0;
        for (int c = 0; c < n; ++c) {
            if (!isPivot[static_cast<std::size_t>(c)] &&
                !Arithmetic::add(freeSum, row[static_cast<std::size_t>(c)])) {
                return std::nullopt;
            }
        }
        if (!Arithmetic::multiply(x[column], -freeSum, lcm / row[column])) {
            return std::nullopt;
        }
    }
    Int divisor = 0;
    unsigned widest = 0;
    for (int c = 0; c < n; ++c) {
        divisor = Arithmetic::gcd(divisor, x[static_cast<std::size_t>(c)]);
    }
    for (int c = 0; c < n; ++c) {
        x[static_cast<std::size_t>(c)] /= divisor;
        widest = std::max(widest, Arithmetic::bits(x[static_cast<std::size_t>(c)]));
    }

    // Oriented as the solver's values where they agree in direction: the values are scaled
    // down to some 60 bits first, which keeps the sign of the sum and every product finite.
    const unsigned drop = widest > 60 ? widest - 60 : 0;
    long double agreement = 0;
    for (int c = 0; c < n; ++c) {
        const int line = columns[static_cast<std::size_t>(c)].line;
        agreement += Arithmetic::scaled(x[static_cast<std::size_t>(c)], drop) *
                     solution[static_cast<std::size_t>(line)];
    }
    // Then the designed sign rule: most non-zero coefficients positive, a tie keeping the
    // orientation.
    int sign = 0;
    for (int c = 0; c < n; ++c) {
        Int& value = x[static_cast<std::size_t>(c)];
        if (agreement < 0) {
            value = -value;
        }
        sign += Arithmetic::sign(value);
    }
    for (int c = 0; c < n; ++c) {
        Int& value = x[static_cast<std::size_t>(c)];
        if (sign < 0) {
            value = -value;
        }
        result.coefficients[static_cast<std::size_t>(columns[static_cast<std::size_t>(c)].line)] =
            Arithmetic::text(value);
    }
    return result;
}

bool IsWholeCount(double count) {
    return std::isfinite(count) && count == std::trunc(count);
}

} // namespace

std::optional<WholeSolution>
SolveWholeSystem(const std::vector<WholeColumn>& columns,
                 const std::array<double, kSolutionLines + 1>& solution) {
    const int n = static_cast<int>(columns.size());
    if (n < 2 || n > kSolverColumns) {
        return std::nullopt;
    }
    for (const WholeColumn& column : columns) {
        for (std::size_t j = 0; j < column.element.size(); ++j) {
            const int element = column.element[j];
            if (element > 0 && element <= kSolverRows && !IsWholeCount(column.count[j])) {
                return std::nullopt; // not a whole number: the floating solver's texts stand
            }
        }
    }
    if (auto narrow = solve<NarrowArithmetic>(columns, solution)) {
        return narrow;
    }
    std::optional<WholeSolution> unbounded = solve<UnboundedArithmetic>(columns, solution);
    if (unbounded) {
        unbounded->unbounded = true;
    }
    return unbounded;
}

std::optional<WholeCoefficients>
smallestWholeNumbers(const std::vector<WholeColumn>& columns,
                     const std::array<double, kSolutionLines + 1>& solution) {
    std::optional<WholeSolution> solved = SolveWholeSystem(columns, solution);
    if (!solved || solved->freeVariables != 1) {
        return std::nullopt;
    }
    return solved->coefficients;
}

bool IsWholeNumberText(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::array<bool, kSolverRows + 1>>
ExactElementBalance(const std::vector<WholeBalanceLine>& lines,
                    const std::array<double, kSolverRows + 1>& tolerance) {
    std::array<BigWhole, kSolverRows + 1> net{};
    for (const WholeBalanceLine& line : lines) {
        if (!IsWholeNumberText(line.coefficient) || line.element == nullptr ||
            line.count == nullptr) {
            return std::nullopt;
        }
        std::string_view digits = line.coefficient;
        const bool negative = digits.front() == '-';
        if (digits.front() == '-' || digits.front() == '+') {
            digits.remove_prefix(1);
        }
        BigWhole coefficient{std::string(digits)};
        if (negative != line.product) {
            coefficient = -coefficient;
        }
        for (std::size_t j = 0; j < line.element->size(); ++j) {
            const int element = (*line.element)[j];
            if (element <= 0 || element > kSolverRows) {
                continue;
            }
            const double count = (*line.count)[j];
            if (!IsWholeCount(count)) {
                return std::nullopt;
            }
            net[static_cast<std::size_t>(element)] += coefficient * BigWhole(count);
        }
    }
    // A whole net amount n exceeds a tolerance t exactly when |n| > floor(t).
    std::array<bool, kSolverRows + 1> unbalanced{};
    for (int element = 1; element <= kSolverRows; ++element) {
        const auto e = static_cast<std::size_t>(element);
        const double limit = tolerance[e];
        unbalanced[e] = limit < 0 || (limit >= 0 && boost::multiprecision::abs(net[e]) >
                                                        BigWhole(std::floor(limit)));
    }
    return unbalanced;
}

} // namespace molverix::balance
