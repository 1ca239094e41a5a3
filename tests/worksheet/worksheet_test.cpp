// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/worksheet.h"

#include "lines/compound_items.h"
#include "lines/line_tests.h"
#include "lines/memory_worksheet.h"
#include "support/chem_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace molverix::worksheet {

using namespace molverix::lines;
namespace {

// A worksheet on the fixture tables, without a worksheet table (nothing saved or restored).
class WorksheetTest : public ::testing::Test {
protected:
    WorksheetTest() : sheet(lines, chem.catalog(), nullptr, app::Language::Russian) {
        (void)sheet.buildItems();
    }

    void choose(int line, const std::string& compound) {
        lines.selectCompound(line, compound);
        ASSERT_EQ(sheet.compoundChosen(line, false), CompoundChange::Done);
    }
    void typeCoefficient(int line, const std::string& text) {
        lines.setCoefficientText(line, text);
        sheet.coefficientTyped(line);
    }
    void typeMass(int line, const std::string& text) {
        lines.setMassText(line, text);
        sheet.massTyped(line);
    }
    void expectIdle() {
        EXPECT_FALSE(lines.updating());
        EXPECT_EQ(lines.waitDepth(), 0);
    }

    testing::ChemFixture chem;
    MemoryWorksheet lines;
    Worksheet sheet;
};

TEST_F(WorksheetTest, TypicalUseFromCompoundsToMasses) {
    choose(1, "H2");
    choose(2, "O2");
    EXPECT_EQ(lines.solutionLabel().text, "Решение отсутствует");
    choose(9, "H2O");
    EXPECT_EQ(lines.coefficientText(1), "2");
    EXPECT_EQ(lines.coefficientText(2), "1");
    EXPECT_EQ(lines.coefficientText(9), "2");
    EXPECT_EQ(lines.solutionLabel(), (LabelText{"Решение единственно", LabelColour::WindowText}));
    EXPECT_FALSE(lines.locked(1));

    typeMass(1, "4");
    EXPECT_EQ(lines.lastLine(), 1);
    EXPECT_TRUE(lines.reference(1));
    EXPECT_EQ(lines.massText(1), "4");
    EXPECT_EQ(lines.massText(2), "32.00000");
    EXPECT_EQ(lines.massText(9), "36.00000");
    EXPECT_EQ(lines.massText(3), "");
    EXPECT_EQ(lines.balanceLabel(),
              (LabelText{"Материальный баланс ПОЛНЫЙ", LabelColour::WindowText}));
    EXPECT_TRUE(lines.messages().empty());
    expectIdle();
}

TEST_F(WorksheetTest, TypedCoefficientIsLockedAndRebalancedAround) {
    choose(1, "H2");
    choose(2, "O2");
    choose(9, "H2O");
    typeMass(1, "4");
    typeCoefficient(1, "3");
    EXPECT_TRUE(lines.locked(1));
    EXPECT_EQ(lines.coefficientText(2), "1.5");
    EXPECT_EQ(lines.coefficientText(9), "3");
    // 4 g of H2 is 2 mol; per unit coefficient 2/3 mol.
    EXPECT_EQ(lines.massText(2), "32.00000");
    EXPECT_EQ(lines.massText(9), "36.00000");

    // Unlocking balances to whole numbers again; the typed 3 becomes a computed 2.
    sheet.freeCoefficient(1);
    EXPECT_FALSE(lines.locked(1));
    EXPECT_EQ(lines.coefficientText(1), "2");
    EXPECT_EQ(lines.coefficientText(2), "1");
    // Locking keeps the value shown and balances around it.
    sheet.lockCoefficient(2);
    EXPECT_TRUE(lines.locked(2));
    EXPECT_EQ(lines.coefficientText(1), "2");
    EXPECT_EQ(lines.coefficientText(9), "2");
    expectIdle();
}

// A lock keeps a value; a coefficient edit that holds no number has none to keep.
TEST_F(WorksheetTest, ACoefficientWithoutANumberIsNoLock) {
    choose(1, "H2");
    choose(2, "O2");
    choose(9, "H2O");
    EXPECT_TRUE(sheet.lockMenuFor(2).canLock);

    // Emptying K2 by typing frees the line; the pass balances around it and leaves the edit
    // empty, as the user left it.
    for (const char* typed : {"", "abc", "-"}) {
        SCOPED_TRACE(typed);
        typeCoefficient(2, typed);
        EXPECT_EQ(lines.coefficientText(2), typed);
        EXPECT_FALSE(lines.locked(2));
        EXPECT_EQ(lines.coefficientText(1), "2");
        EXPECT_EQ(lines.coefficientText(9), "2");
        EXPECT_EQ(lines.solutionLabel().text, "Решение единственно");
        const LockMenu menu = sheet.lockMenuFor(2);
        EXPECT_FALSE(menu.canLock) << "nothing to fix";
        EXPECT_FALSE(menu.canFree);
    }
    // The next pass writes the free line.
    choose(9, "H2O");
    EXPECT_EQ(lines.coefficientText(2), "1");

    // Locking an empty edit all the same (the menu does not offer it) balances it as free: the
    // pass writes its value and the lock, which held nothing, is gone.
    typeCoefficient(2, "");
    sheet.lockCoefficient(2);
    EXPECT_EQ(lines.coefficientText(1), "2");
    EXPECT_EQ(lines.coefficientText(2), "1");
    EXPECT_EQ(lines.coefficientText(9), "2");
    EXPECT_FALSE(lines.locked(2));
    EXPECT_EQ(lines.solutionLabel().text, "Решение единственно");
    expectIdle();
}

TEST_F(WorksheetTest, WithoutAutomaticCoefficientsOnlyMassesAreComputed) {
    lines.setAutoCoefficients(false);
    sheet.toggleAutoCoefficients();
    EXPECT_EQ(lines.solutionLabel().text, "");
    choose(1, "H2");
    choose(2, "O2");
    choose(9, "H2O");
    EXPECT_EQ(lines.coefficientText(1), "");
    typeCoefficient(1, "2");
    typeCoefficient(2, "1");
    typeCoefficient(9, "2");
    EXPECT_TRUE(lines.locked(1));
    EXPECT_EQ(lines.solutionLabel().text, "");
    typeMass(9, "9");
    EXPECT_EQ(lines.massText(1), "1.00000");
    EXPECT_EQ(lines.massText(2), "8.00000");
    EXPECT_EQ(lines.balanceLabel().text, "Материальный баланс ПОЛНЫЙ");
    typeCoefficient(2, "2");
    EXPECT_EQ(lines.massText(2), "16.00000");
    EXPECT_EQ(lines.balanceLabel(),
              (LabelText{"Материальный баланс НЕПОЛНЫЙ", LabelColour::Alert}));
    const auto dialog = sheet.balanceLabelClicked(lines.balanceLabel().text);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->unbalancedText, "O");
    EXPECT_EQ(dialog->balancedText, "H");
    EXPECT_TRUE(dialog->showBalancedHeading);
    EXPECT_FALSE(sheet.balanceLabelClicked("Материальный баланс ПОЛНЫЙ"));

