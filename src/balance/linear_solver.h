// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Equation balancing, the numeric core: the homogeneous element system of a reaction and its
// solver.
//
//   LinearSolver   one system in fixed storage: rows are elements, columns are the unknown
//                  coefficients of worksheet lines plus, with locked coefficients, one column of
//                  the locked terms
//   Balancer       (balancing.h) fills the system from the worksheet, solves it and writes the
//                  coefficients back
//
// A balancing pass: `resetSystem()`; the caller sets `columnCount`, `columnLine` and the entries
// of `elementMatrix` (row = element number); `removeZeroRows()`; `reduceSystem()`;
// `backSubstitute()`; the caller reads `solutionValid`, `solutionUnique` and `solution`.
//
// The reduction is Gauss-Jordan elimination with the first acceptable pivot (not the largest),
// column exchanges that carry `columnLine` along, and the removal of variables that a row forces
// to zero. Every free variable that remains is set to 1. Arithmetic on the entries is done in
// `long double` (80-bit extended) and each result is stored back as a double, so results match
// the program's historic figures digit for digit. No operation allocates. Rows beyond rowCount
// are kept all zero (a row that leaves the system is cleared), which lets `resetSystem` clear
// only the rows in use; callers write only rows 1..110 between `resetSystem` and the solving.

#include <array>
#include <cstdint>

namespace molverix::balance {

// Rows of the system: element numbers 1..110.
constexpr int kSolverRows = 110;
// Columns of the system: at most one per worksheet line.
constexpr int kSolverColumns = 16;
// Worksheet lines, indexes of `solution` (0 is the locked-terms variable).
constexpr int kSolutionLines = 16;

// The solver's tolerance for entries, compared in extended precision. It is the double nearest
// to 1e-11, so that an entry stored as 1e-11 lies exactly on the tolerance: it is accepted as a
// pivot (|x| >= tolerance) and still counts as zero in a row (|x| <= tolerance).
constexpr long double kSolverEpsilon = static_cast<long double>(1e-11);

class LinearSolver {
public:
    // Index 0 of both dimensions is unused; rows 1..rowCount and columns 1..columnCount hold the
    // system. Right after `resetSystem` row r belongs to element r.
    std::array<std::array<double, kSolverColumns + 1>, kSolverRows + 1> elementMatrix{};
    int rowCount = kSolverRows;
    int columnCount = 0;
    // The worksheet line (1..16) of each column, 0 for the column of locked terms.
    std::array<std::uint8_t, kSolverColumns + 1> columnLine{};
    // Value per worksheet line; index 0 is the locked-terms variable. Lines without a column
    // keep 0.
    std::array<double, kSolutionLines + 1> solution{};
    // The last backSubstitute produced a non-trivial solution.
    bool solutionValid = false;
    // Exactly one free variable remained: every solution is a multiple of `solution`.
    bool solutionUnique = false;

    // Clears the matrix and the column table; rowCount 110, columnCount 0, solutionValid false.
    // Solution and solutionUnique keep their values.
    void resetSystem();
    // Deletes every row whose entries are all within the tolerance; the rows left are those of
    // elements that occur in some column, in ascending element order.
    void removeZeroRows();
    // The same for a system filled right after resetSystem in the rows marked in `written`
    // only: the other rows are known to be zero without reading them. The balancing pass marks
    // the rows of the elements it wrote.
    void removeZeroRows(const std::array<bool, kSolverRows + 1>& written);
    // Gauss-Jordan reduction, repeated until no row forces a variable to zero.
    void reduceSystem();
    // One solution with every free variable 1. Leaves solutionValid false when only the zero
    // solution exists or when the locked-terms variable comes out exactly 0.
    void backSubstitute();

private:
    double& entry(int row, int column) { return elementMatrix[row][column]; }
    double entry(int row, int column) const { return elementMatrix[row][column]; }

    bool rowIsZero(int row) const;
    // Number of entries of the row above the tolerance, and the highest column of one.
    int countNonZero(int row, int& column) const;
    void deleteRow(int row);
    // Deletes every zero row from `first` on; the other rows keep their order.
    void deleteZeroRowsFrom(int first);
    void deleteRowAndColumn(int row, int column);
    void swapRows(int a, int b);
    void swapColumns(int a, int b);
    int findPivotColumn(int row) const;
    bool pivotByColumn(int row);
    void subtractRowMultiple(int source, int target, long double factor);
    void eliminateRow(int pivot, int target, int column);
    bool eliminateSingletons();
};

} // namespace molverix::balance
