// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: any bytes as the equation of `molverix-cli balance`.
//
// Checks that the equation reader answers every input without a crash or a sanitizer report and
// keeps its rules (an accepted equation has one to eight items a side, each a trimmed name
// without "+", a coefficient only when it reads as a number), and then runs the accepted ones
// through the worksheet as the command does: the compounds, the typed coefficients, the
// balancing and the masses, on an empty compound table so that every name is read as a formula.

#include "app/tables.h"
#include "app/text_helpers.h"
#include "balance/balance_check.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "chem/table_sources.h"
#include "cli/balance_command.h"
#include "fuzz_support.h"
#include "lines/compound_catalog.h"
#include "lines/memory_worksheet.h"
#include "worksheet/worksheet.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using namespace molverix;
using fuzz::check;
using fuzz::deliveredElements;

const app::CompoundTable& emptyCompoundTable() {
    static const app::CompoundTable table = [] {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error)) {
            base = std::filesystem::temp_directory_path();
        }
        const std::filesystem::path folder =
            base / ("molverix-equation-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        app::CompoundTable::create((folder / app::CompoundTable::kFileName).string(), {});
        return app::CompoundTable::open(folder.string());
    }();
    return table;
}

void checkItems(const std::vector<cli::EquationItem>& items) {
    check(!items.empty() && items.size() <= cli::kMaxItemsPerSide);
    for (const cli::EquationItem& item : items) {
        check(!item.compound.empty() && app::TrimText(item.compound) == item.compound);
        check(item.compound.find('+') == std::string::npos);
        double value = 0;
        check(item.coefficient.empty() || app::TextToReal(item.coefficient, value));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const cli::Equation equation = cli::parseEquation(text);
    if (!equation.error.empty()) {
        check(equation.reagents.empty() && equation.products.empty());
        return 0;
    }
    checkItems(equation.reagents);
    checkItems(equation.products);

    const chem::Elements& elements = deliveredElements();
    lines::TableCatalog catalog(emptyCompoundTable(), elements);
    const std::vector<cli::Placed> placed = cli::placeEquation(equation);
    for (const cli::Placed& p : placed) {
        chem::Composition composition{};
        if (!chem::NameToFormula(elements, p.item.compound, composition)) {
            return 0; // the command refuses an unknown compound before any balancing
        }
        catalog.addTransient(p.item.compound, composition);
    }
    for (const bool automatic : {true, false}) {
        lines::MemoryWorksheet sheetLines;
        sheetLines.setAutoCoefficients(automatic);
        worksheet::Worksheet sheet(sheetLines, catalog, nullptr, app::Language::English);
        static_cast<void>(sheet.buildItems());
        for (const cli::Placed& p : placed) {
            sheetLines.selectCompound(p.line, p.item.compound);
            static_cast<void>(sheet.compoundChosen(p.line, false));
        }
        for (const cli::Placed& p : placed) {
            if (!p.item.coefficient.empty()) {
                sheetLines.setCoefficientText(p.line, p.item.coefficient);
                sheet.coefficientTyped(p.line);
            }
        }
        // The balance verdict always describes the coefficients as they stand.
        const bool balanced = balance::checkBalance(sheetLines, catalog).balanced;
        check(balanced == (sheetLines.balanceLabel().text != "Balance is NOT FULL"));
        check(balanced == sheet.lastBalance().balanced);
        static_cast<void>(sheet.solutionLabelClicked(sheetLines.solutionLabel().text));
    }
    return 0;
}
