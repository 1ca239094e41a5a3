// SPDX-License-Identifier: GPL-3.0-or-later

#include "lines/line_tests.h"

#include "lines/compound_items.h"
#include "lines/memory_worksheet.h"
#include "support/chem_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace molverix::lines {
namespace {

// Checks the questions asked about single worksheet lines: whether a line is full, empty or fixed,
// and where a name stands in the compound list. Lines are numbered from 1 to 16, and 0 and 17
// probe the answers outside that range. Full and empty are not opposites: a chosen compound with a
// good coefficient but no usable mass is neither. The compound lists are filled before a compound
// is selected.
TEST(LineTestsTest, FullAndEmptyLines) {
    const struct {
        const char* name;
        const char* compound;
        const char* coefficient;
        const char* mass;
        bool full;
        bool empty;
    } cases[] = {
        {"coefficient 2, known compound, mass 0", "H2O", "2", "0", true, false},
        {"blanks around both numbers", "H2O", " 2 ", " 1,5 ", true, false},
        {"coefficient 0", "H2O", "0", "5", false, true},
        {"coefficient of letters", "H2O", "abc", "5", false, true},
        {"blank coefficient", "H2O", "", "5", false, true},
        {"blank mass", "H2O", "2", "", false, false},
        {"mass of letters", "H2O", "2", "five", false, false},
        {"blank compound", kBlankItem, "2", "5", false, true},
        {"the new-compound entry", "Новое соединение", "2", "5", false, true},
        {"negative coefficient", "H2O", "-1", "5", true, false},
    };
    testing::ChemFixture chem;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryWorksheet lines;
        chem.fillItems(lines);
        lines.selectCompound(4, c.compound);
        // Index 1 is the entry right after the blank one. Choosing it by position keeps the case
        // independent of the language the list was filled in.
        if (std::string(c.compound) == "Новое соединение") {
            lines.setCompoundIndex(4, 1);
        }
        lines.setCoefficientText(4, c.coefficient);
        lines.setMassText(4, c.mass);
        EXPECT_EQ(FullLine(lines, chem.catalog(), 4), c.full);
        EXPECT_EQ(EmptyLine(lines, chem.catalog(), 4), c.empty);
    }
    MemoryWorksheet lines;
    EXPECT_TRUE(EmptyLine(lines, chem.catalog(), 0));
    EXPECT_TRUE(EmptyLine(lines, chem.catalog(), 17));
    EXPECT_FALSE(FullLine(lines, chem.catalog(), 0));
    EXPECT_FALSE(FullLine(lines, chem.catalog(), 17));
}

// Being fixed differs from being full in two ways: a locked zero counts, although a zero
// coefficient makes a line empty, and the new-compound entry counts as a chosen compound.
TEST(LineTestsTest, IsFixedNeedsTheLockANumberAndAChosenCompound) {
    testing::ChemFixture chem;
    MemoryWorksheet lines;
    chem.fillItems(lines);
    const struct {
        const char* name;
        const char* compound; // nullptr: the new-compound entry
        const char* coefficient;
        bool locked;
        bool fixed;
    } cases[] = {
        {"locked number", "H2", "2", true, true},
        {"locked zero", "H2", "0", true, true},
        {"locked number with blanks around", "H2", " 3 ", true, true},
        {"locked comma number", "H2", "0,5", true, true},
        {"locked on the blank compound", "", "2", true, false},
        {"free number", "O2", "2", false, false},
        {"new-compound entry counts as chosen", nullptr, "1", true, true},
        {"locked but blank", "H2", "", true, false},
        {"locked but only blanks", "H2", "  ", true, false},
        {"locked but no number", "H2", "abc", true, false},
    };
    int line = 0;
    int fixed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++line;
        if (c.compound == nullptr) {
            lines.setCompoundIndex(line, 1);
        } else {
            lines.selectCompound(line, c.compound);
        }
        lines.setCoefficientText(line, c.coefficient);
        lines.setLocked(line, c.locked);
        EXPECT_EQ(isFixed(lines, line), c.fixed);
        fixed += c.fixed ? 1 : 0;
    }
    EXPECT_FALSE(isFixed(lines, 0));
    EXPECT_FALSE(isFixed(lines, 17));
    EXPECT_EQ(fixedCount(lines), fixed);
}

// The match is exact in case and blanks, and the first of equal names wins, so "H2O" gives 2 and
// not 4.
TEST(LineTestsTest, IndexFromName) {
    const std::vector<std::string> items = {"  ", "New compound", "H2O", "h2o", "H2O", " NaCl"};
    EXPECT_EQ(indexFromName(items, "H2O"), 2);
    EXPECT_EQ(indexFromName(items, "h2o"), 3);
    EXPECT_EQ(indexFromName(items, " NaCl"), 5);
    // Without its leading blank the name is not found. The answer 0 is also the position of the
    // blank entry, so an unknown name and a blank one look alike to the caller.
    EXPECT_EQ(indexFromName(items, "NaCl"), 0);
    EXPECT_EQ(indexFromName(items, "  "), 0);
    EXPECT_EQ(indexFromName(items, ""), 0);
    EXPECT_EQ(indexFromName(items, "New compound"), 1);
}

} // namespace
} // namespace molverix::lines
