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
// A balancing pass: `ResetSystem()`; the caller sets `ColumnCount`, `ColumnLine` and the entries
// of `ElementMatrix` (row = element number); `RemoveZeroRows()`; `ReduceSystem()`;
// `BackSubstitute()`; the caller reads `SolutionValid`, `SolutionUnique` and `Solution`.
//
// The reduction is Gauss-Jordan elimination with the first acceptable pivot (not the largest),
// column exchanges that carry `ColumnLine` along, and the removal of variables that a row forces
// to zero. Every free variable that remains is set to 1. Arithmetic on the entries is done in
// `long double` (80-bit extended) and each result is stored back as a double, so results match
// the program's historic figures digit for digit. No operation allocates. Rows beyond RowCount
// are kept all zero (a row that leaves the system is cleared), which lets `ResetSystem` clear
// only the rows in use; callers write only rows 1..110 between `ResetSystem` and the solving.

#include <array>
#include <cstdint>

namespace molverix::balance {

// Rows of the system: element numbers 1..110.
constexpr int kSolverRows = 110;
// Columns of the system: at most one per worksheet line.
constexpr int kSolverColumns = 16;
// Worksheet lines, indexes of `Solution` (0 is the locked-terms variable).
constexpr int kSolutionLines = 16;

// The solver's tolerance for entries, compared in extended precision. It is the double nearest
// to 1e-11, so that an entry stored as 1e-11 lies exactly on the tolerance: it is accepted as a
// pivot (|x| >= tolerance) and still counts as zero in a row (|x| <= tolerance).
constexpr long double kSolverEpsilon = static_cast<long double>(1e-11);

class LinearSolver {
public:
    // Index 0 of both dimensions is unused; rows 1..RowCount and columns 1..ColumnCount hold the
    // system. Right after `ResetSystem` row r belongs to element r.
    std::array<std::array<double, kSolverColumns + 1>, kSolverRows + 1> ElementMatrix{};
    int RowCount = kSolverRows;
    int ColumnCount = 0;
    // The worksheet line (1..16) of each column, 0 for the column of locked terms.
    std::array<std::uint8_t, kSolverColumns + 1> ColumnLine{};
    // Value per worksheet line; index 0 is the locked-terms variable. Lines without a column
    // keep 0.
    std::array<double, kSolutionLines + 1> Solution{};
    // The last BackSubstitute produced a non-trivial solution.
    bool SolutionValid = false;
    // Exactly one free variable remained: every solution is a multiple of `Solution`.
    bool SolutionUnique = false;

    // Clears the matrix and the column table; RowCount 110, ColumnCount 0, SolutionValid false.
    // Solution and SolutionUnique keep their values.
    void ResetSystem();
    // Deletes every row whose entries are all within the tolerance; the rows left are those of
    // elements that occur in some column, in ascending element order.
    void RemoveZeroRows();
    // The same for a system filled right after ResetSystem in the rows marked in `written`
    // only: the other rows are known to be zero without reading them. The balancing pass marks
    // the rows of the elements it wrote.
    void RemoveZeroRows(const std::array<bool, kSolverRows + 1>& written);
    // Gauss-Jordan reduction, repeated until no row forces a variable to zero.
    void ReduceSystem();
    // One solution with every free variable 1. Leaves SolutionValid false when only the zero
    // solution exists or when the locked-terms variable comes out exactly 0.
    void BackSubstitute();

private:
    double& entry(int row, int column) { return ElementMatrix[row][column]; }
    double entry(int row, int column) const { return ElementMatrix[row][column]; }

    bool RowIsZero(int row) const;
    // Number of entries of the row above the tolerance, and the highest column of one.
    int CountNonZero(int row, int& column) const;
    void DeleteRow(int row);
    // Deletes every zero row from `first` on; the other rows keep their order.
    void DeleteZeroRowsFrom(int first);
    void DeleteRowAndColumn(int row, int column);
    void SwapRows(int a, int b);
    void SwapColumns(int a, int b);
    int FindPivotColumn(int row) const;
    bool PivotByColumn(int row);
    void SubtractRowMultiple(int source, int target, long double factor);
    void EliminateRow(int pivot, int target, int column);
    bool EliminateSingletons();
};

} // namespace molverix::balance
