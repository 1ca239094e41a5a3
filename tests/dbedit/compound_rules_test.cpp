// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/compound_rules.h"

#include "dbedit/dbedit_fixture.h"

#include <gtest/gtest.h>

namespace molverix::dbedit {
namespace {

using testing::deliveredElementRecords;

// Checks the rules that tidy, complete, weigh and mix compound records. A record holds parallel
// arrays of element numbers and counts, where element 0 marks an empty pair and -1 an unknown
// symbol. Completing a record tidies its pairs, then derives a missing name from the pairs or
// missing pairs from the name, and asks for removal when neither is left. Solutions are built by
// one weighted pass per compound into the same record, which can afterwards be scaled or
// completed. The element table is built on first use and shared by the tests, since loading it
// reads a file.
const chem::Elements& elements() {
    static const chem::Elements table(deliveredElementRecords());
    return table;
}

// Fills the slots from 0 upwards and leaves the rest as the record's defaults. The list must not
// be longer than the record's slots, because the index is not checked here.
app::CompoundRecord pairs(std::initializer_list<std::pair<int, double>> list,
                          std::string name = {}) {
    app::CompoundRecord record;
    record.name = std::move(name);
    std::size_t i = 0;
    for (const auto& [element, count] : list) {
        record.elements[i] = element;
        record.counts[i] = count;
        ++i;
    }
    return record;
}

TEST(CompoundRulesTest, VerifyCompNormalisesEveryPair) {
    const struct {
        const char* name;
        int element;
        double count;
        VerifyRule rule;
        int wantElement;
        double wantCount;
    } cases[] = {
        {"element with count 0 gets count 1", 8, 0, VerifyRule::Browser, 8, 1},
        {"count without element is emptied", 0, 3, VerifyRule::Browser, 0, 0},
        {"unknown symbol is emptied by the browser", -1, 2, VerifyRule::Browser, 0, 0},
        {"unknown symbol with count is kept by the dialog", -1, 2, VerifyRule::RecordDialog, -1, 2},
        {"unknown symbol without count is emptied by the dialog", -1, 0, VerifyRule::RecordDialog,
         0, 0},
        {"count without element is emptied by the dialog", 0, 3, VerifyRule::RecordDialog, 0, 0},
        {"a full pair stays", 26, 0.5, VerifyRule::Browser, 26, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case goes into slot 1 behind a valid hydrogen pair, so the test also shows that a
        // neighbouring pair keeps its place when slot 1 is emptied.
        app::CompoundRecord record = pairs({{1, 1}, {c.element, c.count}});
        verifyComposition(record, c.rule);
        EXPECT_EQ(record.elements[1], c.wantElement);
        EXPECT_EQ(record.counts[1], c.wantCount);
        EXPECT_EQ(record.elements[0], 1);
    }
}

TEST(CompoundRulesTest, CompleteRecordDerivesWhatIsMissing) {
    {
        SCOPED_TRACE("name without pairs gives H 2, O 1");
        app::CompoundRecord record = pairs({}, "H2O");
        EXPECT_EQ(completeRecord(elements(), record, VerifyRule::Browser), BeforePost::Store);
        EXPECT_EQ(record.elements[0], 1);
        EXPECT_EQ(record.counts[0], 2);
        EXPECT_EQ(record.elements[1], 8);
        EXPECT_EQ(record.counts[1], 1);
        EXPECT_EQ(record.elements[2], 0);
    }
    {
        SCOPED_TRACE("pairs without name give NaCl");
        // A count of 1 is left out of the derived name, hence NaCl and not Na1Cl1.
        app::CompoundRecord record = pairs({{11, 1}, {17, 1}});
        EXPECT_EQ(completeRecord(elements(), record, VerifyRule::Browser), BeforePost::Store);
        EXPECT_EQ(record.name, "NaCl");
    }
    {
        SCOPED_TRACE("a fractional count is written as the editor shows it");
        // Counts are rounded to four decimals in the name: 1.23456 becomes 1.2346.
        app::CompoundRecord record = pairs({{1, 0.5}, {8, 1.23456}});
        completeRecord(elements(), record, VerifyRule::Browser);
        EXPECT_EQ(record.name, "H0.5O1.2346");
    }
    {
        SCOPED_TRACE("neither name nor pairs: removed");
        // Both pairs look filled, but the browser rule empties them first: one has no element, the
        // other an unknown one. With no name either, nothing is left to store.
        app::CompoundRecord record = pairs({{0, 4}, {-1, 2}});
        EXPECT_EQ(completeRecord(elements(), record, VerifyRule::Browser), BeforePost::Remove);
    }
    {
        SCOPED_TRACE("an unparsable name is kept without pairs");
        app::CompoundRecord record = pairs({}, "Раствор чего-то");
        EXPECT_EQ(completeRecord(elements(), record, VerifyRule::Browser), BeforePost::Store);
        EXPECT_TRUE(compositionEmpty(record));
        EXPECT_EQ(record.name, "Раствор чего-то");
    }
    {
        SCOPED_TRACE("a name with pairs keeps both as they are");
        // Name and pairs disagree on purpose: carbon must survive, so the name is parsed only when
        // there are no pairs.
        app::CompoundRecord record = pairs({{6, 1}}, "H2O");
        completeRecord(elements(), record, VerifyRule::Browser);
        EXPECT_EQ(record.elements[0], 6);
        EXPECT_EQ(record.elements[1], 0);
    }
}

TEST(CompoundRulesTest, CountExtremesSkipNonPositiveCounts) {
    const app::CompoundRecord record = pairs({{1, 0.25}, {8, 7}, {6, -3}});
    EXPECT_EQ(largestCount(record), 7);
    EXPECT_EQ(smallestCount(record), 0.25);
    // 0 is the result when no count is positive, so callers must be ready for it before dividing
    // by it.
    EXPECT_EQ(largestCount(pairs({{1, -1}})), 0);
    EXPECT_EQ(smallestCount(pairs({})), 0);
}

TEST(CompoundRulesTest, PanelMoleMassReadsTheShownTexts) {
    std::array<PanelPair, app::kCompoundSlots> panel{};
    panel[0] = {1, "2"};
    panel[1] = {8, ""}; // empty count text counts as 1
    // Hydrogen gives 2 x 1.00794 = 2.01588 and oxygen 15.9994, together 18.01528.
    EXPECT_NEAR(panelMoleMass(elements(), panel), 2 * 1.00794 + 15.9994, 1e-9);
    panel[1] = {8, "abc"}; // a text that does not read counts as 0
    EXPECT_NEAR(panelMoleMass(elements(), panel), 2 * 1.00794, 1e-9);
    panel[1] = {-1, "1"}; // unknown symbol and unknown number weigh nothing
    panel[2] = {999, "1"};
    // A decimal comma reads like a point: 0.5 x 15.9994 = 7.9997 on top of hydrogen's 2.01588.
    panel[3] = {8, "0,5"};
    EXPECT_NEAR(panelMoleMass(elements(), panel), 2 * 1.00794 + 0.5 * 15.9994, 1e-9);
}

TEST(CompoundRulesTest, SolutionRecordWeighsBothCompounds) {
    // NaCl with soluteFraction 0.1 in H2O: Na 0.1, Cl 0.1, then H 2 x 0.9 = 1.8, O 1 x 0.9 = 0.9.
    app::CompoundRecord record;
    EXPECT_TRUE(addSolutionPass(record, pairs({{11, 1}, {17, 1}}), 0.1));
    // The second pass appends behind the first, so the pairs stand in the order in which the
    // compounds were added.
    EXPECT_TRUE(addSolutionPass(record, pairs({{1, 2}, {8, 1}}), 0.9));
    const int wantN[] = {11, 17, 1, 8};
    const double wantK[] = {0.1, 0.1, 1.8, 0.9};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(record.elements[i], wantN[i]);
        EXPECT_NEAR(record.counts[i], wantK[i], 1e-12);
    }
    // A shared element adds into its pair.
    EXPECT_TRUE(addSolutionPass(record, pairs({{8, 2}}), 0.5));
    // Oxygen is already in slot 3 with 0.9, and 2 x 0.5 = 1 is added there.
    EXPECT_NEAR(record.counts[3], 1.9, 1e-12);
}

TEST(CompoundRulesTest, SolutionAtFractionOneIsThePureSubstance) {
    // NaCl at soluteFraction 1 in H2O: the water's pairs weigh 0 and are left out, so the store
    // does not give them the count 1 (which would make NaClHO).
    app::CompoundRecord record;
    EXPECT_TRUE(addSolutionPass(record, pairs({{11, 1}, {17, 1}}), 1));
    EXPECT_TRUE(addSolutionPass(record, pairs({{1, 2}, {8, 1}}), 0));
    // The array's unnamed slots are zero, so this also proves that no water element was left
    // behind with a count of 0.
    EXPECT_EQ(record.elements, (std::array<int, app::kCompoundSlots>{11, 17}));
    EXPECT_EQ(record.counts, (std::array<double, app::kCompoundSlots>{1, 1}));
    record.name = "Раствор 1(NaCl)+0(H2O)";
    EXPECT_EQ(completeRecord(elements(), record, VerifyRule::Browser), BeforePost::Store);
    EXPECT_EQ(record.elements[2], 0);
    // A pair of count 0 in a compound (a record written by another program) adds nothing either.
    app::CompoundRecord mixed;
    EXPECT_TRUE(addSolutionPass(mixed, pairs({{11, 0}, {17, 1}}), 0.5));
    // Sodium with count 0 does not even reserve a slot: chlorine lands in slot 0 with 1 x 0.5.
    EXPECT_EQ(mixed.elements, (std::array<int, app::kCompoundSlots>{17}));
    EXPECT_EQ(mixed.counts[0], 0.5);
}

TEST(CompoundRulesTest, MoleMassInRangeRefusesCountsBeyondADouble) {
    const struct {
        const char* name;
        app::CompoundRecord record;
        bool inRange;
    } cases[] = {
        {"water", pairs({{1, 2}, {8, 1}}), true},
        {"hydrogen 1e308 alone weighs 1.008e308", pairs({{1, 1e308}}), true},
        {"oxygen 1e308 weighs 16e308", pairs({{8, 1e308}}), false},
        {"hydrogen and oxygen 1e308 together", pairs({{1, 1e308}, {8, 1e308}}), false},
        {"two pairs each in range, the sum is not", pairs({{1, 1e308}, {1, 1e308}}), false},
        {"a negative count beyond the range", pairs({{8, -1e308}}), false},
        {"a count without element weighs nothing", pairs({{0, 1e308}, {8, 1}}), true},
        {"an unknown element weighs nothing", pairs({{-1, 1e308}}), true},
        {"no pairs", pairs({}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moleMassInRange(elements(), c.record), c.inRange);
    }
    // The pair to correct is the one that weighs most, not the one with the largest count.
    EXPECT_EQ(heaviestPair(elements(), pairs({{1, 1e308}, {6, 2}, {8, 1e308}})), 2u);
    // Pairs are compared by the size of their mass without its sign, so the huge negative count
    // wins over 10 hydrogens.
    EXPECT_EQ(heaviestPair(elements(), pairs({{1, 10}, {8, -1e300}})), 1u);
    EXPECT_EQ(heaviestPair(elements(), pairs({{0, 1e308}, {8, 1}})), 1u);
    // Slot 0 is also the answer for a record without pairs, so the result alone does not tell that
    // a pair exists.
    EXPECT_EQ(heaviestPair(elements(), pairs({})), 0u);
}

TEST(CompoundRulesTest, SolutionRecordNeverWritesPastTheEighthPair) {
    app::CompoundRecord record = pairs({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}});
    // Seven slots are taken: element 8 gets the last one, element 9 finds none and makes the
    // result false, and element 1 still adds 3 to its count of 1. A false result therefore does
    // not mean an unchanged record.
    EXPECT_FALSE(addSolutionPass(record, pairs({{8, 1}, {9, 2}, {1, 3}}), 1));
    EXPECT_EQ(record.elements[7], 8);
    EXPECT_EQ(record.counts[0], 4); // the known element after the refused one is still added
}

TEST(CompoundRulesTest, ScaleSolutionBringsTheLargestCountBelowHundred) {
    app::CompoundRecord record = pairs({{1, 0.5}, {8, 250}});
    scaleSolution(record);
    // All counts shrink by the same factor, which keeps their ratio: 250 becomes 25 and 0.5
    // becomes 0.05.
    EXPECT_NEAR(record.counts[0], 0.05, 1e-12);
    EXPECT_NEAR(record.counts[1], 25, 1e-12);
    record = pairs({{1, 99.9}});
    scaleSolution(record);
    EXPECT_EQ(record.counts[0], 99.9);
    record = pairs({{1, 100}, {8, 12345}});
    scaleSolution(record);
    // The factor here is 1000, as a division by 100 would leave 123.45, still above the limit.
    EXPECT_NEAR(record.counts[1], 12.345, 1e-9);
}

TEST(CompoundRulesTest, SymbolCaseTextCapitalisesTheSymbol) {
    EXPECT_EQ(symbolCaseText("FE"), "Fe");
    EXPECT_EQ(symbolCaseText("fe"), "Fe");
    EXPECT_EQ(symbolCaseText("c"), "C");
    EXPECT_EQ(symbolCaseText(""), "");
    // A text that does not start with a Latin letter comes back unchanged, and so does the
    // Cyrillic one below.
    EXPECT_EQ(symbolCaseText("1x"), "1x");
    EXPECT_EQ(symbolCaseText("жЕ"), "жЕ");
}

} // namespace
} // namespace molverix::dbedit
