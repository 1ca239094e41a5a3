// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The tables the compound editors work on, as real SQLite files in a fresh directory: the
// delivered element table (data/elements.csv), a compound table of the given names with the
// compositions the parser reads from them, and an empty worksheet table.

#include "app/tables.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "chem/table_sources.h"
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace molverix::testing {

inline std::vector<app::ElementRecord> deliveredElementRecords() {
    std::ifstream in(std::string(MOLVERIX_DATA_DIR) + "/elements.csv", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    chem::ElementSource source = chem::readElementCsv(text);
    if (source.fault) {
        throw std::runtime_error("data/elements.csv: " + chem::describeFault(*source.fault));
    }
    return source.records;
}

class DbEditTables {
public:
    explicit DbEditTables(const std::vector<std::string>& names = {"H2O", "NaCl", "Fe", "S"})
        : elements(deliveredElementRecords()) {
        app::ElementTable::create(dir.file("MENDELEV.DB"), elements.records());
        std::vector<app::CompoundRecord> records;
        for (const std::string& name : names) {
            records.push_back(compound(name));
        }
        app::CompoundTable::create(dir.file("OUR.DB"), records);
        app::ConfigTable::create(dir.file("CONFIG.DB"));
    }

    // A record named `name` whose pairs the parser reads from it (none when it does not parse).
    app::CompoundRecord compound(const std::string& name) const {
        app::CompoundRecord record;
        record.name = name;
        chem::Composition composition{};
        if (chem::NameToFormula(elements, name, composition)) {
            chem::storeComposition(composition, record);
        }
        return record;
    }

    TempDir dir;
    chem::Elements elements;
};

} // namespace molverix::testing
