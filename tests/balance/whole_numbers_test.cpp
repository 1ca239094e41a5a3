// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/whole_numbers.h"

#include "balance/balance_check.h"
#include "balance/balancing.h"
#include "lines/memory_worksheet.h"
#include "support/chem_fixture.h"
#include "support/exact_reactions.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(WholeNumbersTest, WritesEveryDigitAndRefusesOnlyWhatIsNotWhole) {
    std::array<double, kSolutionLines + 1> solution{};
    solution[1] = 1;
    solution[9] = 1;
    // H_n = n/2 H2: the coefficient of H2 grows with n, past the eight digits of an edit and
    // past 64 bits.
    const auto hydrogen = [&](double count) {
        return smallestWholeNumbers({column(1, {{1, count}}), column(9, {{1, 2}})}, solution);
    };
    ASSERT_TRUE(hydrogen(99'999'999));
    EXPECT_EQ((*hydrogen(99'999'999))[9], "99999999");
    EXPECT_EQ((*hydrogen(99'999'999))[1], "2");
    ASSERT_TRUE(hydrogen(199'999'999)) << "eight digits are the edit's width, no limit";
    EXPECT_EQ((*hydrogen(199'999'999))[9], "199999999");
    ASSERT_TRUE(hydrogen(1e30));
    EXPECT_EQ((*hydrogen(1e30))[9], "500000000000000009942312419328") << "every digit";
    EXPECT_EQ((*hydrogen(1e30))[1], "1");
    EXPECT_EQ((*hydrogen(1e30))[2], "") << "a line without a column";
    EXPECT_FALSE(hydrogen(2.5)) << "a count that is not whole";
    // Two free variables: no single set of smallest numbers, but the exact system says so.
    const std::vector<WholeColumn> several = {column(1, {{1, 2}}), column(2, {{8, 2}}),
                                              column(9, {{1, 2}, {8, 1}}),
                                              column(10, {{1, 2}, {8, 2}})};
    EXPECT_FALSE(smallestWholeNumbers(several, solution));
    ASSERT_TRUE(SolveWholeSystem(several, solution));
    EXPECT_EQ(SolveWholeSystem(several, solution)->freeVariables, 2);
    // Oriented as the solver's values: the same numbers whichever sign they come in.
    solution[1] = -1;
    solution[9] = -1;
    EXPECT_EQ((*hydrogen(4))[1], "1");
    EXPECT_EQ((*hydrogen(4))[9], "2");
    // A compound that cannot take part is 0; its line stays blank on the worksheet.
    const auto forced =
        smallestWholeNumbers({column(1, {{1, 2}}), column(2, {{8, 2}}), column(9, {{1, 2}, {8, 1}}),
                              column(10, {{6, 1}, {1, 4}})},
                             {});
    ASSERT_TRUE(forced);
    EXPECT_EQ((*forced)[10], "0");
    EXPECT_EQ((*forced)[9], "2");
}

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

// The worksheet entries of a reaction: reagents on lines 1.., products on 9.., all free.
std::vector<std::tuple<int, std::string, std::string>>
Entries(const testing::GeneratedReaction& reaction) {
    std::vector<std::tuple<int, std::string, std::string>> entries;
    for (std::size_t i = 0; i < reaction.reagents.size(); ++i) {
        entries.emplace_back(static_cast<int>(i) + 1, reaction.reagents[i], "");
    }
    for (std::size_t i = 0; i < reaction.products.size(); ++i) {
        entries.emplace_back(static_cast<int>(i) + 9, reaction.products[i], "");
    }
    return entries;
}

std::vector<std::string> Texts(const std::vector<testing::ExactWhole>& numbers) {
    std::vector<std::string> texts;
    for (const testing::ExactWhole& number : numbers) {
        texts.push_back(number.str());
    }
    return texts;
}

// The five reactions of the large molecule: their numbers pass eight digits, and its own
// coefficient lies more than 5e-7 below the others.
TEST(WholeNumbersTest, TheLargeMoleculeGetsItsExactSmallestNumbers) {
    const std::vector<testing::GeneratedReaction> reactions = testing::PolymerReactions();
    std::vector<std::string> names;
    for (const auto& reaction : reactions) {
        for (const std::string& compound : reaction.compounds()) {
            names.push_back(compound);
        }
    }
    testing::ChemFixture chem(names, CorpusElementRecords());
    for (const auto& reaction : reactions) {
        SCOPED_TRACE(reaction.kind);
        const testing::ExactAnswer exact =
            testing::ExactAnswerOf(reaction.reagents, reaction.products);
        ASSERT_EQ(exact.freeVariables, 1);
        EXPECT_EQ(Texts(exact.smallest), Texts(reaction.answer)) << "the table itself";
        EXPECT_EQ(pass(chem, Entries(reaction), true), Texts(reaction.answer));
    }
}

