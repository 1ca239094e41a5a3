// SPDX-License-Identifier: GPL-3.0-or-later

// The main window on real tables under the offscreen platform: rebuilding the compound lists of
// all sixteen lines from a table of 100 000 names, and the start-up from the first line of the
// program to the main window shown on the delivered tables.

#include "app/app_settings.h"
#include "app/paths.h"
#include "app/tables.h"
#include "desktop/startup_screen.h"
#include "desktop/window_set.h"
#include "ui/compound_combo_box.h"
#include "worksheet/ui/main_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QStringListModel>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace molverix;

QApplication& offscreenApplication() {
    static int argc = 1;
    static char name[] = "molverix-bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication application(argc, argv);
    return application;
}

class ScratchDir {
public:
    ScratchDir() {
        std::random_device seed;
        m_path = std::filesystem::temp_directory_path() /
                 ("molverix-window-bench-" + std::to_string(seed()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const char* name) const { return (m_path / name).string(); }
    std::string str() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// The window's buildItems: the list of 100 000 names sorted and handed to the one model of the
// sixteen lists, the worksheet restored from CONFIG.DB and recomputed.
void BM_WindowBuildItems(benchmark::State& state) {
    QApplication& application = offscreenApplication();
    ScratchDir dir;
    app::ElementTable::create(dir.file(app::ElementTable::kFileName),
                              {{1, "H", 1.00794, 1, 1, false, "Водород", "Hydrogen"},
                               {8, "O", 15.9994, 2, 16, false, "Кислород", "Oxygen"}});
    const char* stems[] = {"H2O", "NaCl", "Вода", "кислота", "Fe2(SO4)3", "CuSO4*5H2O"};
    std::vector<app::CompoundRecord> records;
    std::mt19937 random(20261221);
    for (int i = 0; i < state.range(0); ++i) {
        app::CompoundRecord record;
        record.name = std::string(stems[random() % 6]) + " " + std::to_string(i);
        records.push_back(record);
    }
    app::CompoundTable::create(dir.file(app::CompoundTable::kFileName), records);
    app::ConfigTable::create(dir.file(app::ConfigTable::kFileName), true);
    app::resetSettings(dir.str());
    app::settings().dbPath = dir.str();
    {
        desktop::WindowSet windows;
        windows.createAll();
        worksheet::MainWindow* main = windows.mainWindow();
        for (auto _ : state) {
            main->buildItems();
            application.processEvents();
        }
    }
    application.processEvents();
}
BENCHMARK(BM_WindowBuildItems)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's own share of buildItems: 100 000 names converted once and handed to the one
// model that sixteen compound lists show.
void BM_SixteenListsShareOneModel(benchmark::State& state) {
    offscreenApplication();
    std::vector<std::string> items;
    for (int i = 0; i < state.range(0); ++i) {
        items.push_back("CuSO4*5H2O " + std::to_string(i));
    }
    QWidget window;
    auto* model = new QStringListModel(&window);
    for (int line = 0; line < 16; ++line) {
        auto* box = new ui::CompoundComboBox(&window);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setModel(model);
    }
    for (auto _ : state) {
        QStringList list;
        list.reserve(static_cast<qsizetype>(items.size()));
        for (const std::string& item : items) {
            list.append(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
        }
        model->setStringList(list);
    }
}
BENCHMARK(BM_SixteenListsShareOneModel)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the start-up screen's creation to the main window shown, on a copy of the delivered
// tables (the screen's first tick comes 100 ms after it is shown, by design).
void BM_StartUpToMainWindowShown(benchmark::State& state) {
    QApplication& application = offscreenApplication();
    ScratchDir dir;
    for (const char* name : {"MENDELEV.DB", "OUR.DB", "CONFIG.DB"}) {
        std::filesystem::copy_file(std::filesystem::path(app::deliveredTablesDirectory()) / name,
                                   dir.file(name));
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.str()));
    for (auto _ : state) {
        app::resetSettings(dir.str());
        QElapsedTimer clock;
        clock.start();
        double shownAfter = 0;
        QEventLoop loop;
        auto* screen = new desktop::StartupScreen;
        QObject::connect(screen, &desktop::StartupScreen::finished, &loop, &QEventLoop::quit);
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
            worksheet::MainWindow* main = screen->windows().mainWindow();
            if (main != nullptr && main->isVisible() && shownAfter == 0) {
                shownAfter = static_cast<double>(clock.nsecsElapsed()) / 1e9;
                main->close();
            }
        });
        watcher.start(1);
        screen->show();
        loop.exec();
        watcher.stop();
        delete screen;
        application.processEvents();
        state.SetIterationTime(shownAfter);
    }
    QDir::setCurrent(previous);
}
BENCHMARK(BM_StartUpToMainWindowShown)->Unit(benchmark::kMillisecond)->UseManualTime();

// The part of the start-up that is the program's own work: every long-lived window created and
// the main window shown on the delivered tables.
void BM_CreateWindowsAndShowMain(benchmark::State& state) {
    QApplication& application = offscreenApplication();
    ScratchDir dir;
    for (const char* name : {"MENDELEV.DB", "OUR.DB", "CONFIG.DB"}) {
        std::filesystem::copy_file(std::filesystem::path(app::deliveredTablesDirectory()) / name,
                                   dir.file(name));
    }
    for (auto _ : state) {
        app::resetSettings(dir.str());
        app::settings().dbPath = dir.str();
        desktop::WindowSet windows;
        windows.createAll();
        windows.mainWindow()->show();
        application.processEvents();
        state.PauseTiming();
        windows.mainWindow()->close();
        windows.destroyMainWindow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateWindowsAndShowMain)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
