// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/balance_check.h"

#include "balance/balancing.h"
#include "lines/line_tests.h"

#include <array>
#include <cmath>

namespace molverix::balance {

namespace {

constexpr const char* kBalanceFull[] = {"Материальный баланс ПОЛНЫЙ", "Balance Ok"};
constexpr const char* kBalanceNotFull[] = {"Материальный баланс НЕПОЛНЫЙ", "Balance is NOT FULL"};

} // namespace

BalanceResult checkBalance(const lines::WorksheetLines& lines,
                           const lines::CompoundCatalog& catalog) {
    std::array<double, kSolverRows + 1> net{};
    std::array<double, kSolverRows + 1> tolerance{};
    std::array<int, kSolverRows + 1> occurrences{};

    for (int line = 1; line <= lines::kLineCount; ++line) {
        double coefficient = 0;
        if (!lines::readNumber(lines.coefficientText(line), coefficient)) {
            continue;
        }
        const app::CompoundRecord* compound = catalog.findCompoundRecord(lines.compoundName(line));
        if (compound == nullptr) {
            continue;
        }
        for (std::size_t j = 0; j < compound->elements.size(); ++j) {
            const int element = compound->elements[j];
            if (element <= 0 || element > kSolverRows) {
                continue;
            }
            const long double count = compound->counts[j];
            ++occurrences[element];
            tolerance[element] =
                static_cast<double>(tolerance[element] + kBalanceTolerancePerAtom * count);
            const long double amount = count * coefficient;
            net[element] = static_cast<double>(lines::isProductLine(line) ? net[element] - amount
                                                                          : net[element] + amount);
        }
    }

    BalanceResult result;
    for (int element = 1; element <= kSolverRows; ++element) {
        if (occurrences[element] == 0) {
            continue;
        }
        if (std::fabs(net[element]) > tolerance[element]) {
            result.balanced = false;
            result.unbalanced.push_back(catalog.elementSymbol(element));
        } else {
            result.balancedElements.push_back(catalog.elementSymbol(element));
        }
    }
    return result;
}

lines::LabelText balanceLabel(bool balanced, bool everyLineEmpty, app::Language language) {
    const int index = language == app::Language::English ? 1 : 0;
    if (!balanced) {
        return {kBalanceNotFull[index], lines::LabelColour::Alert};
    }
    return {everyLineEmpty ? "" : kBalanceFull[index], lines::LabelColour::WindowText};
}

bool isNotBalancedText(const std::string& text) {
    return text == kBalanceNotFull[0] || text == kBalanceNotFull[1];
}

BalanceLists balanceListsOf(const BalanceResult& result) {
    BalanceLists dialog;
    dialog.unbalancedText = joinSymbols(result.unbalanced);
    dialog.balancedText = joinSymbols(result.balancedElements);
    dialog.showBalancedHeading = !dialog.balancedText.empty();
    return dialog;
}

} // namespace molverix::balance