    // Switching automatic coefficients on balances around the three locks.
    lines.setAutoCoefficients(true);
    sheet.toggleAutoCoefficients();
    EXPECT_EQ(lines.solutionLabel().text, "Решение отсутствует");
    const auto reasons = sheet.solutionLabelClicked(lines.solutionLabel().text);
    ASSERT_TRUE(reasons);
    EXPECT_TRUE(reasons->locksImpossible);
    EXPECT_FALSE(sheet.solutionLabelClicked("Решение единственно"));
    expectIdle();
}

TEST_F(WorksheetTest, MassRules) {
    choose(1, "H2");
    choose(2, "O2");
    choose(9, "H2O");
    choose(3, "C"); // cannot take part: its coefficient is empty, so the line is empty

    typeMass(3, "5");
    ASSERT_EQ(lines.messages().size(), 1u);
    EXPECT_EQ(lines.messages()[0].text, "Нельзя задавать массу, если не заданы соединение и/или "
                                        "коэффициент уравнения при соединени");
    EXPECT_EQ(lines.messages()[0].icon, WorksheetMessage::Icon::Error);
    EXPECT_EQ(lines.massText(3), "");
    EXPECT_EQ(lines.lastLine(), 0);
    typeMass(3, ""); // deleting the mass of an empty line is no mass typed
    EXPECT_EQ(lines.messages().size(), 1u);

    typeMass(2, "16");
    EXPECT_EQ(lines.massText(1), "2.00000");
    typeMass(9, "36");
    EXPECT_TRUE(lines.reference(9));
    EXPECT_FALSE(lines.reference(2));
    EXPECT_EQ(lines.massText(2), "32.00000"); // the old reference is recomputed

    // An unreadable mass on another full line does not move the reference and is overwritten.
    typeMass(1, "abc");
    EXPECT_EQ(lines.lastLine(), 9);
    EXPECT_EQ(lines.massText(1), "4.00000");

    // Deleting the reference mass empties every mass, the reference line stays.
    typeMass(9, "");
    for (int line = 1; line <= kLineCount; ++line) {
        EXPECT_EQ(lines.massText(line), "") << line;
    }
    EXPECT_EQ(lines.lastLine(), 9);
    EXPECT_TRUE(lines.reference(9));
    expectIdle();
}

