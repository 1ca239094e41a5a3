// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/periodic_layout.h"

#include "dbedit/dbedit_fixture.h"

#include <gtest/gtest.h>

namespace molverix::dbedit {
namespace {

// Checks where the element buttons of a periodic table stand, how they are captioned and what
// their hints say. Buttons come out in the order of the element records, so element n is at index
// n - 1 here. Row and column of a record fix the position, and spaces in the caption push the
// symbol to one side.
TEST(PeriodicLayoutTest, ButtonsStandAtTheirRowsAndColumns) {
    const std::vector<ElementButtonPlace> buttons =
        periodicButtons(testing::deliveredElementRecords());
    ASSERT_GE(buttons.size(), 89u);
    const ElementButtonPlace& hydrogen = buttons[0]; // row 1, col 1, symbol on the left
    EXPECT_EQ(hydrogen.number, 1);
    // Column 1 gives 45 x 1 - 21 = 24, the same formula as for iron below.
    EXPECT_EQ(hydrogen.left, 24);
    EXPECT_EQ(hydrogen.top, 8);
    EXPECT_EQ(hydrogen.width, 46);
    EXPECT_EQ(hydrogen.height, 25);
    EXPECT_EQ(hydrogen.caption, "H   ");
    const ElementButtonPlace& iron = buttons[25]; // row 4, col 8, symbol on the right
    EXPECT_EQ(iron.left, 45 * 8 - 21);
    EXPECT_EQ(iron.top, 80);
    EXPECT_EQ(iron.caption, "   Fe");
    const ElementButtonPlace& lanthanum = buttons[56]; // row 11
    EXPECT_EQ(lanthanum.left, 33 - 9);
    EXPECT_EQ(lanthanum.width, 34);
    EXPECT_EQ(lanthanum.top, 264);
    EXPECT_EQ(lanthanum.caption, "  La");
    EXPECT_EQ(buttons[88].top, 296); // actinium, row 12
}

TEST(PeriodicLayoutTest, AtMostHundredTwentyButtons) {
    std::vector<app::ElementRecord> records;
    for (int number = 1; number <= 130; ++number) {
        records.push_back({number, "X", 1, 1, 1, true, "", ""});
    }
    // Records past the 120th get no button.
    EXPECT_EQ(periodicButtons(records).size(), 120u);
    // Rows outside the table take the nearest row's place: 0 stands like row 1 at 8, and 13 like
    // row 12 at 296.
    EXPECT_EQ(periodicRowTop(0), 8);
    EXPECT_EQ(periodicRowTop(13), 296);
}

TEST(PeriodicLayoutTest, HintsNameTheElementInTheLanguage) {
    const app::ElementRecord iron{26, "Fe", 55.845, 4, 8, false, "Железо", "Iron"};
    EXPECT_EQ(elementButtonHint(iron, 0), "26-Железо");
    EXPECT_EQ(elementButtonHint(iron, 1), "26-Железо");
    EXPECT_EQ(elementButtonHint(iron, 2), "26-Iron");
    // An unknown language number leaves just the element number, without a dash.
    EXPECT_EQ(elementButtonHint(iron, 3), "26");
}

} // namespace
} // namespace molverix::dbedit