// Reactions of random compounds with counts up to 10^9 and up to 10^18, whose numbers reach
// 10^50: exact in both arithmetics, the 64-bit one and the unbounded one.
TEST(WholeNumbersTest, CountsUpTo1e18GiveTheExactSmallestNumbers) {
    testing::ReactionCorpus corpus(20240611);
    std::vector<testing::GeneratedReaction> reactions;
    for (int i = 0; i < 60; ++i) {
        reactions.push_back(corpus.random(1e9, "counts up to 1e9"));
    }
    for (int i = 0; i < 140; ++i) {
        reactions.push_back(corpus.random(1e18, "counts up to 1e18"));
    }
    std::vector<std::string> names;
    for (const auto& reaction : reactions) {
        for (const std::string& compound : reaction.compounds()) {
            names.push_back(compound);
        }
    }
    testing::ChemFixture chem(names, CorpusElementRecords());
    chem.catalog().refresh(); // look-ups kept, as the worksheet keeps them
    lines::MemoryWorksheet listed;
    chem.fillItems(listed);
    const std::vector<std::string> items = listed.compoundItems();
    int narrow = 0;
    int unbounded = 0;
    std::size_t longest = 0;
    for (const auto& reaction : reactions) {
        SCOPED_TRACE(reaction.kind + ": " + reaction.equation());
        lines::MemoryWorksheet lines;
        lines.setCompoundItems(items);
        const auto entries = Entries(reaction);
        for (const auto& [line, compound, coefficient] : entries) {
            lines.selectCompound(line, compound);
        }
        Balancer balancer;
        balancer.setWholeNumbers(true);
        ASSERT_TRUE(balancer.solve(lines, chem.catalog(), app::Language::English));
        EXPECT_EQ(balancer.verdict(), SolutionVerdict::Unique);
        std::vector<std::string> texts;
        std::vector<WholeColumn> columns;
        for (const auto& [line, compound, coefficient] : entries) {
            texts.push_back(lines.coefficientText(line));
            const auto record = chem.catalog().findCompound(compound);
            ASSERT_TRUE(record);
            columns.push_back(WholeColumn{line, record->elements, record->counts});
            longest = std::max(longest, texts.back().size());
        }
        EXPECT_EQ(texts, Texts(reaction.answer));
        const auto solved = SolveWholeSystem(columns, {});
        ASSERT_TRUE(solved);
        ++(solved->unbounded ? unbounded : narrow);
    }
    EXPECT_GT(narrow, 10) << "the 64-bit path";
    EXPECT_GT(unbounded, 10) << "the unbounded path";
    EXPECT_GT(longest, 36u) << "numbers of 10^18 x 10^18";
}

// Counts of 10^9 and more, on elements whose rows depend on each other: the floating
// elimination keeps residues far above its tolerance where rows should vanish and misjudges how
// many solutions there are. With whole numbers on, the exact reduction decides: its verdict and
// numbers are those of an exact rational nullspace, and the element balance holds exactly.
TEST(WholeNumbersTest, TheExactSystemDecidesOnHugeCounts) {
    testing::ReactionCorpus corpus(99);
    std::vector<testing::GeneratedReaction> reactions;
    for (int i = 0; i < 400; ++i) {
        reactions.push_back(corpus.tied(i % 2 == 0 ? 1e12 : 1e18, i % 4 == 3 ? 1 : 0));
    }
    std::vector<std::string> names;
    for (const auto& reaction : reactions) {
        for (const std::string& compound : reaction.compounds()) {
            names.push_back(compound);
        }
    }
    testing::ChemFixture chem(names, CorpusElementRecords());
    chem.catalog().refresh();
    lines::MemoryWorksheet listed;
    chem.fillItems(listed);
    const std::vector<std::string> items = listed.compoundItems();
    std::array<int, 3> verdicts{};
    int floatingMisjudged = 0;
    for (const auto& reaction : reactions) {
        SCOPED_TRACE(reaction.equation());
        const auto entries = Entries(reaction);
        std::array<SolutionVerdict, 2> verdict{};
        for (const bool whole : {false, true}) {
            lines::MemoryWorksheet lines;
            lines.setCompoundItems(items);
            for (const auto& [line, compound, coefficient] : entries) {
                lines.selectCompound(line, compound);
            }
            Balancer balancer;
            balancer.setWholeNumbers(whole);
            balancer.solve(lines, chem.catalog(), app::Language::English);
            verdict[whole ? 1 : 0] = balancer.verdict();
            if (!whole) {
                continue;
            }
            const SolutionVerdict expected = reaction.freeVariables == 0 ? SolutionVerdict::None
                                             : reaction.freeVariables == 1
                                                 ? SolutionVerdict::Unique
                                                 : SolutionVerdict::Several;
            EXPECT_EQ(balancer.verdict(), expected);
            ++verdicts[static_cast<std::size_t>(std::min(reaction.freeVariables, 2))];
            if (reaction.freeVariables == 0) {
                continue;
            }
            std::vector<std::string> texts;
            int sign = 0;
            for (const auto& entry : entries) {
                texts.push_back(lines.coefficientText(std::get<0>(entry)));
            }
            if (reaction.freeVariables == 1) {
                std::vector<std::string> expectedTexts;
                std::vector<std::string> turned;
                for (const testing::ExactWhole& number : reaction.answer) {
                    expectedTexts.push_back(number == 0 ? "" : number.str());
                    turned.push_back(number == 0 ? "" : testing::ExactWhole(-number).str());
                    sign += number.sign();
                }
                // On a tie of signs either orientation is the program's to choose.
                if (sign == 0 && texts == turned) {
                    expectedTexts = turned;
                }
                EXPECT_EQ(texts, expectedTexts);
            }
            // Whatever the numbers, they balance every element to the last atom, and with
            // several solutions every free variable takes part.
            const BalanceResult check = checkBalance(lines, chem.catalog());
            EXPECT_TRUE(check.balanced) << joinSymbols(check.unbalanced);
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [](const std::string& text) { return !text.empty(); }));
        }
        floatingMisjudged += verdict[0] != verdict[1] ? 1 : 0;
    }
    EXPECT_GT(verdicts[0], 5) << "no solution";
    EXPECT_GT(verdicts[1], 50) << "one solution";
    EXPECT_GT(verdicts[2], 3) << "several";
    EXPECT_GT(floatingMisjudged, 10) << "cases the floating solver alone gets wrong";
}

} // namespace
} // namespace molverix::balance
