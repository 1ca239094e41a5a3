// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/divide_rules.h"

#include <gtest/gtest.h>

namespace molverix::dbedit {
namespace {

// Checks the steps of dividing a compound's counts by a typed number. Opening takes the clicked
// count and all counts, refuses a clicked count that is not positive, and otherwise yields two
// divisor limits and a proposed text. The typed text is then checked against those limits, and an
// accepted divisor goes on to the division. The small limit is the largest count / 100 and the
// large one the smallest positive count / 0.0001, so counts 1 and 500 give 5 and 10000.
TEST(DivideRulesTest, OpeningSetsTheLimitsAndProposesTheClickedCount) {
    const auto proposal = openDivide(500, {1, 500, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(proposal);
    EXPECT_DOUBLE_EQ(proposal->smallDivisorLimit, 5);
    EXPECT_DOUBLE_EQ(proposal->largeDivisorLimit, 10000);
    EXPECT_EQ(proposal->proposedDivisor, "500");
    EXPECT_FALSE(openDivide(0, {1, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(openDivide(-1, {1, 2, 0, 0, 0, 0, 0, 0}));
    const auto noPositive = openDivide(1, {0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(noPositive);
    EXPECT_EQ(noPositive->smallDivisorLimit, 0);
    EXPECT_EQ(noPositive->largeDivisorLimit, 0);
}

TEST(DivideRulesTest, ChecksTheDivisorInTheDialogsOrder) {
    // The limits themselves are still accepted. Slots a case leaves out are 0 and do not count as
    // the smallest: {2, 2, 8} has the large limit 2 / 0.0001 = 20000. In the last case 60 / 100 =
    // 0.6 lies above the divisor 0.5, which would raise 60 to 120.
    const struct {
        const char* name;
        Counts counts;
        const char* text;
        DivisorCheck check;
    } cases[] = {
        {"plain division", {2, 2, 8}, "2", DivisorCheck::Accept},
        {"largest count would pass 100", {1, 500}, "2", DivisorCheck::TooSmall},
        {"smallest count would look like zero", {0.001, 1}, "100", DivisorCheck::TooLarge},
        {"both limits: the small question first", {0.001, 500}, "2", DivisorCheck::TooSmall},
        // 20 is below 5000 / 100 = 50 and above 0.001 / 0.0001 = 10: both questions apply, and
        // only the first is asked.
        {"below the small and above the large limit", {0.001, 5000}, "20", DivisorCheck::TooSmall},
        {"just above both limits", {0.001, 5000}, "50.5", DivisorCheck::TooLarge},
        {"exactly the small limit asks nothing", {2, 500}, "5", DivisorCheck::Accept},
        {"exactly the large limit asks nothing", {0.001, 1}, "10", DivisorCheck::Accept},
        {"zero", {2, 4}, "0", DivisorCheck::Invalid},
        {"negative", {2, 4}, "-2", DivisorCheck::Invalid},
        {"letters", {2, 4}, "abc", DivisorCheck::Invalid},
        {"empty", {2, 4}, "", DivisorCheck::Invalid},
        {"decimal comma", {2, 4}, "0,5", DivisorCheck::Accept},
        {"decimal comma with a large count", {2, 60}, "0,5", DivisorCheck::TooSmall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto limits = openDivide(c.counts[0], c.counts);
        ASSERT_TRUE(limits);
        double divisor = -1;
        EXPECT_EQ(checkDivisor(c.text, *limits, divisor), c.check);
    }
    double divisor = 0;
    // The parsed value comes back through the last argument, with the comma read as a decimal
    // point.
    ASSERT_EQ(checkDivisor("0,5", *openDivide(2, {2, 4}), divisor), DivisorCheck::Accept);
    EXPECT_EQ(divisor, 0.5);
}

TEST(DivideRulesTest, DividesEveryCountAndKeepsZeros) {
    EXPECT_EQ(divideCounts({2, 2, 8, 0, 0, 0, 0, 0}, 2), (Counts{1, 1, 4, 0, 0, 0, 0, 0}));
    // A divisor below 1 enlarges the counts: 3 / 0.5 = 6.
    EXPECT_EQ(divideCounts({1, 3, 0, 0, 0, 0, 0, 0}, 0.5), (Counts{2, 6, 0, 0, 0, 0, 0, 0}));
}

} // namespace
} // namespace molverix::dbedit
