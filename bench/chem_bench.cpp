// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/tables.h"
#include "chem/compounds.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "chem/table_sources.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace molverix;

// Times formula parsing with weighing, element look-up by symbol, and compound look-up by name.
// The first two share one element set, parsed from elements.csv; the last searches a generated
// table on disk. Both data sets are function-local statics fetched ahead of the timed loops, so
// building them is not part of the measurement.
const chem::Elements& deliveredElements() {
    static const chem::Elements elements = [] {
        std::ifstream in(MOLVERIX_DATA_DIR "/elements.csv", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        return chem::Elements(chem::readElementCsv(text).records);
    }();
    return elements;
}

void parseAndWeigh(benchmark::State& state, const char* formula) {
    const chem::Elements& elements = deliveredElements();
    for (auto _ : state) {
        chem::Composition c;
        benchmark::DoNotOptimize(chem::NameToFormula(elements, formula, c));
        benchmark::DoNotOptimize(chem::compositionMoleMass(c, elements));
    }
}
BENCHMARK_CAPTURE(parseAndWeigh, short, "H2SO4");
BENCHMARK_CAPTURE(parseAndWeigh, hydrate, "CuSO4*5H2O");
BENCHMARK_CAPTURE(parseAndWeigh, nested_complex, "K4[Fe(CN)6]*3H2O");

void BM_ElementNumber(benchmark::State& state) {
    const chem::Elements& elements = deliveredElements();
    const char* symbols[] = {"H", "Fe", "Ds", "Xy"};
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask walks round the four symbols and fits only because their number is a power of
        // two: i = 5 gives 5 & 3 = 1, "Fe". "Xy" is the symbol of no element, so one look-up in
        // four is a miss.
        benchmark::DoNotOptimize(chem::ElementNumber(elements, symbols[i++ & 3]));
    }
}
BENCHMARK(BM_ElementNumber);

// A compound table of 100 000 generated names in a directory of its own, made once.
class LargeCompoundTable {
public:
    static constexpr int kCompounds = 100'000;

    LargeCompoundTable() {
        m_dir = std::filesystem::temp_directory_path() /
                ("molverix-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
        std::vector<app::CompoundRecord> records(kCompounds);
        for (int i = 0; i < kCompounds; ++i) {
            records[static_cast<std::size_t>(i)].name = name(i);
            records[static_cast<std::size_t>(i)].elements[0] = 6;
            records[static_cast<std::size_t>(i)].counts[0] = i;
        }
        app::CompoundTable::create((m_dir / app::CompoundTable::kFileName).string(), records);
        // Held in an optional because the table can be opened only after its file has been
        // written.
        m_table.emplace(app::CompoundTable::open(m_dir.string()));
    }
    ~LargeCompoundTable() {
        // The table is closed before its directory goes. The error_code overload keeps a failed
        // removal from throwing out of the destructor.
        m_table.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // The index at the end keeps names unique although the formula part repeats: name(5) is "C6H7
    // compound 5", from 5 % 97 + 1 and 5 % 89 + 2.
    static std::string name(int i) {
        std::string text = "C";
        text += std::to_string(i % 97 + 1);
        text += 'H';
        text += std::to_string(i % 89 + 2);
        text += " compound ";
        text += std::to_string(i);
        return text;
    }
    const app::CompoundTable& table() const { return *m_table; }

private:
    std::filesystem::path m_dir;
    std::optional<app::CompoundTable> m_table;
};

const LargeCompoundTable& largeTable() {
    static const LargeCompoundTable table;
    return table;
}

void BM_FindCompoundIdOf100000(benchmark::State& state) {
    const LargeCompoundTable& large = largeTable();
    // Names from near the start, the middle and the end of the generated order, then one that
    // name() cannot produce.
    const std::string names[] = {LargeCompoundTable::name(5), LargeCompoundTable::name(54'321),
                                 LargeCompoundTable::name(99'999), "no such compound"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(chem::FindCompoundId(large.table(), names[i++ & 3]));
    }
}
BENCHMARK(BM_FindCompoundIdOf100000);

} // namespace
