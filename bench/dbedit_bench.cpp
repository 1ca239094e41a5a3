// SPDX-License-Identifier: GPL-3.0-or-later

// The compound browser on an OUR.DB of 100 000 generated compounds: opening the window, a page
// down in its grid, and storing one record, each measured through the real window under the
// offscreen platform (painting included), with the record set alone beside them.

#include "app/app_settings.h"
#include "app/tables.h"
#include "chem/composition.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "chem/table_sources.h"
#include "dbedit/compound_rows.h"
#include "dbedit/ui/compound_browser.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace molverix;

// Times the browser window and the bare record set on one generated set of tables. The first call
// of tableDirectory writes the tables and points the settings at them; the window benchmarks call
// it before they construct a browser, which is given no directory of its own. The two store
// benchmarks write to the same compound table that the others read, changing counts but adding no
// records. The QApplication in main outlives all the runs, as the widgets need.
constexpr int kCompounds = 100000;

// A directory with the delivered element table and 100 000 compounds named like formulas with
// a description ("C12H7N3O2 compound 4711"), made once per run.
const std::string& tableDirectory() {
    // The initializer of a function-local static runs once, so repetitions and later benchmarks
    // reuse the same files instead of generating them again.
    static const std::string directory = [] {
        const auto path = std::filesystem::temp_directory_path() / "molverix-dbedit-bench";
        std::filesystem::create_directories(path);
        std::ifstream in(MOLVERIX_DATA_DIR "/elements.csv", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const chem::Elements elements(chem::readElementCsv(text).records);
        app::ElementTable::create((path / "MENDELEV.DB").string(), elements.records());
        // A fixed seed with plain remainders gives the same compounds on every run, so timings of
        // different runs compare like with like.
        std::mt19937 random(12345);
        const char* symbols[] = {"C", "H", "N", "O", "S", "Cl", "Na", "Fe"};
        std::vector<app::CompoundRecord> records;
        records.reserve(kCompounds);
        for (int i = 0; i < kCompounds; ++i) {
            std::string formula;
            for (std::size_t s = 0; s < std::size(symbols); ++s) {
                // Each of the eight symbols is taken with a chance of one half and a count from 1
                // to 12. All eight are skipped about once in 2^8 = 256 formulas, some 390 times in
                // 100 000, and the fallback below covers that case.
                if (random() % 2 == 0) {
                    formula += symbols[s] + std::to_string(1 + random() % 12);
                }
            }
            if (formula.empty()) {
                formula = "H2O";
            }
            app::CompoundRecord record;
            // Formulas can repeat, so the index makes the name unique. Only the formula part is
            // parsed for the composition.
            record.name = formula + " compound " + std::to_string(i);
            chem::Composition c{};
            if (chem::NameToFormula(elements, formula, c)) {
                chem::storeComposition(c, record);
            }
            records.push_back(std::move(record));
        }
        app::CompoundTable::create((path / "OUR.DB").string(), records);
        app::ConfigTable::create((path / "CONFIG.DB").string());
        // The window benchmarks ignore the returned path and call this function for this setting
        // and the files.
        app::settings().dbPath = path.string();
        return path.string();
    }();
    return directory;
}

// sendEvent delivers both events before it returns; processEvents then handles what they queued,
// such as repaints, so that work counts towards the caller's time.
void pressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    QApplication::processEvents();
}

void BM_BrowserOpen(benchmark::State& state) {
    tableDirectory();
    for (auto _ : state) {
        dbedit::CompoundBrowser browser;
        browser.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(browser.gridModel()->rowCount());
        // Only hiding is left out of the timing. The browser is destroyed at the end of the loop
        // body, after the clock has resumed, so its destruction is counted.
        state.PauseTiming();
        browser.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BrowserOpen)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();

void BM_BrowserPageDown(benchmark::State& state) {
    tableDirectory();
    dbedit::CompoundBrowser browser;
    browser.show();
    QApplication::processEvents();
    browser.grid->setFocus();
    for (auto _ : state) {
        pressKey(browser.grid, Qt::Key_PageDown);
        // Once the current row is past 99 900, Home is sent with the clock stopped, so the
        // measured time holds page downs only.
        if (browser.dataSet().currentRow() > kCompounds - 100) {
            state.PauseTiming();
            pressKey(browser.grid, Qt::Key_Home);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BrowserPageDown)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

void BM_BrowserStoreRecord(benchmark::State& state) {
    tableDirectory();
    dbedit::CompoundBrowser browser;
    browser.show();
    QApplication::processEvents();
    pressKey(browser.grid, Qt::Key_PageDown);
    // The counts set run 2, 3, up to 9, then 1 and 2 again, so two successive posts never carry
    // the same value.
    double count = 1;
    for (auto _ : state) {
        // A changed count stored through the before-post step, with the grid and the panel
        // following the stored record.
        count = count >= 9 ? 1 : count + 1;
        browser.dataSet().setCount(0, count);
        browser.dataSet().post();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BrowserStoreRecord)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

void BM_RowsStoreRecord(benchmark::State& state) {
    // The data set is built on the rows and the rows on the table. Declared in this order, they
    // are destroyed in reverse, and none outlives what it was built on.
    app::CompoundTable table = app::CompoundTable::open(tableDirectory());
    dbedit::CompoundRows rows(table);
    dbedit::CompoundDataSet data(rows);
    data.moveTo(kCompounds / 2);
    double count = 1;
    for (auto _ : state) {
        count = count >= 9 ? 1 : count + 1;
        data.setCount(0, count);
        data.post();
    }
}
BENCHMARK(BM_RowsStoreRecord)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

void BM_RowsOpen(benchmark::State& state) {
    // Opened outside the loop: the time covers building the rows and fetching the first record,
    // not opening the table.
    app::CompoundTable table = app::CompoundTable::open(tableDirectory());
    for (auto _ : state) {
        dbedit::CompoundRows rows(table);
        benchmark::DoNotOptimize(rows.record(0));
    }
}
BENCHMARK(BM_RowsOpen)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    // A platform chosen by the caller is kept; otherwise no display is needed. This has to come
    // before the QApplication, which reads the variable when it is constructed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Qt takes argc by reference and removes the options it recognizes, so the benchmark library
    // then parses what remains.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
