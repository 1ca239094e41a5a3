// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's three tables written into a test directory: an element table from a few rows,
// a compound table of the given names (with their composition where the name is a formula), and
// the configuration table.

#include "app/tables.h"
#include "chem/composition.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "support/temp_dir.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace molverix::testing {

struct ElementRow {
    int number;
    const char* symbol;
    double mass;
};

inline std::vector<app::ElementRecord> elementRecords(std::initializer_list<ElementRow> rows) {
    std::vector<app::ElementRecord> records;
    for (const ElementRow& row : rows) {
        app::ElementRecord record;
        record.number = row.number;
        record.element = row.symbol;
        record.mass = row.mass;
        records.push_back(record);
    }
    return records;
}

// Writes the tables into `dir` and returns the elements as loaded back from it. A name that is
// no formula (a description) is stored without composition.
inline chem::Elements createFixtureTables(const TempDir& dir,
                                          const std::vector<app::ElementRecord>& elementRecords,
                                          const std::vector<std::string>& names,
                                          bool autoCoefficients) {
    app::ElementTable::create(dir.file(app::ElementTable::kFileName), elementRecords);
    chem::Elements elements = chem::Elements::load(dir.str());
    std::vector<app::CompoundRecord> records;
    for (const std::string& name : names) {
        app::CompoundRecord record;
        record.name = name;
        chem::Composition composition{};
        if (chem::NameToFormula(elements, name, composition)) {
            chem::storeComposition(composition, record);
        }
        records.push_back(record);
    }
    app::CompoundTable::create(dir.file(app::CompoundTable::kFileName), records);
    app::ConfigTable::create(dir.file(app::ConfigTable::kFileName), autoCoefficients);
    return elements;
}

} // namespace molverix::testing