TEST_F(WorksheetTest, NegativeZeroAndWeightlessMasses) {
    lines.setAutoCoefficients(false);
    sheet.toggleAutoCoefficients();
    choose(1, "H2");
    choose(2, "Раствор");
    choose(9, "H2O");
    typeCoefficient(1, "2");
    typeCoefficient(2, "1");
    typeCoefficient(9, "-2");
    choose(10, "O2");
    typeCoefficient(10, "0");
    typeMass(1, "4");
    EXPECT_EQ(lines.massText(9), "-36.00000");
    EXPECT_EQ(lines.massText(2), "0.00000"); // a compound that weighs nothing
    EXPECT_EQ(lines.massText(10), "");       // coefficient 0: an empty line

    // A reference compound that weighs nothing gives no amount: the other masses stay empty.
    typeMass(2, "5");
    EXPECT_EQ(lines.lastLine(), 2);
    EXPECT_EQ(lines.massText(2), "5");
    EXPECT_EQ(lines.massText(1), "");
    EXPECT_EQ(lines.massText(9), "");
    expectIdle();
}

TEST_F(WorksheetTest, AnEarlyStoppingPassRefreshesOnlyTheBalanceVerdict) {
    choose(1, "H2");
    choose(2, "H2"); // two columns of one element: still a pass
    EXPECT_EQ(lines.balanceLabel().text, "Материальный баланс ПОЛНЫЙ");
    lines.setMassText(1, "kept");
    lines.selectCompound(2, kBlankItem);
    ASSERT_EQ(sheet.compoundChosen(2, false), CompoundChange::Done); // one column left
    EXPECT_EQ(lines.solutionLabel().text, "Решение отсутствует");
    EXPECT_EQ(lines.massText(1), "kept") << "no mass calculation";
    // Line 1 keeps the coefficient of the pass before, which no longer balances.
    EXPECT_EQ(lines.balanceLabel().text, "Материальный баланс НЕПОЛНЫЙ");

    // Every line locked: 3 H2 = 2 H2 is not balanced, whatever an earlier state was.
    choose(9, "H2");
    typeCoefficient(1, "3");
    lines.setMassText(1, "kept");
    typeCoefficient(9, "3");
    EXPECT_EQ(lines.solutionLabel().text, "Решение отсутствует");
    EXPECT_EQ(lines.balanceLabel().text, "Материальный баланс ПОЛНЫЙ");
    typeCoefficient(9, "2");
    EXPECT_EQ(lines.solutionLabel().text, "Решение отсутствует");
    EXPECT_EQ(lines.balanceLabel(),
              (LabelText{"Материальный баланс НЕПОЛНЫЙ", LabelColour::Alert}));
    EXPECT_FALSE(sheet.lastBalance().balanced);
    EXPECT_EQ(lines.massText(1), "kept");
    expectIdle();
}

TEST_F(WorksheetTest, ACoefficientTypedWithoutAutomaticCoefficientsKeepsTheSolutionCurrent) {
    choose(1, "H2");
    choose(2, "O2");
    choose(9, "H2O");
    EXPECT_EQ(lines.coefficientText(1), "2");
    lines.setAutoCoefficients(false);
    sheet.toggleAutoCoefficients();
    typeCoefficient(2, "5");
    EXPECT_TRUE(lines.locked(2));
    // Switching back on finds the earlier solution current: no pass around the new lock.
    lines.setAutoCoefficients(true);
    sheet.toggleAutoCoefficients();
    EXPECT_EQ(lines.coefficientText(1), "2");
    EXPECT_EQ(lines.coefficientText(9), "2");
    EXPECT_EQ(lines.solutionLabel().text, "Решение единственно");
}

TEST_F(WorksheetTest, HandlersDoNothingWhileUpdating) {
    choose(1, "H2");
    lines.setUpdating(true);
    lines.setCoefficientText(1, "5");
    sheet.coefficientTyped(1);
    lines.setMassText(1, "5");
    sheet.massTyped(1);
    lines.selectCompound(2, "O2");
    EXPECT_EQ(sheet.compoundChosen(2, false), CompoundChange::Done);
    EXPECT_FALSE(lines.locked(1));
    EXPECT_EQ(lines.lastLine(), 0);
    EXPECT_EQ(lines.coefficientText(2), "");
}

