// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/balancing.h"

#include "balance/balance_check.h"
#include "lines/line_tests.h"
#include "lines/memory_worksheet.h"
#include "support/chem_fixture.h"
#include "support/exact_reactions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace molverix::balance {
namespace {

using lines::LabelColour;
using lines::MemoryWorksheet;

// Tests the pass that finds the coefficients of a reaction. A worksheet is given compounds, texts
// and locks; Balancer::solve reads them, writes coefficients and a label back, and keeps a
// verdict, from which reasons() then explains why there is no solution. A balancer holding a
// current solution does nothing until clearSolution() is called, so the tests take a new one for
// each worksheet. Fixed tables cover single rules, while random and generated reactions check the
// results against the element balance and against known exact answers.
struct Entry {
    int line;
    const char* compound;
    const char* coefficient = "";
    // A lock makes the coefficient a given of the equations, provided the line has a compound and
    // its text reads as a number; otherwise the line is solved like a free one.
    bool locked = false;
};

struct BalancingCase {
    const char* name;
    std::vector<Entry> entries;
    // Independent of the return value below: contradicting locks give None although the pass ran
    // to its end.
    SolutionVerdict verdict;
    // Lines left out are not compared, as with the locked line of the huge coefficient.
    std::map<int, std::string> coefficients; // expected texts after the pass
    bool completed = true;                   // the pass ran to the end (mass calculation next)
    // Elements found on one side of the reaction alone; compared just for rows whose verdict is
    // None, like the explanation below.
    std::vector<std::string> reagentsOnly = {};
    std::vector<std::string> productsOnly = {};
    int explanation =
        0; // 5 or 6: which of proportionsImpossible / locksImpossible the reasons dialog shows
};

// Without locks the proportions are multiplied up to whole numbers where a factor up to 19 does
// it: 19 is enough for H19 against H2, which gives 2 and 19. H2.1 needs 40/21 beside 1 and 2, so
// it stays 1.904762. A lock fixes the absolute size, so H2 locked at 3 leaves O2 at 1.5 instead of
// doubling everything. The sign is turned when negative values outnumber positive ones, and kept
// on a tie.
TEST(BalancingTest, BalancesTheWorksheet) {
    // With several solutions one of the family is written: for water and peroxide both products
    // get 2, which needs 4 H2 and 3 O2 (8 H and 6 O on either side). Without a solution, free
    // lines keep the text they had, such as the 7 beside the contradicting locks. A compound that
    // cannot take part has its old text cleared when the others are solved, as CH4 loses its 9.
    const BalancingCase cases[] = {
        {"water",
         {{1, "H2"}, {2, "O2"}, {9, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "2"}, {2, "1"}, {9, "2"}}},
        {"methane burning",
         {{1, "CH4"}, {2, "O2"}, {9, "CO2"}, {10, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "1"}, {2, "2"}, {9, "1"}, {10, "2"}}},
        {"water and peroxide: several, scaled by 2",
         {{1, "H2"}, {2, "O2"}, {9, "H2O"}, {10, "H2O2"}},
         SolutionVerdict::Several,
         {{1, "4"}, {2, "3"}, {9, "2"}, {10, "2"}}},
        {"oxygen written on the wrong side",
         {{1, "H2"}, {9, "O2"}, {10, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "2"}, {9, "-1"}, {10, "2"}}},
        {"everything a reagent: the sign is turned",
         {{1, "H2"}, {2, "O2"}, {3, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "2"}, {2, "1"}, {3, "-2"}}},
        {"hydrogen locked at 3: no whole-number scaling",
         {{1, "H2", "3", true}, {2, "O2"}, {9, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "3"}, {2, "1.5"}, {9, "3"}}},
        {"hydrogen locked at 2",
         {{1, "H2", "2", true}, {2, "O2"}, {9, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "2"}, {2, "1"}, {9, "2"}}},
        {"locked product with a comma",
         {{1, "H2"}, {2, "O2"}, {9, "H2O", "0,5", true}},
         SolutionVerdict::Unique,
         {{1, "0.5"}, {2, "0.25"}, {9, "0,5"}}},
        {"contradicting locks",
         {{1, "H2", "1", true}, {2, "O2", "7"}, {9, "H2O", "3", true}},
         SolutionVerdict::None,
         {{1, "1"}, {2, "7"}, {9, "3"}},
         true,
         {},
         {},
         6},
        {"elements on one side only",
         {{1, "H2", "5"}, {9, "O2"}},
         SolutionVerdict::None,
         {{1, "5"}, {9, ""}},
         true,
         {"H"},
         {"O"},
         0},
        {"the proportions cannot be kept",
         {{1, "H2O"}, {9, "H2O2"}},
         SolutionVerdict::None,
         {{1, ""}, {9, ""}},
         true,
         {},
         {},
         5},
        {"a single compound: no pass",
         {{1, "H2", "7"}},
         SolutionVerdict::None,
         {{1, "7"}},
         false,
         {"H"},
         {},
         0},
        {"only locked lines: no pass",
         {{1, "H2", "2", true}},
         SolutionVerdict::None,
         {{1, "2"}},
         false,
         {"H"},
         {},
         0},
        {"a compound that cannot take part gets an empty coefficient",
         {{1, "H2"}, {2, "O2"}, {9, "H2O"}, {10, "CH4", "9"}},
         SolutionVerdict::Unique,
         {{1, "2"}, {2, "1"}, {9, "2"}, {10, ""}}},
        {"a lock on a blank compound is no lock",
         {{1, "H2"}, {2, "O2"}, {3, "", "5", true}, {9, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "2"}, {2, "1"}, {3, ""}, {9, "2"}}},
        {"a locked blank coefficient is balanced as a free line",
         {{1, "H2"}, {2, "O2", "", true}, {9, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "2"}, {2, "1"}, {9, "2"}}},
        {"a locked coefficient that is no number is balanced as a free line",
         {{1, "H2"}, {2, "O2", "abc", true}, {9, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "2"}, {2, "1"}, {9, "2"}}},
        {"a locked blank coefficient beside a real lock",
         {{1, "H2", "3", true}, {2, "O2", "", true}, {9, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "3"}, {2, "1.5"}, {9, "3"}}},
        {"a locked blank coefficient is not counted as a lock: the compounds are blamed",
         {{1, "H2O", "1", true}, {2, "H2O2", " ", true}, {9, "H2O2"}},
         SolutionVerdict::None,
         {{1, "1"}, {2, " "}, {9, ""}},
         true,
         {},
         {},
         5},
        {"values never whole up to 19 keep decimals",
         {{1, "H2.1"}, {2, "O2"}, {9, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "1.904762"}, {2, "1"}, {9, "2"}}},
        {"a huge locked coefficient: the others keep every digit",
         {{1, "H2", "1606938044258990275541962092341162602522202993782792835301376", true},
          {2, "O2"},
          {9, "H2O"}},
         SolutionVerdict::Unique,
         {{2, "803469022129495137770981046170581301261101496891396417650688"},
          {9, "1606938044258990275541962092341162602522202993782792835301376"}}},
        {"iron sulphide",
         {{1, "Fe"}, {2, "S"}, {9, "FeS"}},
         SolutionVerdict::Unique,
         {{1, "1"}, {2, "1"}, {9, "1"}}},
        {"a locked coefficient with a trailing blank reads trimmed",
         {{1, "H2", "3 ", true}, {2, "O2"}, {9, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "3 "}, {2, "1.5"}, {9, "3"}}},
        {"only the multiplier 19 makes every value whole",
         {{1, "H19"}, {9, "H2"}},
         SolutionVerdict::Unique,
         {{1, "2"}, {9, "19"}}},
        {"as many negative values as positive: the sign is kept",
         {{1, "H2"}, {2, "H2"}},
         SolutionVerdict::Unique,
         {{1, "-1"}, {2, "1"}}},
        {"locks that force the scale to zero",
         {{1, "Fe", "1", true}, {2, "H2", "4"}, {3, "O2"}, {9, "H2O"}},
         SolutionVerdict::None,
         {{1, "1"}, {2, "4"}, {3, ""}, {9, ""}},
         true,
         {"Fe"},
         {},
         0},
        {"one lock and no solution: the compounds are blamed",
         {{1, "H2O", "1", true}, {9, "H2O2"}},
         SolutionVerdict::None,
         {{1, "1"}, {9, ""}},
         true,
         {},
         {},
         5},
        {"permanganate and hydrochloric acid",
         {{1, "KMnO4"}, {2, "HCl"}, {9, "KCl"}, {10, "MnCl2"}, {11, "Cl2"}, {12, "H2O"}},
         SolutionVerdict::Unique,
         {{1, "2"}, {2, "16"}, {9, "2"}, {10, "2"}, {11, "5"}, {12, "8"}}},
    };
    for (const BalancingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names = testing::fixtureCompoundNames();
        // One row needs this compound to reach the multiplier 19, so it is added to the fixture's
        // usual names.
        names.push_back("H19");
        testing::ChemFixture chem(names);
        MemoryWorksheet lines;
        chem.fillItems(lines);
        for (const Entry& e : c.entries) {
            lines.selectCompound(e.line, e.compound);
            lines.setCoefficientText(e.line, e.coefficient);
            lines.setLocked(e.line, e.locked);
        }
        // Made inside the loop, since a balancer that still holds the solution of the row before
        // would return without solving.
        Balancer balancer;
        EXPECT_EQ(balancer.solve(lines, chem.catalog(), app::Language::English), c.completed);
        EXPECT_EQ(balancer.verdict(), c.verdict);
        // The update flag and the wait cursor depth must be back at rest however solve ended,
        // including the rows where it returned false.
        EXPECT_FALSE(lines.updating());
        EXPECT_EQ(lines.waitDepth(), 0);
        for (const auto& [line, text] : c.coefficients) {
            EXPECT_EQ(lines.coefficientText(line), text) << "line " << line;
        }
        // The label is expected even when no pass was made: a single compound shows "No solution".
        const char* expectedLabel = c.verdict == SolutionVerdict::Unique    ? "One Solution"
                                    : c.verdict == SolutionVerdict::Several ? "Several solutions"
                                                                            : "No solution";
        EXPECT_EQ(lines.solutionLabel().text, expectedLabel);
        if (c.verdict == SolutionVerdict::None) {
            // The number of usable locks decides who is blamed. Two real locks that contradict
            // each other give locksImpossible; with one lock the compounds themselves cannot be
            // balanced, which is proportionsImpossible. A locked blank line is not counted, so it
            // does not shift the blame to the locks.
            const SolutionReasons reasons =
                balancer.reasons(lines::fixedCount(lines), chem.catalog());
            EXPECT_EQ(reasons.reagentsOnly, c.reagentsOnly);
            EXPECT_EQ(reasons.productsOnly, c.productsOnly);
            EXPECT_EQ(reasons.showReagentsOnly, !c.reagentsOnly.empty());
            EXPECT_EQ(reasons.showProductsOnly, !c.productsOnly.empty());
            // An element on one side alone already explains the failure, so those rows expect
            // neither of these two flags.
            EXPECT_EQ(reasons.proportionsImpossible, c.explanation == 5);
            EXPECT_EQ(reasons.locksImpossible, c.explanation == 6);
        }
    }
}

TEST(BalancingTest, ReturnsAtOnceWhileTheSolutionIsCurrent) {
    testing::ChemFixture chem;
    MemoryWorksheet lines;
    chem.fillItems(lines);
    lines.selectCompound(1, "H2");
    lines.selectCompound(2, "O2");
    lines.selectCompound(9, "H2O");
    Balancer balancer;
    ASSERT_TRUE(balancer.solve(lines, chem.catalog(), app::Language::Russian));
    EXPECT_EQ(lines.solutionLabel().text, "Решение единственно");
    // A text that solve could not have written shows whether the second call touches the line.
    lines.setCoefficientText(2, "typed");
    // False here means that nothing was done; the earlier solution stands, and the edit alone does
    // not make it outdated.
    EXPECT_FALSE(balancer.solve(lines, chem.catalog(), app::Language::Russian));
    EXPECT_EQ(lines.coefficientText(2), "typed");
    balancer.clearSolution();
    EXPECT_TRUE(balancer.solve(lines, chem.catalog(), app::Language::Russian));
    EXPECT_EQ(lines.coefficientText(2), "1");
}

// A line the pass writes is free afterwards, so that the value written never turns into a lock
// the user did not set; a real lock and the line being typed keep their text and colour.
TEST(BalancingTest, WrittenLinesAreFreeAndTheTypedLineKeepsItsText) {
    const struct {
        const char* name;
        const char* coefficient2; // line 2, O2, locked before the pass
        // 0 stands for no line being typed.
        int typedLine;
        const char* shown2;
        bool locked2;
        const char* shown9; // H2O
    } cases[] = {
        {"locked and blank: written and freed", "", 0, "1", false, "2"},
        {"locked and no number: written and freed", "x", 0, "1", false, "2"},
        {"locked number: kept", "2", 0, "2", true, "4"},
        {"blank, being typed: left as typed", "", 2, "", true, "2"},
        {"no number, being typed: left as typed", "-", 2, "-", true, "2"},
        {"another line being typed: written", "", 1, "1", false, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ChemFixture chem;
        MemoryWorksheet lines;
        chem.fillItems(lines);
        lines.selectCompound(1, "H2");
        lines.selectCompound(2, "O2");
        lines.selectCompound(9, "H2O");
        lines.setCoefficientText(2, c.coefficient2);
        lines.setLocked(2, true);
        lines.selectCompound(3, ""); // a lock on the blank compound is no lock either
        lines.setCoefficientText(3, "5");
        lines.setLocked(3, true);
        Balancer balancer;
        ASSERT_TRUE(balancer.solve(lines, chem.catalog(), app::Language::English, c.typedLine));
        EXPECT_EQ(balancer.verdict(), SolutionVerdict::Unique);
        EXPECT_EQ(lines.coefficientText(2), c.shown2);
        // A line being typed keeps its lock together with its text, even though the unreadable
        // text did not count as a lock in the solution.
        EXPECT_EQ(lines.locked(2), c.locked2);
        EXPECT_EQ(lines.coefficientText(9), c.shown9);
        EXPECT_EQ(lines.coefficientText(3), "");
        EXPECT_FALSE(lines.locked(3));
    }
}

TEST(BalancingTest, ACompoundNoLongerInTheTableLosesItsCoefficient) {
    testing::ChemFixture chem;
    MemoryWorksheet lines;
    chem.fillItems(lines);
    lines.selectCompound(1, "H2");
    lines.selectCompound(2, "O2");
    lines.selectCompound(9, "H2O");
    lines.selectCompound(10, "NaCl");
    lines.setCoefficientText(10, "3");
    // Removed after the selection, so that the worksheet still names a compound which the table no
    // longer has.
    ASSERT_TRUE(chem.compounds().remove(chem.compounds().findByName("NaCl")->id));
    Balancer balancer;
    ASSERT_TRUE(balancer.solve(lines, chem.catalog(), app::Language::Russian));
    EXPECT_EQ(lines.coefficientText(10), "");
    // The missing compound is left out and the rest is solved as usual: 2 H2 and 1 O2 give 2 H2O.
    EXPECT_EQ(lines.coefficientText(9), "2");
}

TEST(BalancingTest, ElementNumbersWithoutARowAreSkipped) {
    testing::ChemFixture chem;
    app::CompoundRecord odd;
    odd.name = "H2X";
    // Element numbers and counts are parallel arrays, matched by index, with 0 in the unused
    // slots. Of these numbers just 1, hydrogen, has an element row; 111, 999 and -5 must add no
    // equation. What remains is H2 against H2, hence 1 and 1. Were an unknown number kept as an
    // element, it would stand on the reagent side alone and there would be no solution.
    odd.elements = {1, 111, 999, -5, 0, 0, 0, 0};
    odd.counts = {2, 1, 1, 1, 0, 0, 0, 0};
    chem.compounds().insert(odd);
    MemoryWorksheet lines;
    chem.fillItems(lines);
    lines.selectCompound(1, "H2X");
    lines.selectCompound(9, "H2");
    Balancer balancer;
    ASSERT_TRUE(balancer.solve(lines, chem.catalog(), app::Language::Russian));
    EXPECT_EQ(lines.coefficientText(1), "1");
    EXPECT_EQ(lines.coefficientText(9), "1");
}

// Whatever the reaction, whole-number coefficients written by a successful pass must pass the
// element balance check: a wrong elimination or back-substitution shows up here.
TEST(BalancingTest, WholeNumberSolutionsOfRandomReactionsAreBalanced) {
    // Starts without compounds, so the reactions are drawn from the 60 made below.
    testing::ChemFixture chem(std::vector<std::string>{});
    // The fixed seed repeats the same reactions in every run. The generator's output is set by the
    // C++ standard and is reduced with %, because the library's distributions may differ between
    // implementations.
    std::mt19937 random(4711);
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        app::CompoundRecord record;
        record.name = "R" + std::to_string(i);
        const int slots = 1 + static_cast<int>(random() % 4);
        for (int j = 0; j < slots; ++j) {
            // Numbers are drawn from 1 to 10 without a check for repeats, so one element may fill
            // two slots of a compound and its counts have to be added up.
            record.elements[static_cast<std::size_t>(j)] = 1 + static_cast<int>(random() % 10);
            record.counts[static_cast<std::size_t>(j)] = 1 + static_cast<double>(random() % 6);
        }
        chem.compounds().insert(record);
        names.push_back(record.name);
    }
    int checked = 0;
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(trial);
        MemoryWorksheet lines;
        chem.fillItems(lines);
        const int reagents = 1 + static_cast<int>(random() % 8);
        const int products = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < reagents; ++i) {
            // A compound may be drawn twice, or for both sides, so dependent columns and several
            // solutions occur among the trials too.
            lines.selectCompound(1 + i, names[random() % names.size()]);
        }
        for (int i = 0; i < products; ++i) {
            lines.selectCompound(9 + i, names[random() % names.size()]);
        }
        Balancer balancer;
        balancer.solve(lines, chem.catalog(), app::Language::English);
        if (balancer.verdict() == SolutionVerdict::None) {
            continue;
        }
        bool whole = true;
        for (int line = 1; line <= lines::kLineCount; ++line) {
            // A decimal point marks a value that may have been rounded to six places, for which
            // the balance need not hold within the tolerance. A blank text has no point and passes
            // as whole.
            whole = whole && lines.coefficientText(line).find('.') == std::string::npos;
        }
        if (!whole) {
            continue;
        }
        ++checked;
        const BalanceResult check = checkBalance(lines, chem.catalog());
        EXPECT_TRUE(check.balanced) << joinSymbols(check.unbalanced);
    }
    // Trials without a solution or with decimals are skipped, so this keeps the test from passing
    // with next to nothing checked.
    EXPECT_GT(checked, 50);
}

