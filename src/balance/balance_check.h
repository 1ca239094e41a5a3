// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The element balance check: whatever produced the coefficients, do the reagents and the
// products hold the same amount of every element?
//
// A line is counted when its compound is in the catalog and its trimmed coefficient reads as a
// number (0 included). Per element the net amount is the sum of sign x coefficient x count
// (reagents +, products -) and the tolerance is kBalanceTolerancePerAtom x the sum of its counts,
// so the tolerance grows with the atoms involved, not with the coefficients. An element that
// occurs only on lines that are not counted is in neither list.

#include "app/app_settings.h"
#include "lines/compound_catalog.h"
#include "lines/worksheet_lines.h"

#include <string>
#include <vector>

namespace molverix::balance {

// Held in extended precision, as every other tolerance of the calculations: the double nearest
// to 5e-7 is a little smaller and would put a net amount that lies exactly on the tolerance
// (one HCl at 0.0000025 against five hydrogen atoms) just outside it.
constexpr long double kBalanceTolerancePerAtom = 5e-7L;

struct BalanceResult {
    // Every element that occurs on a counted line is balanced (also true for none at all).
    bool balanced = true;
    // Symbols of the unbalanced elements, in ascending element number.
    std::vector<std::string> unbalanced;
    // The same for the balanced ones.
    std::vector<std::string> balancedElements;
};

// The check over the sixteen lines. Element numbers outside 1..110 are ignored.
BalanceResult checkBalance(const lines::WorksheetLines& lines,
                           const lines::CompoundCatalog& catalog);

// The label LabelBalance: "Материальный баланс ПОЛНЫЙ" / "Balance Ok" in the window-text colour
// when balanced and some line is not empty, "" in the window-text colour when balanced and every
// line is empty, "Материальный баланс НЕПОЛНЫЙ" / "Balance is NOT FULL" in the alert colour
// otherwise.
lines::LabelText balanceLabel(bool balanced, bool everyLineEmpty, app::Language language);
// Whether `text` is the not-balanced text of either language.
bool isNotBalancedText(const std::string& text);

// What the balance dialog shows when the label is clicked.
struct BalanceLists {
    std::string unbalancedText; // unbalanced elements, 'H, O'
    std::string balancedText;   // balanced elements
    // The heading of the balanced list, shown only when it has elements.
    bool showBalancedHeading = false;
};

BalanceLists balanceListsOf(const BalanceResult& result);

} // namespace molverix::balance
