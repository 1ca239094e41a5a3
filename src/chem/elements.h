// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The element table in memory: MENDELEV.DB read once, then every lookup answered from memory.
//
//   Elements         the records in key order, an index by number and one by symbol
//   ElementSymbol    number -> symbol without blanks ("--" for an unknown number, "" for 0)
//   ElementNumber    symbol -> number (0 for "", -1 for an unknown symbol), constant time
//   removeBlanks     the comparison rule both lookups share
//
// A typical call: the formula parser meets "Fe" in 'K4[Fe(CN)6]' and asks
// `ElementNumber(elements, "Fe")`, a single hash look-up that gives 26.
//
// Each window (and the command-line program) keeps its own `Elements`; the periodic-table window
// takes its captions (symbol, names, row, column, side) from `records()` of the same object, so
// the lookups answer the same before and after that window exists.

#include "app/tables.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace molverix::chem {

// The text with every blank (character 32) removed, wherever it stands; tabs are kept.
std::string removeBlanks(std::string_view text);

class Elements {
public:
    // An empty table: every number gives "--", every non-empty symbol -1.
    Elements() : Elements(std::vector<app::ElementRecord>{}) {}

    // Builds the table from records (tests, the table generator). Records are taken in order of
    // `Number`, as the table file hands them out. A record whose number is below 1 or above
    // `kMaxNumber` is dropped (0 marks a free composition slot and can be no element). When two
    // records share a number the first is kept; when two share a symbol (blanks removed) the one
    // with the lower number answers `ElementNumber`. A record whose symbol is blank is never
    // found by symbol.
    explicit Elements(std::vector<app::ElementRecord> records);

    // Reads MENDELEV.DB of `directory` once. Throws `app::TableOpenError` when the file is missing
    // or is no element table, `app::TableError` when reading it fails.
    static Elements load(const std::string& directory);
    // Reads every record of an element table that is already open; throws `app::TableError`.
    static Elements fromTable(const app::ElementTable& table);

    // Highest element number kept (a smallint key).
    static constexpr int kMaxNumber = 32767;

    // The record of element `number`, or nullptr when no record carries it. Constant time.
    const app::ElementRecord* find(int number) const;
    // The number of the element whose symbol, with blanks removed, equals `symbol` with blanks
    // removed, byte for byte (case matters); -1 when none, also for a symbol of blanks only.
    // Constant time; allocates nothing for symbols up to 16 bytes.
    int numberOf(std::string_view symbol) const;

    // Every kept record in key order (the periodic-table window lays out the first 120).
    const std::vector<app::ElementRecord>& records() const { return m_records; }
    std::size_t size() const { return m_records.size(); }

private:
    struct SymbolHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept;
    };

    // Symbols of a capital and an optional small letter (every real symbol) by a direct index.
    static constexpr std::size_t kLetterSymbols = 26 * 27;
    static std::size_t letterIndex(std::string_view symbol);

    std::vector<app::ElementRecord> m_records;
    std::array<int, kLetterSymbols> m_numberByLetters{};
    std::vector<int> m_indexByNumber; // element number -> index into m_records, -1 for none
    std::unordered_map<std::string, int, SymbolHash, std::equal_to<>> m_numberBySymbol;
    std::size_t m_longestSymbol = 0; // bytes, blanks removed
};

// The symbol of element `number` without blanks: "" for 0, "--" for a negative number and for
// a number that no record carries.
std::string ElementSymbol(const Elements& elements, int number);

// The number of the element whose symbol equals `symbol`, both with all blanks removed, compared
// exactly (case matters: "fe" is not iron). 0 for the empty text (length 0 before any blank is
// removed), -1 when no element matches, so a single blank gives -1.
int ElementNumber(const Elements& elements, std::string_view symbol);

} // namespace molverix::chem
