// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/whole_numbers.h"

#include "balance/balancing.h"
#include "lines/memory_worksheet.h"
#include "support/chem_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace molverix::balance {
namespace {

// The coefficient texts of `entries` (line, compound, typed coefficient or "" for free) after
// one pass, with whole numbers on or off.
std::vector<std::string> pass(testing::ChemFixture& chem,
                              const std::vector<std::tuple<int, std::string, std::string>>& entries,
                              bool whole) {
    lines::MemoryWorksheet lines;
    chem.fillItems(lines);
    for (const auto& [line, compound, coefficient] : entries) {
        lines.selectCompound(line, compound);
        lines.setCoefficientText(line, coefficient);
        lines.setLocked(line, !coefficient.empty());
    }
    Balancer balancer;
    balancer.setWholeNumbers(whole);
    balancer.solve(lines, chem.catalog(), app::Language::English);
    std::vector<std::string> texts;
    for (const auto& entry : entries) {
        texts.push_back(lines.coefficientText(std::get<0>(entry)));
    }
    return texts;
}

TEST(WholeNumbersTest, TheLargeRedoxReactionGetsItsSmallestWholeNumbers) {
    testing::ChemFixture chem(
        {"K4[Fe(CN)6]", "KMnO4", "H2SO4", "KHSO4", "Fe2(SO4)3", "MnSO4", "HNO3", "CO2", "H2O"});
    const std::vector<std::tuple<int, std::string, std::string>> entries = {
        {1, "K4[Fe(CN)6]", ""}, {2, "KMnO4", ""},      {3, "H2SO4", ""},
        {9, "KHSO4", ""},       {10, "Fe2(SO4)3", ""}, {11, "MnSO4", ""},
        {12, "HNO3", ""},       {13, "CO2", ""},       {14, "H2O", ""}};
    EXPECT_EQ(pass(chem, entries, true),
              (std::vector<std::string>{"10", "122", "299", "162", "5", "122", "60", "60", "188"}));
    // Off, the designed multiplier search leaves decimals.
    EXPECT_EQ(pass(chem, entries, false),
              (std::vector<std::string>{"0.053191", "0.648936", "1.590426", "0.861702", "0.026596",
                                        "0.648936", "0.319149", "0.319149", "1"}));
}

// Wherever the designed texts are whole already, or cannot be made whole, whole numbers change
// nothing: several solutions, locks, counts that are not whole, signs, forced zeros.
TEST(WholeNumbersTest, OtherwiseTheDesignedTextsStand) {
    const struct {
        const char* name;
        std::vector<std::tuple<int, std::string, std::string>> entries;
        std::vector<std::string> texts;
    } cases[] = {
        {"water", {{1, "H2", ""}, {2, "O2", ""}, {9, "H2O", ""}}, {"2", "1", "2"}},
        {"several solutions",
         {{1, "H2", ""}, {2, "O2", ""}, {9, "H2O", ""}, {10, "H2O2", ""}},
         {"4", "3", "2", "2"}},
        {"a lock", {{1, "H2", "3"}, {2, "O2", ""}, {9, "H2O", ""}}, {"3", "1.5", "3"}},
        {"a count that is not whole falls back",
         {{1, "H2.1", ""}, {2, "O2", ""}, {9, "H2O", ""}},
         {"1.904762", "1", "2"}},
        {"oxygen on the wrong side",
         {{1, "H2", ""}, {9, "O2", ""}, {10, "H2O", ""}},
         {"2", "-1", "2"}},
        {"everything a reagent: the sign is turned",
         {{1, "H2", ""}, {2, "O2", ""}, {3, "H2O", ""}},
         {"2", "1", "-2"}},
        {"a compound forced to zero",
         {{1, "H2", ""}, {2, "O2", ""}, {9, "H2O", ""}, {10, "CH4", ""}},
         {"2", "1", "2", ""}},
        {"no solution", {{1, "H2O", ""}, {9, "H2O2", ""}}, {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ChemFixture chem;
        EXPECT_EQ(pass(chem, c.entries, true), c.texts);
        EXPECT_EQ(pass(chem, c.entries, false), c.texts);
    }
}

WholeColumn column(int line, std::vector<std::pair<int, double>> pairs) {
    WholeColumn column;
    column.line = line;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        column.element[i] = pairs[i].first;
        column.count[i] = pairs[i].second;
    }
    return column;
}

TEST(WholeNumbersTest, RefusesWhatItCannotWriteExactly) {
    std::array<double, kSolutionLines + 1> solution{};
    solution[1] = 1;
    solution[9] = 1;
    // H_n = n/2 H2: fits while the coefficient has eight digits.
    const auto hydrogen = [&](double count) {
        return smallestWholeNumbers({column(1, {{1, count}}), column(9, {{1, 2}})}, solution);
    };
    ASSERT_TRUE(hydrogen(99'999'999));
    EXPECT_EQ((*hydrogen(99'999'999))[9], 99'999'999);
    EXPECT_EQ((*hydrogen(99'999'999))[1], 2);
    EXPECT_FALSE(hydrogen(199'999'999)) << "the coefficient would pass eight digits";
    EXPECT_FALSE(hydrogen(2.5)) << "a count that is not whole";
    // Two free variables: no single set of smallest numbers.
    EXPECT_FALSE(smallestWholeNumbers({column(1, {{1, 2}}), column(2, {{8, 2}}),
                                       column(9, {{1, 2}, {8, 1}}), column(10, {{1, 2}, {8, 2}})},
                                      solution));
    // Oriented as the solver's values: the same numbers whichever sign they come in.
    solution[1] = -1;
    solution[9] = -1;
    EXPECT_EQ((*hydrogen(4))[1], 1);
    EXPECT_EQ((*hydrogen(4))[9], 2);
}

} // namespace
} // namespace molverix::balance