TEST(BalancingTest, SolutionLabelTextsAndColours) {
    // The first argument tells whether coefficients are automatic. When they are not, the text is
    // emptied and the colour is left as it was.
    EXPECT_EQ(solutionLabel(false, SolutionVerdict::Unique, app::Language::Russian),
              (lines::LabelText{"", LabelColour::Unchanged}));
    EXPECT_EQ(solutionLabel(true, SolutionVerdict::Several, app::Language::Russian),
              (lines::LabelText{"Решение НЕ единственно", LabelColour::WindowText}));
    EXPECT_EQ(solutionLabel(true, SolutionVerdict::None, app::Language::Russian),
              (lines::LabelText{"Решение отсутствует", LabelColour::Alert}));
    // The verdict is read back from the label's text, so both languages have to be recognised.
    EXPECT_TRUE(isNoSolutionText("No solution"));
    EXPECT_TRUE(isNoSolutionText("Решение отсутствует"));
    EXPECT_FALSE(isNoSolutionText("One Solution"));
    // A coefficient too small beside the others for the edits' six decimals is said with the
    // verdict; there is nothing to say without a solution or without automatic coefficients.
    EXPECT_EQ(solutionLabel(true, SolutionVerdict::Unique, app::Language::Russian, true),
              (lines::LabelText{"Решение единственно; разброс коэффициентов шире полей",
                                LabelColour::WindowText}));
    EXPECT_EQ(solutionLabel(true, SolutionVerdict::Several, app::Language::English, true),
              (lines::LabelText{"Several solutions; coefficients span more than the fields show",
                                LabelColour::WindowText}));
    EXPECT_EQ(solutionLabel(true, SolutionVerdict::Unique, app::Language::English, false),
              (lines::LabelText{"One Solution", LabelColour::WindowText}));
    EXPECT_EQ(solutionLabel(true, SolutionVerdict::None, app::Language::English, true),
              (lines::LabelText{"No solution", LabelColour::Alert}));
    EXPECT_EQ(solutionLabel(false, SolutionVerdict::Unique, app::Language::English, true),
              (lines::LabelText{"", LabelColour::Unchanged}));
}

