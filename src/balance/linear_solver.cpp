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
bool countsAsNonZero(double x) {
    return std::fabs(x) > kSolverEpsilonDouble;
}
bool acceptableAsPivot(double x) {
    return std::fabs(x) >= kSolverEpsilonDouble;
}

} // namespace

void LinearSolver::resetSystem() {
    solutionValid = false;
    columnLine.fill(0);
    // Every row that leaves the system is cleared as it leaves, so the rows beyond rowCount are
    // all zero already: only the rows in use are cleared, after a pass a handful instead of 110.
    const int rowsInUse = std::clamp(rowCount, 0, kSolverRows);
    std::memset(elementMatrix.data(), 0,
                sizeof(elementMatrix[0]) * static_cast<std::size_t>(rowsInUse + 1));
    rowCount = kSolverRows;
    columnCount = 0;
}

bool LinearSolver::rowIsZero(int row) const {
    // Most rows of a fresh system belong to elements no compound has: every entry is exactly
    // 0.0 (or -0.0), which a look at the bits tells without a comparison per entry.
    // All seventeen entries are looked at, a loop of fixed length; a non-zero entry outside the
    // system (none is left there) would only send the row to the exact test below.
    std::uint64_t bits = 0;
    for (const double entry : elementMatrix[row]) {
        bits |= std::bit_cast<std::uint64_t>(entry);
    }
    if ((bits << 1) == 0) { // the sign bits shifted out
        return true;
    }
    for (int c = 1; c <= columnCount; ++c) {
        if (countsAsNonZero(entry(row, c))) {
            return false;
        }
    }
    return true;
}

int LinearSolver::countNonZero(int row, int& column) const {
    int count = 0;
    column = 0;
    for (int c = 1; c <= columnCount; ++c) {
        if (countsAsNonZero(entry(row, c))) {
            ++count;
            column = c;
        }
    }
    return count;
}

void LinearSolver::deleteRow(int row) {
    for (int r = row; r < rowCount; ++r) {
        elementMatrix[r] = elementMatrix[r + 1];
    }
    elementMatrix[static_cast<std::size_t>(rowCount)].fill(0.0); // rows beyond rowCount stay 0
    --rowCount;
}

void LinearSolver::deleteRowAndColumn(int row, int column) {
    deleteRow(row);
    if (column < columnCount) {
        for (int r = 1; r <= rowCount; ++r) {
            for (int c = column; c < columnCount; ++c) {
                entry(r, c) = entry(r, c + 1);
            }
        }
        for (int c = column; c < columnCount; ++c) {
            columnLine[c] = columnLine[c + 1];
        }
    }
    // The column that fell off the end is no longer part of the system; clear it so that no
    // later step can read a stale copy of the last column.
    for (int r = 1; r <= rowCount; ++r) {
        entry(r, columnCount) = 0.0;
    }
    columnLine[columnCount] = 0;
    --columnCount;
}

void LinearSolver::swapRows(int a, int b) {
    if (a != b) {
        std::swap(elementMatrix[a], elementMatrix[b]);
    }
}

void LinearSolver::swapColumns(int a, int b) {
    if (a == b) {
        return;
    }
    std::swap(columnLine[a], columnLine[b]);
    for (int r = 1; r <= rowCount; ++r) {
        std::swap(entry(r, a), entry(r, b));
    }
}

int LinearSolver::findPivotColumn(int row) const {
    for (int c = row; c <= columnCount; ++c) {
        if (acceptableAsPivot(entry(row, c))) {
            return c;
        }
    }
    return 0;
}

bool LinearSolver::pivotByColumn(int row) {
    const int column = findPivotColumn(row);
    if (column > 0) {
        swapColumns(row, column);
    }
    return column > 0;
}

void LinearSolver::subtractRowMultiple(int source, int target, long double factor) {
    for (int c = 1; c <= columnCount; ++c) {
        entry(target, c) = static_cast<double>(static_cast<long double>(entry(target, c)) -
                                               factor * static_cast<long double>(entry(source, c)));
    }
}

