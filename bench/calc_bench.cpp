// SPDX-License-Identifier: GPL-3.0-or-later

// The calculation engine: one whole worksheet edit, the compound list of a large table, and one
// save plus restore of the worksheet, all on real SQLite tables in a temporary directory.

#include "app/app_settings.h"
#include "app/tables.h"
#include "balance/balancing.h"
#include "chem/composition.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "lines/compound_catalog.h"
#include "lines/compound_items.h"
#include "lines/memory_worksheet.h"
#include "worksheet/worksheet.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace molverix;

// A table directory with elements, sixteen compounds and the worksheet table.
class BenchTables {
public:
    BenchTables() {
        std::random_device seed;
        m_dir =
            std::filesystem::temp_directory_path() / ("molverix-bench-" + std::to_string(seed()));
        std::filesystem::create_directories(m_dir);
        const struct {
            int number;
            const char* symbol;
            double mass;
        } rows[] = {{1, "H", 1.00794},  {6, "C", 12.0107},  {8, "O", 15.9994},  {16, "S", 32.065},
                    {17, "Cl", 35.453}, {19, "K", 39.0983}, {25, "Mn", 54.938}, {26, "Fe", 55.845}};
        std::vector<app::ElementRecord> elements;
        for (const auto& row : rows) {
            app::ElementRecord record;
            record.number = row.number;
            record.element = row.symbol;
            record.mass = row.mass;
            elements.push_back(record);
        }
        app::ElementTable::create((m_dir / app::ElementTable::kFileName).string(), elements);
        m_elements = chem::Elements::load(m_dir.string());
        std::vector<app::CompoundRecord> compounds;
        for (const char* name : kCompounds) {
            app::CompoundRecord record;
            record.name = name;
            chem::Composition composition{};
            chem::NameToFormula(m_elements, name, composition);
            chem::storeComposition(composition, record);
            compounds.push_back(record);
        }
        app::CompoundTable::create((m_dir / app::CompoundTable::kFileName).string(), compounds);
        app::ConfigTable::create((m_dir / app::ConfigTable::kFileName).string());
        m_compounds.emplace(app::CompoundTable::open(m_dir.string()));
        m_config.emplace(app::ConfigTable::open(m_dir.string()));
        m_catalog.emplace(*m_compounds, m_elements);
    }
    ~BenchTables() {
        m_catalog.reset();
        m_compounds.reset();
        m_config.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // Reagents on lines 1..8, products on 9..16.
    static constexpr const char* kCompounds[] = {"KMnO4", "HCl", "H2",   "O2",    "CH4", "C",
                                                 "Fe",    "S",   "KCl",  "MnCl2", "Cl2", "H2O",
                                                 "CO2",   "FeS", "H2O2", "CO"};

    lines::TableCatalog& catalog() { return *m_catalog; }
    app::ConfigTable& config() { return *m_config; }

private:
    std::filesystem::path m_dir;
    chem::Elements m_elements;
    std::optional<app::CompoundTable> m_compounds;
    std::optional<app::ConfigTable> m_config;
    std::optional<lines::TableCatalog> m_catalog;
};

// A worksheet of sixteen full lines with a reference mass on line 3.
void fillSixteenLines(worksheet::Worksheet& sheet, lines::MemoryWorksheet& lines) {
    (void)sheet.buildItems();
    lines.setAutoCoefficients(true);
    sheet.toggleAutoCoefficients();
    for (int line = 1; line <= lines::kLineCount; ++line) {
        lines.selectCompound(line, BenchTables::kCompounds[line - 1]);
        sheet.compoundChosen(line, false);
    }
    lines.setMassText(3, "4");
    sheet.massTyped(3);
}

// Typing a coefficient: lock, balancing pass, masses, balance check.
void BM_TypedCoefficientEdit(benchmark::State& state) {
    BenchTables tables;
    lines::MemoryWorksheet lines;
    worksheet::Worksheet sheet(lines, tables.catalog(), nullptr, app::Language::Russian);
    fillSixteenLines(sheet, lines);
    bool odd = false;
    for (auto _ : state) {
        lines.setCoefficientText(1, odd ? "2" : "3");
        odd = !odd;
        sheet.coefficientTyped(1);
        benchmark::DoNotOptimize(lines.massText(12));
    }
}
BENCHMARK(BM_TypedCoefficientEdit)->Unit(benchmark::kMicrosecond);

// The balancing pass alone on sixteen full lines with line 1 locked: building the system from
// kept look-ups, the solver, the coefficient texts and the verdict label; no masses.
void BM_BalancingPass(benchmark::State& state) {
    BenchTables tables;
    lines::MemoryWorksheet lines;
    worksheet::Worksheet sheet(lines, tables.catalog(), nullptr, app::Language::Russian);
    fillSixteenLines(sheet, lines);
    lines.setCoefficientText(1, "2");
    lines.setLocked(1, true);
    balance::Balancer balancer;
    tables.catalog().refresh();
    for (auto _ : state) {
        balancer.clearSolution();
        benchmark::DoNotOptimize(balancer.solve(lines, tables.catalog(), sheet.language()));
    }
}
BENCHMARK(BM_BalancingPass)->Unit(benchmark::kMicrosecond);

// The compound list of every control for 100 000 names: case-blind sort and duplicate check.
void BM_BuildItemsList(benchmark::State& state) {
    std::mt19937 random(20261220);
    const char* stems[] = {"H2O", "NaCl", "Вода", "кислота", "Fe2(SO4)3", "CuSO4*5H2O"};
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(state.range(0)));
    for (int i = 0; i < state.range(0); ++i) {
        names.push_back(std::string(stems[random() % 6]) + " " + std::to_string(random() % 50000));
    }
    for (auto _ : state) {
        const lines::CompoundItems items = lines::buildCompoundItems(names, app::Language::Russian);
        benchmark::DoNotOptimize(items.items.data());
    }
}
BENCHMARK(BM_BuildItemsList)->Arg(100000)->Unit(benchmark::kMillisecond);

// One saveWorksheet (one transaction on CONFIG.DB) and the restore of a rebuild.
void BM_SaveConfAndRestore(benchmark::State& state) {
    BenchTables tables;
    lines::MemoryWorksheet lines;
    worksheet::Worksheet sheet(lines, tables.catalog(), &tables.config(), app::Language::Russian);
    sheet.restoreFixedMarks();
    fillSixteenLines(sheet, lines);
    for (auto _ : state) {
        sheet.saveWorksheet();
        benchmark::DoNotOptimize(sheet.buildItems());
    }
}
BENCHMARK(BM_SaveConfAndRestore)->Unit(benchmark::kMicrosecond);

void BM_SaveConf(benchmark::State& state) {
    BenchTables tables;
    lines::MemoryWorksheet lines;
    worksheet::Worksheet sheet(lines, tables.catalog(), &tables.config(), app::Language::Russian);
    fillSixteenLines(sheet, lines);
    for (auto _ : state) {
        sheet.saveWorksheet();
    }
}
BENCHMARK(BM_SaveConf)->Unit(benchmark::kMicrosecond);

} // namespace