// Six decimals are kept and trailing zeros after the point dropped, so 10 is not shortened to 1.
// Anything nearer to zero than 5e-7 gives a blank, as do values that are not finite. Large values
// are not cut to a width: 2^200 is a power of two, held exactly, and appears with all its digits.
TEST(BalancingTest, CoefficientTextFormat) {
    const struct {
        const char* name;
        long double value;
        const char* text;
    } cases[] = {
        {"whole", 2, "2"},
        {"half", 0.5L, "0.5"},
        {"ten keeps its zero", 10, "10"},
        {"a third", 1.0L / 3, "0.333333"},
        {"negative", -1.25L, "-1.25"},
        {"hundred", 100, "100"},
        {"below the zero tolerance", 4.9e-7L, ""},
        {"negative below the zero tolerance", -4.9e-7L, ""},
        {"rounds to the sixth decimal", 1.0000004L, "1"},
        {"longer than any edit, still shown", 0x1p200L,
         "1606938044258990275541962092341162602522202993782792835301376"},
        {"not a number", std::numeric_limits<long double>::quiet_NaN(), ""},
        {"infinite", std::numeric_limits<long double>::infinity(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(coefficientText(c.value), c.text);
    }
}

// Where six decimals would leave a blank, the text changes to an exponent with up to six
// significant digits: 1/15000000 becomes 6.66667e-8. The change comes at 5e-7, which still rounds
// up to 0.000001, while 4.9e-7 is written with an exponent. True zero of either sign and NaN stay
// blank.
TEST(BalancingTest, NonZeroCoefficientTextShowsEveryValueButZero) {
    const struct {
        const char* name;
        long double value;
        const char* text;
    } cases[] = {
        {"zero stays blank", 0, ""},
        {"negative zero stays blank", -0.0L, ""},
        {"shown by six decimals: the designed text", 0.5L, "0.5"},
        {"the smallest six decimals show", 0.000001L, "0.000001"},
        {"the large molecule beside O2", 1.0L / 15000000, "6.66667e-8"},
        {"just below the zero tolerance", 4.9e-7L, "4.9e-7"},
        {"on the tolerance, which six decimals round up", 5e-7L, "0.000001"},
        {"negative", -2.5e-9L, "-2.5e-9"},
        {"far below a double's range of exponents", 1e-4000L, "1e-4000"},
        {"not a number", std::numeric_limits<long double>::quiet_NaN(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = NonZeroCoefficientText(c.value);
        EXPECT_EQ(text, c.text);
        if (text.find('e') == std::string::npos || std::fabs(c.value) < 1e-300L) {
            continue; // the designed texts, or a value no double holds
        }
        double read = 0;
        {
            // The worksheet reads its coefficients back: masses and the balance check need them.
            ASSERT_TRUE(lines::readNumber(text, read));
            // The ratio is compared, because a plain difference between two such tiny numbers
            // would pass for almost anything. Rounding to six significant digits is off by at most
            // 5e-6 of the value, within the 1e-5 allowed.
            EXPECT_NEAR(read / static_cast<double>(c.value), 1.0, 1e-5);
        }
    }
    // A blank counts as zero here. The zero inside "10" does not, nor do those in front of the 1
    // in "0.000001".
    EXPECT_TRUE(CoefficientTextShowsZero(""));
    EXPECT_TRUE(CoefficientTextShowsZero("0"));
    EXPECT_TRUE(CoefficientTextShowsZero("-0"));
    EXPECT_FALSE(CoefficientTextShowsZero("0.000001"));
    EXPECT_FALSE(CoefficientTextShowsZero("10"));
}

// Gives the catalogue the same elements the reaction generator draws from, so that generated
// compounds find their element rows.
std::vector<app::ElementRecord> CorpusElementRecords() {
    std::vector<app::ElementRecord> records;
    for (const auto& element : testing::CorpusElements()) {
        app::ElementRecord record;
        record.number = element.number;
        record.element = element.symbol;
        record.mass = element.mass;
        records.push_back(record);
    }
    return records;
}

// Over a corpus of reactions with known answers, in both modes: no coefficient that is not zero
// is ever blank or all zeros, the ones that are zero are blank, whole numbers are the exact
// smallest ones, and the verdict says when a coefficient had to leave the six decimals.
TEST(BalancingTest, NoCoefficientThatIsNotZeroIsBlank) {
    testing::ReactionCorpus corpus(7001);
    std::vector<testing::GeneratedReaction> reactions = testing::PolymerReactions();
    for (int i = 0; i < 250; ++i) {
        reactions.push_back(corpus.realistic());
    }
    for (int i = 0; i < 60; ++i) {
        reactions.push_back(corpus.random(1e3, "random compounds"));
    }
    // Polymers: one compound a chain of 10^3 to 10^12 units, its coefficient as much smaller.
    const std::size_t plain = reactions.size();
    // The bound was taken before the loop because reactions grows inside it; without that, chains
    // would be made from chains already scaled.
    for (std::size_t i = 5; i < plain; i += 2) {
        const double units = std::pow(10.0, 3 + static_cast<double>(corpus.pick(10)));
        reactions.push_back(corpus.scaled(reactions[i], units, corpus.pick(2) == 0));
    }
    // A spectator of an element nothing else has cannot take part: exactly zero, blank.
    const std::string spectator = "Ag";
    // Collected before the fixture is built, since one catalogue serves all the reactions.
    std::vector<std::string> names = {spectator};
    for (const auto& reaction : reactions) {
        for (const std::string& compound : reaction.compounds()) {
            names.push_back(compound);
        }
    }
    testing::ChemFixture chem(names, CorpusElementRecords());
    chem.catalog().refresh(); // look-ups kept, as the worksheet keeps them
    lines::MemoryWorksheet listed;
    chem.fillItems(listed);
    // The item list is taken once and handed to each worksheet below, instead of being filled from
    // the table again for both modes of each reaction.
    const std::vector<std::string> items = listed.compoundItems();
    int spans = 0;
    for (std::size_t r = 0; r < reactions.size(); ++r) {
        const testing::GeneratedReaction& reaction = reactions[r];
        // With fewer than eight products a line up to 16 is still free for the spectator. A
        // reaction that contains silver itself is passed over, because Ag might then take part and
        // not be zero. Every fifth reaction is tried.
        const bool withSpectator = reaction.products.size() < 8 &&
                                   reaction.equation().find("Ag") == std::string::npos &&
                                   r % 5 == 0;
        for (const bool whole : {false, true}) {
            SCOPED_TRACE(reaction.kind + (whole ? ", whole: " : ": ") + reaction.equation() +
                         (withSpectator ? " + Ag" : ""));
            MemoryWorksheet lines;
            lines.setCompoundItems(items);
            // Holds the worksheet line of each compound, reagents first and then products, so that
            // placed[i] belongs to answer[i].
            std::vector<int> placed;
            for (std::size_t i = 0; i < reaction.reagents.size(); ++i) {
                placed.push_back(static_cast<int>(i) + 1);
                lines.selectCompound(placed.back(), reaction.reagents[i]);
            }
            for (std::size_t i = 0; i < reaction.products.size(); ++i) {
                placed.push_back(static_cast<int>(i) + 9);
                lines.selectCompound(placed.back(), reaction.products[i]);
            }
            const int spectatorLine = static_cast<int>(9 + reaction.products.size());
            if (withSpectator) {
                lines.selectCompound(spectatorLine, spectator);
            }
            Balancer balancer;
            // Set before solving, since it decides how the coefficients are scaled and written.
            balancer.setWholeNumbers(whole);
            ASSERT_TRUE(balancer.solve(lines, chem.catalog(), app::Language::English));
            ASSERT_EQ(balancer.verdict(), SolutionVerdict::Unique);
            if (withSpectator) {
                EXPECT_EQ(lines.coefficientText(spectatorLine), "") << "exactly zero";
            }
            // The largest coefficient, to compare the small ones with.
            std::size_t largest = 0;
            // Found among the exact answers and not among the texts, which are what is being
            // tested. On a tie the first one stays.
            for (std::size_t i = 1; i < reaction.answer.size(); ++i) {
                if (reaction.answer[i] > reaction.answer[largest]) {
                    largest = i;
                }
            }
            double largestValue = 0;
            ASSERT_TRUE(lines::readNumber(lines.coefficientText(placed[largest]), largestValue));
            bool exponent = false;
            for (std::size_t i = 0; i < placed.size(); ++i) {
                const std::string text = lines.coefficientText(placed[i]);
                SCOPED_TRACE(text);
                // Checked before the number is read: a blank or an all-zero text would hide a
                // compound that does take part.
                EXPECT_FALSE(CoefficientTextShowsZero(text));
                double value = 0;
                ASSERT_TRUE(lines::readNumber(text, value));
                EXPECT_GT(value, 0);
                if (whole) {
                    // Compared as text, because the answers may have more digits than a double can
                    // hold.
                    EXPECT_EQ(text, reaction.answer[i].str());
                } else if (text.find('e') != std::string::npos) {
                    exponent = true;
                    // Six significant digits of the true proportion.
                    const double expected = static_cast<double>(
                        testing::ExactRational(reaction.answer[i], reaction.answer[largest])
                            .convert_to<long double>());
                    // Dividing by the largest shown value removes the scale of the solution, which
                    // this mode leaves open. If the largest shows as 1 and this one as 6.66667e-8,
                    // an expected 1/15000000 gives a ratio of about 1. The margin of 1e-4 covers
                    // the rounding of both texts.
                    EXPECT_NEAR(value / largestValue / expected, 1.0, 1e-4);
                }
            }
            const std::string label = lines.solutionLabel().text;
            // The remark appears exactly when some coefficient was written with an exponent. In
            // whole-number mode the flag stays false, so the label must not carry it.
            EXPECT_EQ(label.find("coefficients span") != std::string::npos, exponent) << label;
            EXPECT_EQ(balancer.coefficientsSpan(), exponent);
            spans += exponent ? 1 : 0;
        }
    }
    // Without enough reactions of this sort the exponent branch would hardly run, and the test
    // could pass without having tried it.
    EXPECT_GT(spans, 20) << "polymers whose coefficients the six decimals cannot show";
}

} // namespace
} // namespace molverix::balance
