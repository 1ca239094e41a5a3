// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/lock_menu.h"

#include <gtest/gtest.h>

namespace molverix::worksheet {
namespace {

// Runs lockMenuFor over all four combinations of locked and holdsNumber. A locked line can be
// freed with or without a number, while locking needs a free line that holds one, so canLock and
// canFree are never both expected.
TEST(LockMenuTest, LockMenuOffersFixOnlyForAFreeNumber) {
    const struct {
        const char* name;
        bool locked;
        bool holdsNumber;
        bool fix;
        bool release;
    } cases[] = {
        {"free number: fix", false, true, true, false},
        {"free and blank: nothing to keep", false, false, false, false},
        {"locked number: free", true, true, false, true},
        {"locked and blank: free", true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LockMenu menu = lockMenuFor(c.locked, c.holdsNumber);
        EXPECT_EQ(menu.canLock, c.fix);
        EXPECT_EQ(menu.canFree, c.release);
    }
}

} // namespace
} // namespace molverix::worksheet
