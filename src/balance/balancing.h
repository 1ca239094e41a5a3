// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Coefficient balancing: the worksheet turned into the element system of the linear solver,
// solved, and the coefficients of the free lines written back.
//
//   Balancer          one pass (`solve`), the writing of the coefficients
//                     (`writeSolution`), the verdict label (`updateSolutionLabel`) and what the
//                     reasons dialog shows when there is no solution (`reasons`)
//   coefficientText   a computed coefficient as the coefficient edit shows it
//
// The system: one column per free line whose compound is known, reagents counted positive and
// products negative, one row per element; with locked lines one more column that carries
// coefficient x count of every locked line. A solution is normalised so that the locked column
// has the value 1, so the free coefficients are those the locked ones imply. Without locks the
// values are scaled by the multiplier 1..19 that makes the most of them whole numbers.

#include "app/app_settings.h"
#include "balance/linear_solver.h"
#include "balance/whole_numbers.h"
#include "lines/compound_catalog.h"
#include "lines/worksheet_lines.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace molverix::balance {

// Tolerances of the coefficient texts: a value this close to a whole number counts as whole
// when the multiplier is chosen, and a value below kZeroCoefficient is shown as empty.
constexpr long double kWholeNumberTolerance = 1e-6L;
constexpr long double kZeroCoefficient = 5e-7L;
// Largest multiplier tried to make the coefficients whole.
constexpr int kMaxMultiplier = 19;

enum class SolutionVerdict {
    Unique,  // one free variable: every solution is a multiple of the one shown
    Several, // two or more free variables: the one shown has every free variable 1
    None,    // no non-trivial solution, or the locks contradict the element balance
};

// The verdict label LabelSingle: empty (colour unchanged) when automatic coefficients are off;
// "Решение единственно" / "One Solution", "Решение НЕ единственно" / "Several solutions" in the
// window-text colour; "Решение отсутствует" / "No solution" in the alert colour.
lines::LabelText solutionLabel(bool autoCoefficients, SolutionVerdict verdict,
                               app::Language language);
// The same, followed when `coefficientsSpan` (and a solution is shown) by "; " and "разброс
// коэффициентов шире полей" / "coefficients span more than the fields show": some coefficient
// is so much smaller than the others that the six decimals of the edits show it as nothing, and
// it is written in exponent notation instead (NonZeroCoefficientText).
lines::LabelText solutionLabel(bool autoCoefficients, SolutionVerdict verdict,
                               app::Language language, bool coefficientsSpan);
// Whether `text` is the no-solution text of either language.
bool isNoSolutionText(const std::string& text);

// A coefficient as written into a coefficient edit: fixed notation with six decimals, then up
// to six trailing zeros and a trailing point removed: 2 -> "2", 0.5 -> "0.5", 10 -> "10",
// 1/3 -> "0.333333", -1.25 -> "-1.25". Values within kZeroCoefficient of 0 and values that are
// not finite give ""; so does a value of more than 500 digits, which no pass produces.
std::string coefficientText(long double value);
// Whether a coefficient text shows no value: empty, or no digit but zeros ("0", "-0").
bool CoefficientTextShowsZero(const std::string& text);
// A coefficient as written into a coefficient edit, never blank unless it is 0: coefficientText
// when that shows a digit other than 0; otherwise (a value below 5e-7 in magnitude, or within
// rounding of it) six significant digits in exponent notation, without trailing zeros and with
// the exponent's own digits only: 1/15000000 -> "6.66667e-8", -2.5e-9 -> "-2.5e-9". The text
// reads back through TextToReal. "" for 0 and for values that are not finite.
std::string NonZeroCoefficientText(long double value);

// What the reasons dialog (no solution) shows: the elements found on one side only, each list
// in ascending element number, and which of its four explanation labels are visible.
struct SolutionReasons {
    std::vector<std::string> reagentsOnly; // the elements only the reagents have
    std::vector<std::string> productsOnly; // the elements only the products have
    bool showReagentsOnly = false;         // the reagents-only heading and list
    bool showProductsOnly = false;         // the products-only heading and list
    bool proportionsImpossible = false;    // the compounds cannot keep the proportions
    bool locksImpossible = false;          // the locks cannot be kept
};

// Joins element symbols with ", " ('Fe, S').
std::string joinSymbols(const std::vector<std::string>& symbols);

