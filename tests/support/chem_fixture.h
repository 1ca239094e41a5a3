// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A small chemistry on disk for the worksheet and balancing tests: an element table with round
// atomic masses (H 1, C 12, O 16, ...) and a compound table, both real SQLite files in a fresh
// directory, and a worksheet in memory whose compound lists are built from that table.

#include "app/tables.h"
#include "chem/composition.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "lines/compound_catalog.h"
#include "lines/compound_items.h"
#include "lines/memory_worksheet.h"
#include "support/fixture_tables.h"
#include "support/temp_dir.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace molverix::testing {

inline std::vector<app::ElementRecord> fixtureElements() {
    return elementRecords({{1, "H", 1},
                           {6, "C", 12},
                           {7, "N", 14},
                           {8, "O", 16},
                           {11, "Na", 23},
                           {16, "S", 32},
                           {17, "Cl", 35.5},
                           {19, "K", 39},
                           {25, "Mn", 55},
                           {26, "Fe", 56}});
}

inline const std::vector<std::string>& fixtureCompoundNames() {
    static const std::vector<std::string> names = {
        "H2",  "O2",    "H2O", "H2O2", "CH4",   "CO2", "C",    "Fe",   "S",      "FeS",
        "H2S", "KMnO4", "HCl", "KCl",  "MnCl2", "Cl2", "NaCl", "H2.1", "Раствор"};
    return names;
}

class ChemFixture {
public:
    explicit ChemFixture(const std::vector<std::string>& names = fixtureCompoundNames(),
                         const std::vector<app::ElementRecord>& elements = fixtureElements()) {
        m_elements = createFixtureTables(m_dir, elements, names, false);
        m_compounds.emplace(app::CompoundTable::open(m_dir.str()));
        m_config.emplace(app::ConfigTable::open(m_dir.str()));
        m_catalog.emplace(*m_compounds, m_elements);
    }

    const TempDir& dir() const { return m_dir; }
    const chem::Elements& elements() const { return m_elements; }
    app::CompoundTable& compounds() { return *m_compounds; }
    app::ConfigTable& config() { return *m_config; }
    lines::TableCatalog& catalog() { return *m_catalog; }

    // Gives `lines` the compound list of the table (as buildItems does) without restoring.
    void fillItems(lines::MemoryWorksheet& lines) {
        lines.setCompoundItems(
            lines::buildCompoundItems(m_catalog->names(), app::Language::Russian).items);
    }

private:
    TempDir m_dir;
    chem::Elements m_elements;
    std::optional<app::CompoundTable> m_compounds;
    std::optional<app::ConfigTable> m_config;
    std::optional<lines::TableCatalog> m_catalog;
};

} // namespace molverix::testing
