// SPDX-License-Identifier: GPL-3.0-or-later

#include "lines/compound_catalog.h"

#include "app/text_helpers.h"
#include "chem/compounds.h"
#include "chem/elements.h"

namespace molverix::lines {

namespace {

// Transient compounds get IDs from here up, far above what an SQLite table hands out to a
// compound table a person keeps.
constexpr int kFirstTransientId = 2'000'000'000;

// Names are a few letters long: a plain loop beats a call of memcmp.
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

TableCatalog::TableCatalog(const app::CompoundTable& compounds, const chem::Elements& elements)
    : m_compounds(compounds), m_elements(elements) {}

// The compound table wins: a transient compound is looked up only when the table has no match, and
// a blank name never reaches the transient ones.
std::optional<app::CompoundRecord> TableCatalog::findInTables(std::string_view name) const {
    std::optional<app::CompoundRecord> found = chem::findCompound(m_compounds, name);
    if (found || m_transient.empty() || app::TrimText(name).empty()) {
        return found;
    }
    const auto transient = m_transient.find(name);
    if (transient == m_transient.end()) {
        return std::nullopt;
    }
    return transient->second;
}

// Looks in the small slot array first, then in `m_cache`, and only then in the tables. A name that
// was not found is kept too, with an empty record, so asking again costs no table search.
TableCatalog::Found& TableCatalog::cached(std::string_view name) const {
    // The slot comes from the length and the first and last characters, so "NaCl" and "NiCl" both
    // give 4 + 31 * 78 + 7 * 108 = 3178 and share one; the full name is therefore compared below.
    // An empty name has no first character and takes slot 0.
    const std::size_t slot = name.empty()
                                 ? 0
                                 : (name.size() + 31 * static_cast<unsigned char>(name.front()) +
                                    7 * static_cast<unsigned char>(name.back())) %
                                       kRecentSlots;
    Recent& recent = m_recent[slot];
    if (recent.found != nullptr && sameText(recent.name, name)) {
        return *recent.found;
    }
    auto entry = m_cache.find(name);
    if (entry == m_cache.end()) {
        entry = m_cache.emplace(std::string(name), Found{findInTables(name), std::nullopt}).first;
    }
    recent.name.assign(name);
    recent.found = &entry->second;
    return entry->second;
}

void TableCatalog::forgetRecent() const {
    for (Recent& recent : m_recent) {
        recent.found = nullptr;
    }
}

// Until the first `refresh` there is no stamp to tell when kept answers go stale, so each call
// searches the tables.
std::optional<app::CompoundRecord> TableCatalog::findCompound(std::string_view name) const {
    return m_stamp ? cached(name).record : findInTables(name);
}

const app::CompoundRecord* TableCatalog::findCompoundRecord(std::string_view name) const {
    if (!m_stamp) {
        return CompoundCatalog::findCompoundRecord(name);
    }
    // The returned pointer leads into `m_cache`, so it must not be used after a `refresh` that
    // clears the cache or an `addTransient` of that name.
    const std::optional<app::CompoundRecord>& record = cached(name).record;
    return record ? &*record : nullptr;
}

double TableCatalog::moleMassByName(std::string_view name) const {
    if (!m_stamp) {
        const auto found = findInTables(name);
        return found ? chem::CompoundMoleMass(*found, m_elements) : 0.0;
    }
    Found& found = cached(name);
    // Worked out at the first request and kept; an unknown compound keeps 0.0.
    if (!found.moleMass) {
        found.moleMass = found.record ? chem::CompoundMoleMass(*found.record, m_elements) : 0.0;
    }
    return *found.moleMass;
}

void TableCatalog::refresh() const {
    const app::TableFile::ChangeStamp stamp = m_compounds.changeStamp();
    if (!m_stamp || !(*m_stamp == stamp)) {
        // The slots point at entries of `m_cache`, so they are emptied before the entries go.
        forgetRecent();
        m_cache.clear();
        m_stamp = stamp;
    }
}

std::string TableCatalog::elementSymbol(int number) const {
    return chem::ElementSymbol(m_elements, number);
}

std::vector<std::string> TableCatalog::names() const {
    std::vector<std::string> names = m_compounds.readNames();
    names.insert(names.end(), m_transientOrder.begin(), m_transientOrder.end());
    return names;
}

// A name already added keeps its first composition and ID; the new composition is ignored.
int TableCatalog::addTransient(const std::string& name, const chem::Composition& composition) {
    const auto known = m_transient.find(name);
    if (known != m_transient.end()) {
        return known->second.id;
    }
    app::CompoundRecord record;
    // The first gets 2000000000, the next 2000000001; the IDs stay distinct because entries are
    // never removed from `m_transient`.
    record.id = kFirstTransientId + static_cast<int>(m_transient.size());
    record.name = name;
    chem::storeComposition(composition, record);
    m_transient.emplace(name, record);
    m_transientOrder.push_back(name);
    forgetRecent();
    m_cache.erase(name); // it may have been kept as unknown
    return record.id;
}

} // namespace molverix::lines
