// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the fuzz targets share: a check that stops the run where it fails, and the element table
// read from the delivered element data.

#include "chem/elements.h"
#include "chem/table_sources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace molverix::fuzz {

// A broken rule ends the run at once, so that libFuzzer keeps the input.
inline void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

inline const chem::Elements& deliveredElements() {
    static const chem::Elements elements = [] {
        std::ifstream in(MOLVERIX_DATA_DIR "/elements.csv", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        chem::ElementSource source = chem::readElementCsv(text);
        if (source.fault || source.records.empty()) {
            std::abort(); // the fuzzer needs the real element table
        }
        return chem::Elements(std::move(source.records));
    }();
    return elements;
}

} // namespace molverix::fuzz
