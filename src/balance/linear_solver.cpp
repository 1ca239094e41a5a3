// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/linear_solver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace molverix::balance {

namespace {

// The tolerance is a double held as long double, and widening a double is exact, so comparing
// in double gives the very answers of the comparison in extended precision, only faster.
constexpr double kSolverEpsilonDouble = 1e-11;
static_assert(static_cast<long double>(kSolverEpsilonDouble) == kSolverEpsilon);

// The four zero tests of the solver, each used exactly where its name says.
bool CountsAsNonZero(double x) {
    return std::fabs(x) > kSolverEpsilonDouble;
}
bool AcceptableAsPivot(double x) {
    return std::fabs(x) >= kSolverEpsilonDouble;
}

} // namespace

void LinearSolver::ResetSystem() {
    SolutionValid = false;
    ColumnLine.fill(0);
    // Every row that leaves the system is cleared as it leaves, so the rows beyond RowCount are
    // all zero already: only the rows in use are cleared, after a pass a handful instead of 110.
    const int rowsInUse = std::clamp(RowCount, 0, kSolverRows);
    std::memset(ElementMatrix.data(), 0,
                sizeof(ElementMatrix[0]) * static_cast<std::size_t>(rowsInUse + 1));
    RowCount = kSolverRows;
    ColumnCount = 0;
}

bool LinearSolver::RowIsZero(int row) const {
    // Most rows of a fresh system belong to elements no compound has: every entry is exactly
    // 0.0 (or -0.0), which a look at the bits tells without a comparison per entry.
    // All seventeen entries are looked at, a loop of fixed length; a non-zero entry outside the
    // system (none is left there) would only send the row to the exact test below.
    std::uint64_t bits = 0;
    for (const double entry : ElementMatrix[row]) {
        bits |= std::bit_cast<std::uint64_t>(entry);
    }
    if ((bits << 1) == 0) { // the sign bits shifted out
        return true;
    }
    for (int c = 1; c <= ColumnCount; ++c) {
        if (CountsAsNonZero(entry(row, c))) {
            return false;
        }
    }
    return true;
}

int LinearSolver::CountNonZero(int row, int& column) const {
    int count = 0;
    column = 0;
    for (int c = 1; c <= ColumnCount; ++c) {
        if (CountsAsNonZero(entry(row, c))) {
            ++count;
            column = c;
        }
    }
    return count;
}

void LinearSolver::DeleteRow(int row) {
    for (int r = row; r < RowCount; ++r) {
        ElementMatrix[r] = ElementMatrix[r + 1];
    }
    ElementMatrix[static_cast<std::size_t>(RowCount)].fill(0.0); // rows beyond RowCount stay 0
    --RowCount;
}

void LinearSolver::DeleteRowAndColumn(int row, int column) {
    DeleteRow(row);
    if (column < ColumnCount) {
        for (int r = 1; r <= RowCount; ++r) {
            for (int c = column; c < ColumnCount; ++c) {
                entry(r, c) = entry(r, c + 1);
            }
        }
        for (int c = column; c < ColumnCount; ++c) {
            ColumnLine[c] = ColumnLine[c + 1];
        }
    }
    // The column that fell off the end is no longer part of the system; clear it so that no
    // later step can read a stale copy of the last column.
    for (int r = 1; r <= RowCount; ++r) {
        entry(r, ColumnCount) = 0.0;
    }
    ColumnLine[ColumnCount] = 0;
    --ColumnCount;
}

void LinearSolver::SwapRows(int a, int b) {
    if (a != b) {
        std::swap(ElementMatrix[a], ElementMatrix[b]);
    }
}

void LinearSolver::SwapColumns(int a, int b) {
    if (a == b) {
        return;
    }
    std::swap(ColumnLine[a], ColumnLine[b]);
    for (int r = 1; r <= RowCount; ++r) {
        std::swap(entry(r, a), entry(r, b));
    }
}

int LinearSolver::FindPivotColumn(int row) const {
    for (int c = row; c <= ColumnCount; ++c) {
        if (AcceptableAsPivot(entry(row, c))) {
            return c;
        }
    }
    return 0;
}

bool LinearSolver::PivotByColumn(int row) {
    const int column = FindPivotColumn(row);
    if (column > 0) {
        SwapColumns(row, column);
    }
    return column > 0;
}

void LinearSolver::SubtractRowMultiple(int source, int target, long double factor) {
    for (int c = 1; c <= ColumnCount; ++c) {
        entry(target, c) = static_cast<double>(static_cast<long double>(entry(target, c)) -
                                               factor * static_cast<long double>(entry(source, c)));
    }
}

