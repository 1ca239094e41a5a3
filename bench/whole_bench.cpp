// SPDX-License-Identifier: GPL-3.0-or-later

// One balancing pass with whole numbers on: a typical reaction, whose numbers fit 64 bits, and
// the five reactions of the large molecule C597000000H744000002N225000000O390000001P60000000,
// whose numbers do not, on the delivered tables.

#include "app/tables.h"
#include "balance/balancing.h"
#include "chem/composition.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "lines/compound_catalog.h"
#include "lines/compound_items.h"
#include "lines/memory_worksheet.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace molverix;

// Times Balancer::GetSolution on a fixed list of reactions, each with whole numbers off and on.
// The tables are loaded once and shared by all runs, while each run fills its own worksheet and
// balancer before the clock starts. The position of a reaction in the list is the benchmark's
// first argument, so the list and the registration at the end must change together.
struct Reaction {
    const char* name;
    std::vector<std::string> reagents;
    std::vector<std::string> products;
};

const std::string kMolecule = "C597000000H744000002N225000000O390000001P60000000";

const std::vector<Reaction>& Reactions() {
    // A side may hold at most eight names, because the reagents go on lines from 1 and the
    // products on lines from 9.
    static const std::vector<Reaction> reactions = {
        {"permanganate and hydrochloric acid", {"KMnO4", "HCl"}, {"KCl", "MnCl2", "Cl2", "H2O"}},
        {"hexacyanoferrate and permanganate",
         {"K4[Fe(CN)6]", "KMnO4", "H2SO4"},
         {"KHSO4", "Fe2(SO4)3", "MnSO4", "HNO3", "CO2", "H2O"}},
        {"large molecule to NO2 and P4O10", {kMolecule, "O2"}, {"CO2", "H2O", "NO2", "P4O10"}},
        {"large molecule to N2 and P4O10", {kMolecule, "O2"}, {"CO2", "H2O", "N2", "P4O10"}},
        {"large molecule with HNO3", {kMolecule, "HNO3"}, {"CO2", "H2O", "NO", "H3PO4"}},
        {"large molecule to N2 and H3PO4", {kMolecule, "O2"}, {"CO2", "H2O", "N2", "H3PO4"}},
        {"large molecule to HNO3 and H3PO4", {kMolecule, "O2"}, {"CO2", "H2O", "HNO3", "H3PO4"}},
    };
    return reactions;
}

// The delivered tables, with every name of the reactions known (formulas not in the table for
// the run only, as the command line keeps them).
class DeliveredTables {
public:
    DeliveredTables()
        : m_elements(chem::Elements::load(MOLVERIX_TABLES_DIR)),
          m_compounds(app::CompoundTable::open(MOLVERIX_TABLES_DIR)),
          m_catalog(m_compounds, m_elements) {
        m_catalog.refresh();
        for (const Reaction& reaction : Reactions()) {
            for (const auto* side : {&reaction.reagents, &reaction.products}) {
                for (const std::string& name : *side) {
                    // Only names the delivered table lacks are parsed and added, so a compound it
                    // already has keeps its stored record.
                    if (!m_catalog.findCompound(name)) {
                        chem::Composition composition{};
                        chem::NameToFormula(m_elements, name, composition);
                        m_catalog.addTransient(name, composition);
                    }
                    // Repeats are kept: the large molecule enters the list five times, once for
                    // each of its reactions.
                    m_items.push_back(name);
                }
            }
        }
        m_catalog.refresh();
    }
    lines::TableCatalog& catalog() { return m_catalog; }
    const std::vector<std::string>& items() const { return m_items; }

private:
    // Members are initialized in the order of declaration, whatever the constructor's list says.
    // The catalog is built from the elements and the compounds, so it must stay below both.
    chem::Elements m_elements;
    app::CompoundTable m_compounds;
    lines::TableCatalog m_catalog;
    std::vector<std::string> m_items;
};

// Arguments: the reaction, and whole numbers off (0) or on (1).
void BM_WholeNumbersPass(benchmark::State& state) {
    // Static, so the first run pays for loading before its loop and the other combinations reuse
    // the result.
    static DeliveredTables tables;
    const Reaction& reaction = Reactions()[static_cast<std::size_t>(state.range(0))];
    lines::MemoryWorksheet lines;
    // The constructor of the tables collected both sides of every reaction, so each name selected
    // below is in this list.
    lines.setCompoundItems(tables.items());
    lines.setAutoCoefficients(true);
    for (std::size_t i = 0; i < reaction.reagents.size(); ++i) {
        lines.selectCompound(static_cast<int>(i) + 1, reaction.reagents[i]);
    }
    for (std::size_t i = 0; i < reaction.products.size(); ++i) {
        lines.selectCompound(static_cast<int>(i) + 9, reaction.products[i]);
    }
    balance::Balancer balancer;
    balancer.setWholeNumbers(state.range(1) != 0);
    for (auto _ : state) {
        // Cleared before each pass, so that no iteration starts with the solution of the one
        // before; the clearing is timed too.
        balancer.clearSolution();
        benchmark::DoNotOptimize(
            balancer.GetSolution(lines, tables.catalog(), app::Language::English));
    }
    // The arguments show only an index, so the label tells which reaction was run.
    state.SetLabel(reaction.name);
}
// Every reaction is paired with both modes, 7 × 2 = 14 runs. The pair 3 and 1, for example, is the
// large molecule to N2 and P4O10 with whole numbers on.
BENCHMARK(BM_WholeNumbersPass)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
