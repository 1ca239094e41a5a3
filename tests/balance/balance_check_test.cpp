// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/balance_check.h"

#include "lines/memory_worksheet.h"
#include "support/chem_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace molverix::balance {
namespace {

using lines::LabelColour;
using lines::LabelText;

// Puts compounds and coefficient texts on a worksheet in memory, runs checkBalance over it with
// the compound catalogue, and compares the verdict and the two element lists with the expected
// ones. Lines below 9 hold reagents and those from 9 on hold products. One row layout serves two
// tables: ordinary coefficients judged within a tolerance, and whole numbers too large for a
// double. The last test needs no worksheet; it turns ready-made results into the label and the
// dialog lists.
struct Entry {
    int line;
    const char* compound;
    const char* coefficient;
};

struct CheckCase {
    const char* name;
    std::vector<Entry> entries;
    // True for an empty worksheet as well: with no element present there is nothing out of
    // balance.
    bool balanced;
    std::vector<std::string> unbalanced;
    std::vector<std::string> balancedElements;
};

// The tolerance grows with the atoms of the element in one unit of each counted compound. For H in
// H2 and H2O that is 5e-7 x (2 + 2) = 2e-6. A coefficient of 2.0000009 leaves 1.8e-6 over and
// passes, 2.0000011 leaves 2.2e-6 and fails. A blank or unreadable coefficient drops its compound
// from the sums, whereas 0 keeps it in, so the C of CH4 is listed as balanced.
TEST(BalanceCheckTest, ChecksEveryElement) {
    const CheckCase cases[] = {
        {"empty worksheet", {}, true, {}, {}},
        {"balanced water", {{1, "H2", "2"}, {2, "O2", "1"}, {9, "H2O", "2"}}, true, {}, {"H", "O"}},
        {"oxygen short", {{1, "H2", "1"}, {2, "O2", "1"}, {9, "H2O", "1"}}, false, {"O"}, {"H"}},
        {"a product without coefficient is not counted",
         {{1, "H2", "1"}, {2, "O2", "1"}, {9, "H2O", ""}},
         false,
         {"H", "O"},
         {}},
        {"an unreadable coefficient is not counted",
         {{1, "H2", "2"}, {2, "O2", "1"}, {9, "H2O", "two"}},
         false,
         {"H", "O"},
         {}},
        {"a coefficient of 0 counts",
         {{1, "H2", "2"}, {2, "O2", "1"}, {3, "CH4", "0"}, {9, "H2O", "2"}},
         true,
         {},
         {"H", "C", "O"}},
        {"blanks around the coefficient",
         {{1, "H2", " 2 "}, {2, "O2", "1"}, {9, "H2O", "2,0"}},
         true,
         {},
         {"H", "O"}},
        {"inside the tolerance per atom",
         {{1, "H2", "2.0000009"}, {2, "O2", "1"}, {9, "H2O", "2"}},
         true,
         {},
         {"H", "O"}},
        {"beyond the tolerance per atom",
         {{1, "H2", "2.0000011"}, {2, "O2", "1"}, {9, "H2O", "2"}},
         false,
         {"H"},
         {"O"}},
        {"a net amount exactly on the tolerance is balanced",
         // H: 1 x 0.0000025 against 5e-7 x (1 + 2 + 2) atoms; Cl: the same against one atom.
         {{1, "HCl", "0.0000025"}, {9, "H2", "0"}, {10, "H2O", "0"}},
         false,
         {"Cl"},
         {"H", "O"}},
        {"a compound without composition adds nothing",
         {{1, "Fe", "1"}, {2, "S", "1"}, {9, "FeS", "1"}, {10, "NaCl", ""}},
         true,
         {},
         {"S", "Fe"}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ChemFixture chem;
        lines::MemoryWorksheet lines;
        // The compound list is filled before the loop below selects from it by name.
        chem.fillItems(lines);
        for (const Entry& e : c.entries) {
            lines.selectCompound(e.line, e.compound);
            // Passed on as typed, with blanks, commas and words, so the reading of the text is
            // tested along with the sums.
            lines.setCoefficientText(e.line, e.coefficient);
        }
        const BalanceResult result = checkBalance(lines, chem.catalog());
        EXPECT_EQ(result.balanced, c.balanced);
        EXPECT_EQ(result.unbalanced, c.unbalanced);
        EXPECT_EQ(result.balancedElements, c.balancedElements);
    }
}

// Whole coefficients beyond 2^53 on whole counts: the doubles round both the coefficients read
// and the sums, so these are checked in whole numbers, to the last atom.
TEST(BalanceCheckTest, HugeWholeCoefficientsAreCheckedExactly) {
    // In the second row 3 x 666666666666666667 is exactly 2000000000000000001, a number doubles
    // cannot hold, as their neighbours there lie 256 apart. The last row shows the limit of the
    // exact path: ".0" makes the coefficient a decimal, it is read as a double,
    // 1000000000000000001.0 becomes 10^18, and the extra hydrogen disappears.
    const CheckCase cases[] = {
        {"two hydrogen atoms short in 10^18",
         {{1, "H2", "1000000000000000001"}, {9, "H2", "1000000000000000000"}},
         false,
         {"H"},
         {}},
        {"balanced, though no double holds the numbers",
         {{1, "H3", "666666666666666667"}, {9, "H", "2000000000000000001"}},
         true,
         {},
         {"H"}},
        {"the large molecule burning, balanced",
         {{1, "C597000000H744000002N225000000O390000001P60000000", "1"},
          {2, "O2", "888000000"},
          {9, "CO2", "597000000"},
          {10, "H2O", "372000001"},
          {11, "NO2", "225000000"},
          {12, "P4O10", "15000000"}},
         true,
         {},
         {"H", "C", "N", "O", "P"}},
        {"a polymer of 10^18 units, one oxygen atom short",
         {{1, "C1000000000000000000H2000000000000000000", "1000000000000000000"},
          {2, "O2", "1500000000000000000000000000000000000"},
          {9, "CO2", "1000000000000000000000000000000000000"},
          {10, "H2O", "999999999999999999999999999999999999"}},
         false,
         {"O"},
         {"H", "C"}},
        {"and balanced",
         {{1, "C1000000000000000000H2000000000000000000", "1000000000000000000"},
          {2, "O2", "1500000000000000000000000000000000000"},
          {9, "CO2", "1000000000000000000000000000000000000"},
          {10, "H2O", "1000000000000000000000000000000000000"}},
         true,
         {},
         {"H", "C", "O"}},
        {"a coefficient with decimals keeps the check in doubles",
         {{1, "H2", "1000000000000000001.0"}, {9, "H2", "1000000000000000000"}},
         true,
         {},
         {"H"}},
    };
    // Compounds used by the rows above have to be named here as well, or the worksheet has no such
    // item to select.
    std::vector<std::string> names = {"H",
                                      "H2",
                                      "H3",
                                      "O2",
                                      "CO2",
                                      "H2O",
                                      "NO2",
                                      "P4O10",
                                      "C597000000H744000002N225000000O390000001P60000000",
                                      "C1000000000000000000H2000000000000000000"};
    // One fixture serves the whole table; the worksheet is made anew for each row, so no entry of
    // an earlier row stays behind.
    testing::ChemFixture chem(
        names, testing::elementRecords(
                   {{1, "H", 1}, {6, "C", 12}, {7, "N", 14}, {8, "O", 16}, {15, "P", 31}}));
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        lines::MemoryWorksheet lines;
        chem.fillItems(lines);
        for (const Entry& e : c.entries) {
            lines.selectCompound(e.line, e.compound);
            lines.setCoefficientText(e.line, e.coefficient);
        }
        const BalanceResult result = checkBalance(lines, chem.catalog());
        EXPECT_EQ(result.balanced, c.balanced);
        EXPECT_EQ(result.unbalanced, c.unbalanced);
        EXPECT_EQ(result.balancedElements, c.balancedElements);
    }
}

// The second argument blanks the label when the balance is full, but does not silence the warning:
// an incomplete balance is still announced in the alert colour.
TEST(BalanceCheckTest, LabelAndDialog) {
    EXPECT_EQ(balanceLabel(true, false, app::Language::Russian),
              (LabelText{"Материальный баланс ПОЛНЫЙ", LabelColour::WindowText}));
    EXPECT_EQ(balanceLabel(true, false, app::Language::English),
              (LabelText{"Balance Ok", LabelColour::WindowText}));
    EXPECT_EQ(balanceLabel(true, true, app::Language::English),
              (LabelText{"", LabelColour::WindowText}));
    EXPECT_EQ(balanceLabel(false, true, app::Language::Russian),
              (LabelText{"Материальный баланс НЕПОЛНЫЙ", LabelColour::Alert}));
    // The state is recognised from the label's text, so a change of wording has to be made in both
    // places.
    EXPECT_TRUE(isNotBalancedText("Balance is NOT FULL"));
    EXPECT_FALSE(isNotBalancedText("Balance Ok"));

    // The fields are the verdict, the unbalanced elements and the balanced ones. With no balanced
    // element the second heading would stand over an empty list, so it is hidden.
    BalanceResult none{false, {"H", "O"}, {}};
    const BalanceLists hidden = balanceListsOf(none);
    EXPECT_EQ(hidden.unbalancedText, "H, O");
    EXPECT_EQ(hidden.balancedText, "");
    EXPECT_FALSE(hidden.showBalancedHeading);
    BalanceResult some{false, {"O"}, {"H", "Fe"}};
    const BalanceLists shown = balanceListsOf(some);
    EXPECT_EQ(shown.balancedText, "H, Fe");
    EXPECT_TRUE(shown.showBalancedHeading);
}

} // namespace
} // namespace molverix::balance
