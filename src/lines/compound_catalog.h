// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the worksheet's calculations find compounds: by name to a composition, a molar mass and
// an element symbol.
//
//   CompoundCatalog   the interface the balancing, the balance check, the line tests and the
//                     mass calculation use
//   TableCatalog      over the compound table OUR.DB and the element table in memory; it can
//                     also carry compounds known only for the life of the catalog (the command
//                     line reads names that are not in the table as formulas, for one run)

#include "app/tables.h"
#include "chem/composition.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace molverix::chem {
class Elements;
}

namespace molverix::lines {

class CompoundCatalog {
public:
    virtual ~CompoundCatalog() = default;

    // The compound whose name equals `name` exactly (not trimmed, case and blanks included), the
    // first in index order when several share it; nothing for an empty or blank name and for a
    // name no compound carries. Its ID is greater than 0.
    virtual std::optional<app::CompoundRecord> findCompound(std::string_view name) const = 0;
    // What `findCompound` finds, without a copy: nullptr when it finds none. The record stays
    // valid until the next call of a method of this catalog.
    virtual const app::CompoundRecord* findCompoundRecord(std::string_view name) const {
        m_found = findCompound(name);
        return m_found ? &*m_found : nullptr;
    }
    // The molar mass in g/mol of the compound `findCompound` finds; 0 when it finds none.
    virtual double moleMassByName(std::string_view name) const = 0;
    // The symbol of an element number: "" for 0, "--" for a number no element carries.
    virtual std::string elementSymbol(int number) const = 0;
    // Every compound name in the table's index order (duplicates included).
    virtual std::vector<std::string> names() const = 0;
    // Called at the start of every worksheet operation: a catalog that keeps what it has read
    // checks here whether the tables changed since, and forgets it if so.
    virtual void refresh() const {}

private:
    mutable std::optional<app::CompoundRecord> m_found; // of findCompoundRecord
};

class TableCatalog : public CompoundCatalog {
public:
    // Both tables must outlive the catalog. Table errors (`app::TableError`) pass through.
    TableCatalog(const app::CompoundTable& compounds, const chem::Elements& elements);

    std::optional<app::CompoundRecord> findCompound(std::string_view name) const override;
    // Once look-ups are kept (after Refresh), the kept record itself: valid until the tables
    // change or a transient compound is added.
    const app::CompoundRecord* findCompoundRecord(std::string_view name) const override;
    double moleMassByName(std::string_view name) const override;
    std::string elementSymbol(int number) const override;
    // The table's names, then the transient ones in the order they were added.
    std::vector<std::string> names() const override;
    // From the first call on, lookups are kept until the compound table changes (through any
    // connection); a balancing pass then costs no table access per line. Before it every
    // lookup reads the table.
    void refresh() const override;

    // Makes `name` known with `composition` for the life of this catalog; nothing is written to
    // the table. A name the table holds is always answered from the table. Returns the ID the
    // compound gets (greater than every ID a table hands out in practice).
    int addTransient(const std::string& name, const chem::Composition& composition);

private:
    struct Found {
        std::optional<app::CompoundRecord> record;
        std::optional<double> moleMass;
    };
    std::optional<app::CompoundRecord> findInTables(std::string_view name) const;
    Found& cached(std::string_view name) const;

    const app::CompoundTable& m_compounds;
    const chem::Elements& m_elements;
    std::map<std::string, app::CompoundRecord, std::less<>> m_transient;
    std::vector<std::string> m_transientOrder;
    mutable std::optional<app::TableFile::ChangeStamp> m_stamp; // set: the cache is in use
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    // Every name looked up since the tables last changed; entries never move in memory.
    mutable std::unordered_map<std::string, Found, NameHash, std::equal_to<>> m_cache;
    // A worksheet edit asks for the same sixteen names some eighty times: the last name seen in
    // each slot (chosen by length and two letters) is answered without hashing.
    struct Recent {
        std::string name;
        Found* found = nullptr;
    };
    static constexpr std::size_t kRecentSlots = 64;
    mutable std::array<Recent, kRecentSlots> m_recent{};
    void forgetRecent() const;
};

} // namespace molverix::lines
