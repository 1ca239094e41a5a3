// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/linear_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace molverix::balance {
namespace {

// Atomic numbers, used directly as row indices of elementMatrix, so rows stand in the order H, C,
// O.
constexpr int kH = 1;
constexpr int kC = 6;
constexpr int kO = 8;

// One column of the system: the worksheet line it stands for (0: locked terms) and its
// non-zero entries by element.
struct Column {
    int line;
    // Products carry negative amounts, so each element's row must sum to zero. An empty list makes
    // a column of zeros, which no row restricts.
    std::vector<std::pair<int, double>> entries;
};

// One system with its expected outcome. When valid is false, unique and solution are not compared.
struct SolverCase {
    const char* name;
    std::vector<Column> columns;
    bool valid;
    bool unique;
    std::map<int, double> solution; // lines not listed must hold 0
};

// Loads the columns in the given order, after a reset that sets columnCount to 0 and the matrix to
// zeros. Callers must stay within kSolverColumns columns and kSolverRows elements.
void fill(LinearSolver& solver, const std::vector<Column>& columns) {
    solver.resetSystem();
    for (const Column& column : columns) {
        // Incremented before use, because columns count from 1.
        ++solver.columnCount;
        solver.columnLine[solver.columnCount] = static_cast<std::uint8_t>(column.line);
        for (const auto& [element, amount] : column.entries) {
            // Amounts are added, so an element listed twice in one column would sum; this relies
            // on the zeros left by resetSystem.
            solver.elementMatrix[element][solver.columnCount] += amount;
        }
    }
}

// Runs the three steps in their required order on a filled solver. The solution and its two flags
// are meant to be read only after the last one.
void solve(LinearSolver& solver) {
    solver.removeZeroRows();
    solver.reduceSystem();
    solver.backSubstitute();
}

TEST(LinearSolverTest, SolvesTheElementSystems) {
    const SolverCase cases[] = {
        {"water from hydrogen and oxygen",
         {{1, {{kH, 2}}}, {2, {{kO, 2}}}, {9, {{kH, -2}, {kO, -1}}}},
         true,
         true,
         {{1, 1}, {2, 0.5}, {9, 1}}},
        {"methane burning, products negative",
         {{1, {{kC, 1}, {kH, 4}}},
          {2, {{kO, 2}}},
          {9, {{kC, -1}, {kO, -2}}},
          {10, {{kH, -2}, {kO, -1}}}},
         true,
         true,
         {{1, 0.5}, {2, 1}, {9, 0.5}, {10, 1}}},
        {"both variables forced to zero", {{1, {{kH, 2}}}, {9, {{kO, -2}}}}, false, false, {}},
        {"water and peroxide leave two free variables",
         {{1, {{kH, 2}}}, {2, {{kO, 2}}}, {9, {{kH, -2}, {kO, -1}}}, {10, {{kH, -2}, {kO, -2}}}},
         true,
         false,
         {{1, 2}, {2, 1.5}, {9, 1}, {10, 1}}},
        {"no column has an entry: every column free",
         {{3, {}}, {4, {}}, {12, {}}},
         true,
         false,
         {{3, 1}, {4, 1}, {12, 1}}},
        {"a single empty column is unique", {{5, {}}}, true, true, {{5, 1}}},
        {"a forced-zero free column keeps 0 and the reduction restarts",
         {{1, {{kH, 2}}}, {2, {{kO, 2}}}, {9, {{kH, -2}, {kO, -1}}}, {10, {{kC, -1}, {kH, -4}}}},
         true,
         true,
         {{1, 1}, {2, 0.5}, {9, 1}}},
        {"a forced-zero locked column leaves Solution[0] at 0",
         {{1, {{kH, 2}}}, {2, {{kO, 2}}}, {9, {{kH, -2}, {kO, -1}}}, {0, {{kC, 1}}}},
         true,
         true,
         {{1, 1}, {2, 0.5}, {9, 1}}},
        {"an entry of exactly the tolerance is zero for the row test",
         {{1, {{kH, 1e-11}, {kO, 1}}}, {2, {{kH, 1e-11}, {kO, -1}}}},
         true,
         true,
         {{1, 1}, {2, 1}}},
        {"a pivot of exactly the tolerance is taken without a column swap",
         {{1, {{kH, 1e-11}}}, {2, {{kH, 1}}}, {3, {{kH, 1}}}},
         true,
         false,
         {{1, -2e11}, {2, 1}, {3, 1}}},
        {"a row left with one entry by the removal of a later one: only the restarted "
         "reduction removes the locked column, so the solution stays valid",
         {{0, {{kH, 1}}}, {2, {{kO, 1e-11}}}, {3, {{kH, 1}, {kO, 1}}}},
         true,
         true,
         {{2, 1}}},
        {"more elements than columns",
         {{1,
           {{1, 1},
            {2, 1},
            {3, 1},
            {4, 1},
            {5, 1},
            {6, 1},
            {7, 1},
            {8, 1},
            {9, 1},
            {10, 1},
            {11, 1},
            {12, 1},
            {13, 1},
            {14, 1},
            {15, 1},
            {16, 1},
            {17, 1},
            {18, 1}}},
          {9,
           {{1, -1},
            {2, -1},
            {3, -1},
            {4, -1},
            {5, -1},
            {6, -1},
            {7, -1},
            {8, -1},
            {9, -1},
            {10, -1},
            {11, -1},
            {12, -1},
            {13, -1},
            {14, -1},
            {15, -1},
            {16, -1},
            {17, -1},
            {18, -1}}}},
         true,
         true,
         {{1, 1}, {9, 1}}},
    };
    for (const SolverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new solver for each case, since resetSystem keeps the previous solution and old values
        // could otherwise show up on unlisted lines.
        LinearSolver solver;
        fill(solver, c.columns);
        solve(solver);
        // A wrong flag ends the whole test here, because the values below mean nothing without it.
        ASSERT_EQ(solver.solutionValid, c.valid);
        if (!c.valid) {
            // With no more columns than rows, no free variable is left to carry a non-zero value.
            // Hydrogen alone and oxygen alone each force their own column to zero.
            EXPECT_LE(solver.columnCount, solver.rowCount);
            continue;
        }
        EXPECT_EQ(solver.solutionUnique, c.unique);
        // Starts at 0 to include the scale of the locked terms, which must be 0 in each of these
        // cases.
        for (int line = 0; line <= kSolutionLines; ++line) {
            const auto expected = c.solution.find(line);
            const double want = expected == c.solution.end() ? 0.0 : expected->second;
            // The tolerance grows with the expected value: 1e-9 up to a magnitude of 1, but 200
            // for -2e11, where an absolute 1e-9 would be finer than a double can resolve.
            EXPECT_NEAR(solver.solution[line], want, 1e-9 * std::max(1.0, std::fabs(want)))
                << "line " << line;
        }
    }
}

// Entry 0 of the solution scales the locked terms. A scale of 0 would drop the coefficients that
// were fixed, so the system counts as unsolved although its free variables are not zero.
TEST(LinearSolverTest, LockedTermsThatNeedAZeroScaleAreNoSolution) {
    // t + x1 - x2 = 0 with t the pivot: t = -(x1 - x2) = 0 when both free variables are 1.
    LinearSolver solver;
    fill(solver, {{0, {{kH, 1}}}, {1, {{kH, 1}}}, {2, {{kH, -1}}}});
    solve(solver);
    EXPECT_FALSE(solver.solutionValid);
    EXPECT_EQ(solver.solution[0], 0.0);
}

// Solves water first, so that the matrix, the counts and the flags have all been changed before
// the reset is checked.
TEST(LinearSolverTest, ResetClearsTheSystemButKeepsTheLastSolution) {
    LinearSolver solver;
    fill(solver, {{1, {{kH, 2}}}, {2, {{kO, 2}}}, {9, {{kH, -2}, {kO, -1}}}});
    solve(solver);
    ASSERT_TRUE(solver.solutionValid);
    solver.resetSystem();
    EXPECT_FALSE(solver.solutionValid);
    EXPECT_TRUE(solver.solutionUnique);
    // Oxygen's 0.5 from the water system is still readable after the reset.
    EXPECT_EQ(solver.solution[2], 0.5);
    // removeZeroRows had shrunk the count to the rows in use; the reset must restore the full
    // number, or the next fill could write element rows beyond it.
    EXPECT_EQ(solver.rowCount, kSolverRows);
    EXPECT_EQ(solver.columnCount, 0);
    // Every usable cell is checked, since a leftover amount would be added to the next system's
    // entries.
    for (int c = 1; c <= kSolverColumns; ++c) {
        EXPECT_EQ(solver.columnLine[c], 0);
        for (int r = 1; r <= kSolverRows; ++r) {
            ASSERT_EQ(solver.elementMatrix[r][c], 0.0);
        }
    }
}

// Oxygen is entered before hydrogen and carbon comes last, yet rows 1, 6 and 8 must close up to 1,
// 2 and 3 in that order.
TEST(LinearSolverTest, RemoveZeroRowsKeepsElementRowsInAscendingOrder) {
    LinearSolver solver;
    fill(solver, {{1, {{kO, 2}, {kH, 1}}}, {2, {{kC, 3}}}});
    // Only this step runs, so the amounts can be checked before elimination alters them.
    solver.removeZeroRows();
    ASSERT_EQ(solver.rowCount, 3);
    EXPECT_EQ(solver.elementMatrix[1][1], 1); // H
    EXPECT_EQ(solver.elementMatrix[2][2], 3); // C
    EXPECT_EQ(solver.elementMatrix[3][1], 2); // O
}

} // namespace
} // namespace molverix::balance
