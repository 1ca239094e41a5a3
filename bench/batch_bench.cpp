// SPDX-License-Identifier: GPL-3.0-or-later

// molverix-cli balance --batch on a generated file of 100 000 typical reactions, read from the
// delivered tables: reactions per second on one core.

#include "cli/balance_command.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

constexpr int kReactions = 100'000;

// A file of reactions drawn at random from a list of everyday ones, made once per run and
// removed at its end.
class ReactionFile {
public:
    ReactionFile() {
        const char* const reactions[] = {
            "H2 + O2 = H2O",
            "CH4 + O2 = CO2 + H2O",
            "KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O",
            "Fe + S = FeS",
            "C3H8 + O2 = CO2 + H2O",
            "Cu + HNO3 = Cu(NO3)2 + NO + H2O",
            "NaOH + H2SO4 = Na2SO4 + H2O",
            "Al + O2 = Al2O3",
            "CaCO3 = CaO + CO2",
            "Fe2O3 + CO = Fe + CO2",
            "K2Cr2O7 + FeSO4 + H2SO4 = K2SO4 + Cr2(SO4)3 + Fe2(SO4)3 + H2O",
            "C6H12O6 + O2 = CO2 + H2O",
            "NH3 + O2 = NO + H2O",
            "Zn + HCl = ZnCl2 + H2",
        };
        std::mt19937 random(7);
        m_path = (std::filesystem::temp_directory_path() /
                  ("molverix-bench-batch-" + std::to_string(std::random_device{}()) + ".txt"))
                     .string();
        std::ofstream out(m_path, std::ios::binary);
        for (int i = 0; i < kReactions; ++i) {
            out << reactions[random() % std::size(reactions)] << '\n';
        }
    }
    ~ReactionFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    ReactionFile(const ReactionFile&) = delete;
    ReactionFile& operator=(const ReactionFile&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

void BM_BatchBalance(benchmark::State& state) {
    static const ReactionFile reactions;
    const std::string& file = reactions.path();
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = molverix::cli::kBalanceCommand.run(
            {"--db", MOLVERIX_TABLES_DIR, "--batch", file}, out, err);
        if (code != molverix::cli::kExitOk) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * kReactions);
}
BENCHMARK(BM_BatchBalance)->Unit(benchmark::kMillisecond);

} // namespace