TEST_F(WorksheetTest, NewCompoundEntry) {
    choose(1, "H2");
    choose(9, "H2O");
    lines.setCompoundIndex(2, 1);
    EXPECT_EQ(lines.compoundName(2), "Новое соединение");
    EXPECT_EQ(sheet.compoundChosen(2, true), CompoundChange::Done); // still dropped down
    EXPECT_EQ(sheet.compoundChosen(2, false), CompoundChange::OpenNewCompound);
    EXPECT_FALSE(sheet.newCompoundRequested(2));
    lines.setCompoundIndex(5, 1);
    EXPECT_TRUE(sheet.newCompoundRequested(5));
    sheet.newCompoundCancelled(5);
    EXPECT_EQ(lines.compoundIndex(5), 0);

    // The record dialog stores the compound; the worksheet takes it into every list.
    app::CompoundRecord ozone;
    ozone.name = "O3";
    ozone.elements[0] = 8;
    ozone.counts[0] = 3;
    chem.compounds().insert(ozone);
    sheet.newCompoundConfirmed(2, "O3");
    EXPECT_EQ(lines.compoundName(2), "O3");
    EXPECT_EQ(lines.compoundName(1), "H2");
    EXPECT_EQ(lines.compoundName(9), "H2O");
    EXPECT_EQ(lines.coefficientText(1), "3");
    EXPECT_EQ(lines.coefficientText(2), "1");
    EXPECT_EQ(lines.coefficientText(9), "3");
    EXPECT_NE(indexFromName(lines.compoundItems(), "O3"), 0);
    expectIdle();
}

TEST_F(WorksheetTest, ClearLinesKeepsTheReferenceMark) {
    choose(1, "H2");
    choose(2, "O2");
    choose(9, "H2O");
    typeMass(1, "4");
    sheet.lockCoefficient(2);
    sheet.clearLines();
    for (int line = 1; line <= kLineCount; ++line) {
        EXPECT_EQ(lines.coefficientText(line), "");
        EXPECT_EQ(lines.compoundIndex(line), 0);
        EXPECT_EQ(lines.massText(line), "");
        EXPECT_FALSE(lines.locked(line));
    }
    EXPECT_EQ(lines.lastLine(), 1);
    EXPECT_TRUE(lines.reference(1));
    EXPECT_EQ(lines.solutionLabel().text, "");
    EXPECT_EQ(lines.balanceLabel().text, "");
    // Free and empty: neither command applies.
    EXPECT_FALSE(sheet.lockMenuFor(2).canLock);
    EXPECT_FALSE(sheet.lockMenuFor(2).canFree);
}

TEST_F(WorksheetTest, SeesCompoundChangesMadeThroughAnyConnection) {
    choose(1, "H2");
    choose(2, "O2");
    choose(9, "H2O");
    typeMass(1, "4");
    ASSERT_EQ(lines.massText(9), "36.00000");

    // Another window's copy of OUR.DB turns the product into hydrogen peroxide.
    {
        app::CompoundTable other = app::CompoundTable::open(chem.dir().str());
        app::CompoundRecord water = *other.findByName("H2O");
        water.counts[1] = 2;
        ASSERT_TRUE(other.update(water));
    }
    typeCoefficient(2, "1");
    EXPECT_EQ(lines.coefficientText(1), "1");
    EXPECT_EQ(lines.coefficientText(9), "1");
    EXPECT_EQ(lines.massText(9), "68.00000");

    // A change through the worksheet's own table object counts as well.
    ASSERT_TRUE(chem.compounds().remove(chem.compounds().findByName("O2")->id));
    typeMass(1, "2");
    EXPECT_EQ(lines.massText(2), "");
    EXPECT_EQ(lines.massText(9), "34.00000");
}

TEST(WorksheetItemsTest, BuildItemsWarnsOncePerDuplicatePair) {
    testing::ChemFixture chem({"H2O", "h2o", "NaCl", "H2O", "H2O", "Cl2"});
    MemoryWorksheet lines;
    Worksheet sheet(lines, chem.catalog(), nullptr, app::Language::English);
    EXPECT_FALSE(sheet.buildItems());
    const std::vector<std::string> expected = {"  ",  "New compound", "Cl2", "H2O",
                                               "H2O", "H2O",          "h2o", "NaCl"};
    EXPECT_EQ(lines.compoundItems(), expected);
    ASSERT_EQ(lines.messages().size(), 2u);
    EXPECT_EQ(lines.messages()[0].text,
              "Database includes a number of compounds with one name:\n\"H2O\".");
    EXPECT_EQ(lines.messages()[0].icon, WorksheetMessage::Icon::Warning);
    EXPECT_EQ(lines.messages()[0].helpContext, kDuplicateNameHelpContext);
    EXPECT_EQ(lines.waitDepth(), 0);
}

TEST(WorksheetItemsTest, EmptyTableGivesTheTwoFixedEntries) {
    testing::ChemFixture chem(std::vector<std::string>{});
    MemoryWorksheet lines;
    Worksheet sheet(lines, chem.catalog(), nullptr, app::Language::Russian);
    (void)sheet.buildItems();
    EXPECT_EQ(lines.compoundItems(), (std::vector<std::string>{"  ", "Новое соединение"}));
    EXPECT_EQ(lines.balanceLabel().text, "");
}

} // namespace
} // namespace molverix::worksheet