// The explanation labels of the reasons dialog, in the order they stand there.
enum class ReasonLabel { ReagentsOnly, ProductsOnly, Proportions, Locks };
// Their texts: "Следующие элементы есть в исходных, но отсутствуют в продуктах:" / "Following
// elements are in reagents and absent in reactants:" (ReagentsOnly), the products-only heading
// (ProductsOnly), the text about the set of compounds (Proportions) and about the locks (Locks).
const char* solutionReasonText(ReasonLabel label, app::Language language);
// The dialog as lines of text, for a display without the dialog: each visible heading followed
// by a blank and its symbols ('... absent in reactants: H'), then the visible explanation.
std::vector<std::string> solutionReasonLines(const SolutionReasons& reasons,
                                             app::Language language);

// How the last call of `Balancer::solve` ended.
enum class PassEnd {
    Current,    // the shown solution was current: nothing was done
    EndedEarly, // fewer than two columns: only the label was set, no coefficient was written
    Completed,  // the coefficients were written: the mass calculation comes next
};

class Balancer {
public:
    // The balancing pass. Returns at once (false) while the shown solution is current. Otherwise
    // builds and solves the system with `Updating` set and the wait cursor shown. With fewer than
    // two columns it only sets the label and returns false, touching no coefficient; the caller
    // must then refresh the balance verdict, since the lines changed without a new solution
    // (`lastPassEnd` tells this case from the first). Else it writes the coefficients of the
    // free lines, sets the label and returns true: the caller must then run the mass
    // calculation, which is the next step of every completed pass.
    // `typedLine` (0 for none) is the line whose coefficient the user has just typed: it takes
    // part as its lock says, but its text stays as typed even when it holds no number and is
    // balanced as free, so that the pass never writes into an edit the user is typing in.
    bool solve(lines::WorksheetLines& lines, const lines::CompoundCatalog& catalog,
               app::Language language, int typedLine = 0);
    // Writes the coefficients of the free lines from the last solution; nothing when it is not
    // valid. Locked lines keep the text the user typed; lines whose compound is unknown or
    // whose value is 0 get "". A line written here is free: a lock colour it had without a
    // number (`lines::isFixed`) is cleared, so that the value written never becomes a lock the
    // user did not set.
    void writeSolution(lines::WorksheetLines& lines, const lines::CompoundCatalog& catalog);
    // Sets LabelSingle from the last pass (`solutionLabel`).
    void updateSolutionLabel(lines::WorksheetLines& lines, app::Language language) const;

    // Whole numbers for large reactions (off by default). Without locks and with whole counts
    // the system is also reduced exactly (`SolveWholeSystem`), and the exact result decides the
    // verdict and the numbers: a unique solution is written as the smallest whole numbers,
    // every digit however many; several as the smallest whole solution with all free variables
    // equal; none leaves no solution. With locks, with counts that are not whole, and whenever
    // this is off, the texts are the designed ones of the floating solver and the multiplier
    // search.
    void setWholeNumbers(bool on) { m_wholeNumbers = on; }
    bool wholeNumbers() const { return m_wholeNumbers; }
    // Whether the last coefficients written include one that the designed six decimals would
    // have shown as nothing (written with NonZeroCoefficientText instead); the verdict label
    // then says so.
    bool coefficientsSpan() const { return m_coefficientsSpan; }

    // The shown solution is no longer current: the next pass balances again.
    void clearSolution() { m_solver.solutionValid = false; }
    bool solutionValid() const { return m_solver.solutionValid; }
    SolutionVerdict verdict() const;

    // The content of the reasons dialog after the last pass, with `numFixed` locked lines.
    SolutionReasons reasons(int numFixed, const lines::CompoundCatalog& catalog) const;
    // The number of locked lines counted by the last pass.
    int numFixed() const { return m_numFixed; }
    PassEnd lastPassEnd() const { return m_lastPass; }
    const LinearSolver& solver() const { return m_solver; }

private:
    void clearElementSides();
    // With whole numbers on: the exact reduction of the free lines' counts replaces the floating
    // solver's verdict, and keeps its smallest whole numbers when the solution is unique.
    void ApplyWholeSystem(const std::vector<WholeColumn>& columns);
    // writeSolution with the look-ups done: `known[line]` tells that a free line's compound is
    // known; `typedLine` keeps its text.
    void writeCoefficients(lines::WorksheetLines& lines,
                           const std::array<bool, lines::kLineCount + 1>& known, int typedLine);

    LinearSolver m_solver;
    std::array<bool, kSolverRows + 1> m_reagentHasElement{};
    std::array<bool, kSolverRows + 1> m_productHasElement{};
    int m_numFixed = 0;
    bool m_wholeNumbers = false;
    // The whole numbers of the last pass, when it had them.
    std::optional<WholeCoefficients> m_whole;
    bool m_coefficientsSpan = false;
    PassEnd m_lastPass = PassEnd::Current;
};

} // namespace molverix::balance
