// SPDX-License-Identifier: GPL-3.0-or-later

#include "lines/compound_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace molverix::lines {
namespace {

// Checks the list of compound names offered for choice: two fixed entries, a blank one and a
// new-compound one in the chosen language, stand ahead of the sorted names. The order ignores case
// in Latin and Cyrillic and puts "Ё" right after "Е", with bytes deciding between names equal but
// for case. Repeated names are reported beside the list and stay in it.
TEST(CompoundItemsTest, SortsWithoutRegardToCaseLatinAndCyrillic) {
    const std::vector<std::string> names = {
        "яблочная кислота", "NaCl", "Ёлочная смола", "h2o", "H2O", "Вода", "азот", "Еда", "ЖЕЛЕЗО",
        "aCETONE",          "Abc"};
    const CompoundItems built = buildCompoundItems(names, app::Language::Russian);
    const std::vector<std::string> expected = {"  ",
                                               "Новое соединение",
                                               "Abc",
                                               "aCETONE",
                                               "H2O",
                                               "h2o",
                                               "NaCl",
                                               "азот",
                                               "Вода",
                                               "Еда",
                                               "Ёлочная смола",
                                               "ЖЕЛЕЗО",
                                               "яблочная кислота"};
    EXPECT_EQ(built.items, expected);
    EXPECT_TRUE(built.duplicates.empty());
}

// Sorting brings equal names together, and each equal pair of neighbours adds one entry, so a name
// stored n times is reported n - 1 times: three H2O give two.
TEST(CompoundItemsTest, DuplicatesArePairsOfEqualNeighbours) {
    const CompoundItems built =
        buildCompoundItems({"CO2", "H2O", "Fe", "H2O", "CO2", "H2O"}, app::Language::English);
    EXPECT_EQ(built.items[1], "New compound");
    EXPECT_EQ(built.duplicates, (std::vector<std::string>{"CO2", "H2O", "H2O"}));
    EXPECT_EQ(duplicateNameMessage("H2O", app::Language::Russian),
              "В базе данных есть несколько соединений с одним названием:\n\"H2O\".");
}

TEST(CompoundItemsTest, InvalidUtf8SortsWithoutHarm) {
    const CompoundItems built =
        buildCompoundItems({"\xFF\xFE", "b", "\xD0", "a\xE2\x82"}, app::Language::Russian);
    // Four names and the two fixed entries; checked first because the indexes below rely on it.
    ASSERT_EQ(built.items.size(), 6u);
    EXPECT_EQ(built.items[2], "a\xE2\x82");
    EXPECT_EQ(built.items[3], "b");
    EXPECT_TRUE(compoundNameLess("a", "B"));
    // Asked both ways round, as a sort needs a strict order.
    EXPECT_FALSE(compoundNameLess("B", "a"));
    EXPECT_TRUE(compoundNameLess("Ab", "ab")); // equal but for case: by bytes
}

} // namespace
} // namespace molverix::lines
