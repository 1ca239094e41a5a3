// SPDX-License-Identifier: GPL-3.0-or-later

#include "lines/line_tests.h"

#include "lines/compound_items.h"
#include "lines/memory_worksheet.h"
#include "worksheet/chem_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace molverix::lines {
namespace {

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

TEST(LineTestsTest, IsFixedNeedsTheLockAndAChosenCompound) {
    testing::ChemFixture chem;
    MemoryWorksheet lines;
    chem.fillItems(lines);
    lines.selectCompound(1, "H2");
    lines.setLocked(1, true);
    lines.setLocked(2, true); // blank compound
    lines.selectCompound(3, "O2");
    lines.setCompoundIndex(4, 1); // the new-compound entry counts as chosen
    lines.setLocked(4, true);
    EXPECT_TRUE(IsFixed(lines, 1));
    EXPECT_FALSE(IsFixed(lines, 2));
    EXPECT_FALSE(IsFixed(lines, 3));
    EXPECT_TRUE(IsFixed(lines, 4));
    EXPECT_FALSE(IsFixed(lines, 0));
    EXPECT_EQ(GetNumFixed(lines), 2);
}

TEST(LineTestsTest, IndexFromName) {
    const std::vector<std::string> items = {"  ", "New compound", "H2O", "h2o", "H2O", " NaCl"};
    EXPECT_EQ(IndexFromName(items, "H2O"), 2);
    EXPECT_EQ(IndexFromName(items, "h2o"), 3);
    EXPECT_EQ(IndexFromName(items, " NaCl"), 5);
    EXPECT_EQ(IndexFromName(items, "NaCl"), 0);
    EXPECT_EQ(IndexFromName(items, "  "), 0);
    EXPECT_EQ(IndexFromName(items, ""), 0);
    EXPECT_EQ(IndexFromName(items, "New compound"), 1);
}

} // namespace
} // namespace molverix::lines
