// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/balance_check.h"

#include "app/text_helpers.h"
#include "balance/balancing.h"
#include "balance/whole_numbers.h"
#include "lines/line_tests.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace molverix::balance {

namespace {

constexpr const char* kBalanceFull[] = {"Материальный баланс ПОЛНЫЙ", "Balance Ok"};
constexpr const char* kBalanceNotFull[] = {"Материальный баланс НЕПОЛНЫЙ", "Balance is NOT FULL"};

// From this magnitude on a double no longer holds every whole number, so sums of whole
// coefficient x count may be rounded.
constexpr long double kExactDoubleLimit = 9007199254740992.0L; // 2^53

// The net amounts again in whole numbers, for coefficients so large that the sums in doubles
// may have been rounded: nothing when some counted coefficient or count is not whole.
std::optional<std::array<bool, kSolverRows + 1>>
ExactUnbalanced(const lines::WorksheetLines& lines, const lines::CompoundCatalog& catalog,
                const std::array<double, kSolverRows + 1>& tolerance) {
    // Copies: a catalog's record stays valid only until its next look-up.
    struct Counted {
        std::string coefficient;
        std::array<int, app::kCompoundSlots> element;
        std::array<double, app::kCompoundSlots> count;
        bool product;
    };
    std::vector<Counted> copies;
    copies.reserve(lines::kLineCount);
    for (int line = 1; line <= lines::kLineCount; ++line) {
        double coefficient = 0;
        const std::string text = lines.coefficientText(line);
        if (!lines::readNumber(text, coefficient)) {
            continue;
        }
        const app::CompoundRecord* compound = catalog.findCompoundRecord(lines.compoundName(line));
        if (compound == nullptr) {
            continue;
        }
        copies.push_back({app::TrimText(text), compound->elements, compound->counts,
                          lines::isProductLine(line)});
    }
    std::vector<WholeBalanceLine> counted;
    for (const Counted& copy : copies) {
        counted.push_back({copy.coefficient, &copy.element, &copy.count, copy.product});
    }
    return ExactElementBalance(counted, tolerance);
}

} // namespace

BalanceResult checkBalance(const lines::WorksheetLines& lines,
                           const lines::CompoundCatalog& catalog) {
    std::array<double, kSolverRows + 1> net{};
    std::array<double, kSolverRows + 1> tolerance{};
    std::array<int, kSolverRows + 1> occurrences{};
    // The sum of the terms' magnitudes, which bounds every term and every running sum.
    long double magnitude = 0;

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
            magnitude += std::fabs(amount);
        }
    }

    // Whole coefficients on whole counts are checked exactly once the doubles may round: a
    // reaction balanced in whole numbers of 10^18 is balanced, to the last atom.
    std::optional<std::array<bool, kSolverRows + 1>> exact;
    if (!(magnitude < kExactDoubleLimit)) {
        exact = ExactUnbalanced(lines, catalog, tolerance);
    }

    BalanceResult result;
    for (int element = 1; element <= kSolverRows; ++element) {
        if (occurrences[element] == 0) {
            continue;
        }
        const bool unbalanced = exact ? (*exact)[static_cast<std::size_t>(element)]
                                      : std::fabs(net[element]) > tolerance[element];
        if (unbalanced) {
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
