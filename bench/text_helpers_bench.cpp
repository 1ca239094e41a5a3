// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/text_helpers.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using molverix::app::PadCenter;
using molverix::app::TextToReal;

// Times number parsing, once with a decimal point and an exponent and once with a decimal comma,
// and the centring of a Cyrillic heading.
void BM_TextToRealPoint(benchmark::State& state) {
    double value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextToReal("12345.678e-2", value));
    }
}
BENCHMARK(BM_TextToRealPoint);

void BM_TextToRealCommaRetry(benchmark::State& state) {
    double value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextToReal("12345,678", value));
    }
}
BENCHMARK(BM_TextToRealCommaRetry);

void BM_PadCenterRussianHeading(benchmark::State& state) {
    const std::string heading = "Исходные вещества";
    for (auto _ : state) {
        // PadCenter changes its argument in place, so each iteration needs a fresh copy; the cost
        // of copying is included in the time.
        std::string text = heading;
        PadCenter(text, 42);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_PadCenterRussianHeading);

} // namespace
