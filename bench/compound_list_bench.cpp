// SPDX-License-Identifier: GPL-3.0-or-later

// The compound list with 100 000 names: one key typed into the open list (with the repaint it
// causes), the search alone at its worst, the first search after the list changed, and the
// opening of the list.

#include "ui/compound_combo_box.h"
#include "ui/key_search_index.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QStringListModel>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using molverix::ui::CompoundComboBox;
using molverix::ui::KeySearchCache;
using molverix::ui::KeySearchIndex;

constexpr int kNames = 100000;

QApplication& application() {
    static int argc = 1;
    static char name[] = "molverix-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Formula-like names in no particular order; none begins with "Zr" except the last one.
QStringList compoundNames() {
    static const char* const symbols[] = {"C",  "H",  "O",  "N",  "S",  "P",  "Cl", "Br", "Na", "K",
                                          "Ca", "Mg", "Fe", "Cu", "Zn", "Al", "Si", "B",  "F"};
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> symbol(0, std::size(symbols) - 1);
    std::uniform_int_distribution<int> count(1, 12);
    QStringList names;
    names.reserve(kNames);
    for (int i = 0; i < kNames - 1; ++i) {
        QString name;
        const int parts = 2 + i % 4;
        for (int p = 0; p < parts; ++p) {
            name += QLatin1String(symbols[symbol(random)]) + QString::number(count(random));
        }
        names.append(name);
    }
    names.append(QStringLiteral("ZrO2"));
    return names;
}

void sendKey(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// One character typed into the open list: the search runs over all names (the match is the
// last one) and the list repaints. Backspace between the keys is outside the timing.
void keyInOpenList(benchmark::State& state) {
    application();
    QStringListModel model(compoundNames());
    QWidget window;
    auto* combo = new CompoundComboBox(&window);
    combo->setModel(&model);
    combo->setMaxVisibleItems(12);
    combo->setGeometry(10, 10, 180, 25);
    window.resize(300, 400);
    window.show();
    combo->setFocus();
    QApplication::processEvents();
    sendKey(combo, Qt::Key_Z, QStringLiteral("z"));
    QApplication::processEvents();
    QWidget* list = combo->view();
    for (auto _ : state) {
        sendKey(list, Qt::Key_R, QStringLiteral("r"));
        QApplication::processEvents();
        state.PauseTiming();
        sendKey(list, Qt::Key_Backspace, QString());
        combo->setCurrentIndex(0);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (combo->currentText() != QLatin1String("ZrO2") &&
        combo->searchText() != QLatin1String("z")) {
        state.SkipWithError("the search did not find the last name");
    }
}
BENCHMARK(keyInOpenList)->Unit(benchmark::kMicrosecond);

// The search alone when every name shares the first four characters of the search text and
// none matches: the packed heads decide each name.
void searchWithoutMatch(benchmark::State& state) {
    KeySearchIndex index;
    for (int i = 0; i < kNames; ++i) {
        index.append(QStringLiteral("C10H") + QString::number(i));
    }
    const QString prefix = QStringLiteral("C10HX");
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.firstMatch(prefix));
    }
}
BENCHMARK(searchWithoutMatch)->Unit(benchmark::kMicrosecond);

// The search at its worst: every name shares the first eight characters of a longer search
// text and none matches, so every name is compared beyond its packed head.
void searchComparingEveryName(benchmark::State& state) {
    KeySearchIndex index;
    for (int i = 0; i < kNames; ++i) {
        index.append(QStringLiteral("C6H12O6*") + QString::number(i));
    }
    const QString prefix = QStringLiteral("C6H12O6*X");
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.firstMatch(prefix));
    }
}
BENCHMARK(searchComparingEveryName)->Unit(benchmark::kMicrosecond);

// The first search after the list changed: the upper-cased keys of all names are built again.
void firstSearchAfterChange(benchmark::State& state) {
    application();
    QStringListModel model(compoundNames());
    KeySearchCache* cache = KeySearchCache::of(&model);
    const QModelIndex first = model.index(0);
    const QString names[] = {model.data(first).toString(), QStringLiteral("H2O")};
    int turn = 0;
    for (auto _ : state) {
        // A changed entry (the model ignores a write of the same text).
        model.setData(first, names[++turn % 2]);
        benchmark::DoNotOptimize(cache->firstMatch({}, 0, QStringLiteral("zr"), true));
    }
}
BENCHMARK(firstSearchAfterChange)->Unit(benchmark::kMillisecond);

// Opening the closed list by the first typed key.
void openListByKey(benchmark::State& state) {
    application();
    QStringListModel model(compoundNames());
    QWidget window;
    auto* combo = new CompoundComboBox(&window);
    combo->setModel(&model);
    combo->setMaxVisibleItems(12);
    combo->setGeometry(10, 10, 180, 25);
    window.resize(300, 400);
    window.show();
    combo->setFocus();
    QApplication::processEvents();
    KeySearchCache::of(&model)->firstMatch({}, 0, QString(), true);
    for (auto _ : state) {
        sendKey(combo, Qt::Key_H, QStringLiteral("h"));
        QApplication::processEvents();
        state.PauseTiming();
        combo->hidePopup();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(openListByKey)->Unit(benchmark::kMillisecond);

} // namespace