void LinearSolver::EliminateRow(int pivot, int target, int column) {
    // Exact tests: a row that already has an exact zero there needs no elimination.
    if (entry(target, column) != 0.0 && entry(pivot, column) != 0.0) {
        const long double factor = static_cast<long double>(entry(target, column)) /
                                   static_cast<long double>(entry(pivot, column));
        SubtractRowMultiple(pivot, target, factor);
    }
}

bool LinearSolver::EliminateSingletons() {
    const int rowsBefore = RowCount;
    int r = 1;
    while (r <= RowCount) {
        int column = 0;
        if (CountNonZero(r, column) == 1) {
            // The row says: this variable times a non-zero number is 0. The variable is 0, and
            // its column leaves the system with the row; its line keeps a solution of 0.
            DeleteRowAndColumn(r, column);
        } else {
            ++r;
        }
    }
    return RowCount < rowsBefore;
}

void LinearSolver::DeleteZeroRowsFrom(int first) {
    // Deleting the zero rows one by one would move every later row up once per deletion; the
    // rows that stay end in the same order when each moves once, straight to its place.
    const int before = RowCount;
    int kept = first - 1;
    for (int r = first; r <= RowCount; ++r) {
        if (!RowIsZero(r)) {
            ++kept;
            if (kept != r) {
                ElementMatrix[kept] = ElementMatrix[r];
            }
        }
    }
    RowCount = kept;
    // The rows that left (zero within the tolerance, or moved up) are cleared.
    if (before > kept) {
        std::memset(ElementMatrix[static_cast<std::size_t>(kept + 1)].data(), 0,
                    sizeof(ElementMatrix[0]) * static_cast<std::size_t>(before - kept));
    }
}

void LinearSolver::RemoveZeroRows() {
    DeleteZeroRowsFrom(1);
}

void LinearSolver::RemoveZeroRows(const std::array<bool, kSolverRows + 1>& written) {
    int kept = 0;
    for (int r = 1; r <= RowCount; ++r) {
        const auto row = static_cast<std::size_t>(r);
        if (!written[row]) {
            continue; // all zero since ResetSystem: a zero row, and clear already
        }
        if (RowIsZero(r)) {
            ElementMatrix[row].fill(0.0);
            continue;
        }
        ++kept;
        if (kept != r) {
            ElementMatrix[static_cast<std::size_t>(kept)] = ElementMatrix[row];
            ElementMatrix[row].fill(0.0);
        }
    }
    RowCount = kept;
}

void LinearSolver::ReduceSystem() {
    do {
        int k = 1;
        while (k <= RowCount) {
            // First acceptable row, not the largest. Columns beyond ColumnCount are not part of
            // the system (there are more element rows than columns when a reaction involves more
            // elements than compounds), so a step past the last column finds no pivot.
            int r = 0;
            if (k <= ColumnCount) {
                for (int i = k; i <= RowCount; ++i) {
                    if (AcceptableAsPivot(entry(i, k))) {
                        r = i;
                        break;
                    }
                }
            }
            if (r == 0) {
                if (PivotByColumn(k)) {
                    r = k;
                } else {
                    ++k;
                    continue;
                }
            }
            SwapRows(k, r);
            for (int i = 1; i <= RowCount; ++i) {
                if (i != k) {
                    EliminateRow(k, i, k);
                }
            }
            DeleteZeroRowsFrom(k + 1);
            ++k;
        }
    } while (EliminateSingletons());
}

void LinearSolver::BackSubstitute() {
    if (ColumnCount <= RowCount) {
        return; // only the zero solution
    }
    Solution.fill(0.0);
    for (int c = 1; c <= ColumnCount; ++c) {
        const int line = ColumnLine[c];
        if (c > RowCount) {
            Solution[line] = 1.0; // a free variable
        } else {
            long double sum = 0.0L;
            for (int j = 1; j <= ColumnCount; ++j) {
                if (j != c) {
                    sum -= static_cast<long double>(entry(c, j));
                }
            }
            if (sum != 0.0L && entry(c, c) != 0.0) {
                Solution[line] = static_cast<double>(sum / static_cast<long double>(entry(c, c)));
            } else {
                Solution[line] = 0.0;
            }
        }
        if (line == 0 && Solution[0] == 0.0) {
            return; // the locked terms could only be met with a zero scale
        }
    }
    SolutionValid = true;
    SolutionUnique = RowCount + 1 == ColumnCount;
}

} // namespace molverix::balance
