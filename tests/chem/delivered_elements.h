// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The element table the program is delivered with, read from data/elements.csv once per test
// binary, for tests that need real symbols and masses.

#include "chem/elements.h"
#include "chem/table_sources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace molverix::testing {

inline std::string readDataFile(const std::string& name) {
    std::ifstream in(std::string(MOLVERIX_DATA_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline const chem::Elements& deliveredElements() {
    static const chem::Elements elements = [] {
        chem::ElementSource source = chem::readElementCsv(readDataFile("elements.csv"));
        EXPECT_FALSE(source.fault.has_value());
        return chem::Elements(std::move(source.records));
    }();
    return elements;
}

} // namespace molverix::testing