void LinearSolver::eliminateRow(int pivot, int target, int column) {
    // Exact tests: a row that already has an exact zero there needs no elimination.
    if (entry(target, column) != 0.0 && entry(pivot, column) != 0.0) {
        const long double factor = static_cast<long double>(entry(target, column)) /
                                   static_cast<long double>(entry(pivot, column));
        subtractRowMultiple(pivot, target, factor);
    }
}

bool LinearSolver::eliminateSingletons() {
    const int rowsBefore = rowCount;
    int r = 1;
    while (r <= rowCount) {
        int column = 0;
        if (countNonZero(r, column) == 1) {
            // The row says: this variable times a non-zero number is 0. The variable is 0, and
            // its column leaves the system with the row; its line keeps a solution of 0.
            deleteRowAndColumn(r, column);
        } else {
            ++r;
        }
    }
    return rowCount < rowsBefore;
}

void LinearSolver::deleteZeroRowsFrom(int first) {
    // Deleting the zero rows one by one would move every later row up once per deletion; the
    // rows that stay end in the same order when each moves once, straight to its place.
    const int before = rowCount;
    int kept = first - 1;
    for (int r = first; r <= rowCount; ++r) {
        if (!rowIsZero(r)) {
            ++kept;
            if (kept != r) {
                elementMatrix[kept] = elementMatrix[r];
            }
        }
    }
    rowCount = kept;
    // The rows that left (zero within the tolerance, or moved up) are cleared.
    if (before > kept) {
        std::memset(elementMatrix[static_cast<std::size_t>(kept + 1)].data(), 0,
                    sizeof(elementMatrix[0]) * static_cast<std::size_t>(before - kept));
    }
}

void LinearSolver::removeZeroRows() {
    deleteZeroRowsFrom(1);
}

void LinearSolver::removeZeroRows(const std::array<bool, kSolverRows + 1>& written) {
    int kept = 0;
    for (int r = 1; r <= rowCount; ++r) {
        const auto row = static_cast<std::size_t>(r);
        if (!written[row]) {
            continue; // all zero since resetSystem: a zero row, and clear already
        }
        if (rowIsZero(r)) {
            elementMatrix[row].fill(0.0);
            continue;
        }
        ++kept;
        if (kept != r) {
            elementMatrix[static_cast<std::size_t>(kept)] = elementMatrix[row];
            elementMatrix[row].fill(0.0);
        }
    }
    rowCount = kept;
}

void LinearSolver::reduceSystem() {
    do {
        int k = 1;
        while (k <= rowCount) {
            // First acceptable row, not the largest. Columns beyond columnCount are not part of
            // the system (there are more element rows than columns when a reaction involves more
            // elements than compounds), so a step past the last column finds no pivot.
            int r = 0;
            if (k <= columnCount) {
                for (int i = k; i <= rowCount; ++i) {
                    if (acceptableAsPivot(entry(i, k))) {
                        r = i;
                        break;
                    }
                }
            }
            if (r == 0) {
                if (pivotByColumn(k)) {
                    r = k;
                } else {
                    ++k;
                    continue;
                }
            }
            swapRows(k, r);
            for (int i = 1; i <= rowCount; ++i) {
                if (i != k) {
                    eliminateRow(k, i, k);
                }
            }
            deleteZeroRowsFrom(k + 1);
            ++k;
        }
    } while (eliminateSingletons());
}

void LinearSolver::backSubstitute() {
    if (columnCount <= rowCount) {
        return; // only the zero solution
    }
    solution.fill(0.0);
    for (int c = 1; c <= columnCount; ++c) {
        const int line = columnLine[c];
        if (c > rowCount) {
            solution[line] = 1.0; // a free variable
        } else {
            long double sum = 0.0L;
            for (int j = 1; j <= columnCount; ++j) {
                if (j != c) {
                    sum -= static_cast<long double>(entry(c, j));
                }
            }
            if (sum != 0.0L && entry(c, c) != 0.0) {
                solution[line] = static_cast<double>(sum / static_cast<long double>(entry(c, c)));
            } else {
                solution[line] = 0.0;
            }
        }
        if (line == 0 && solution[0] == 0.0) {
            return; // the locked terms could only be met with a zero scale
        }
    }
    solutionValid = true;
    solutionUnique = rowCount + 1 == columnCount;
}

} // namespace molverix::balance
