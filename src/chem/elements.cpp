// SPDX-License-Identifier: GPL-3.0-or-later

#include "chem/elements.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace molverix::chem {

namespace {

// Answers element lookups by number and by symbol from records held in memory. The constructor
// sorts and filters the records, then fills a position table by number, a direct table for symbols
// shaped like "H" or "Fe", and a hash map for symbols of any shape. Both symbol indexes hold text
// with blanks removed, so a query must be reduced the same way before it is compared. The lookups
// are const and change none of these tables once the constructor has filled them.
constexpr char kBlank = ' ';

// Symbols up to this many bytes (blanks removed) are looked up without building a string.
constexpr std::size_t kShortSymbolBytes = 16;

} // namespace

std::string removeBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != kBlank) {
            out += c;
        }
    }
    return out;
}

// Stored strings and string views go through the same hash, so a view finds its key without a
// temporary string.
std::size_t Elements::SymbolHash::operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>{}(text);
}

// Each capital owns 27 slots: the first for the capital alone, the rest for a to z after it. "H"
// gives 7 * 27 = 189, "Fe" gives 5 * 27 + 1 + 4 = 140, and "Zz" gives 701, the last slot. Any
// other shape returns `kLetterSymbols`, one past the end, which callers must test before indexing.
std::size_t Elements::letterIndex(std::string_view symbol) {
    if (symbol.empty() || symbol.size() > 2 || symbol[0] < 'A' || symbol[0] > 'Z') {
        return kLetterSymbols;
    }
    const std::size_t capital = static_cast<std::size_t>(symbol[0] - 'A');
    if (symbol.size() == 1) {
        return capital * 27;
    }
    if (symbol[1] < 'a' || symbol[1] > 'z') {
        return kLetterSymbols;
    }
    return capital * 27 + 1 + static_cast<std::size_t>(symbol[1] - 'a');
}

Elements::Elements(std::vector<app::ElementRecord> records) {
    m_numberByLetters.fill(-1);
    // Key order, as the table hands its records out; among equal numbers the first one stays.
    std::stable_sort(records.begin(), records.end(),
                     [](const app::ElementRecord& a, const app::ElementRecord& b) {
                         return a.number < b.number;
                     });
    int highest = 0;
    for (app::ElementRecord& record : records) {
        if (record.number < 1 || record.number > kMaxNumber) {
            continue;
        }
        // Sorting has put equal numbers side by side, so comparing with the last kept record is
        // enough to find a repeat.
        if (!m_records.empty() && m_records.back().number == record.number) {
            continue;
        }
        highest = record.number;
        m_records.push_back(std::move(record));
    }
    // One slot more than the highest number lets a number index directly. Numbers 1, 2 and 5 give
    // -1, 0, 1, -1, -1, 2; an empty table still gets slot 0.
    m_indexByNumber.assign(static_cast<std::size_t>(highest) + 1, -1);
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const app::ElementRecord& record = m_records[i];
        m_indexByNumber[static_cast<std::size_t>(record.number)] = static_cast<int>(i);
        std::string symbol = removeBlanks(record.element);
        if (symbol.empty()) {
            continue;
        }
        m_longestSymbol = std::max(m_longestSymbol, symbol.size());
        // The first, lower-numbered element of a repeated symbol answers.
        if (const std::size_t letters = letterIndex(symbol);
            letters < kLetterSymbols && m_numberByLetters[letters] < 0) {
            m_numberByLetters[letters] = record.number;
        }
        // `emplace` leaves an existing key alone, so the lower number stays here too. The move
        // must come after `letterIndex` has read the symbol.
        m_numberBySymbol.emplace(std::move(symbol), record.number);
    }
}

Elements Elements::load(const std::string& directory) {
    return fromTable(app::ElementTable::open(directory));
}

Elements Elements::fromTable(const app::ElementTable& table) {
    return Elements(table.readAll());
}

const app::ElementRecord* Elements::find(int number) const {
    if (number < 1 || static_cast<std::size_t>(number) >= m_indexByNumber.size()) {
        return nullptr;
    }
    const int index = m_indexByNumber[static_cast<std::size_t>(number)];
    return index < 0 ? nullptr : &m_records[static_cast<std::size_t>(index)];
}

int Elements::numberOf(std::string_view symbol) const {
    // Text of this shape holds no blank and the constructor entered each such symbol in the table,
    // so -1 here is final and the hash map need not be asked.
    if (const std::size_t letters = letterIndex(symbol); letters < kLetterSymbols) {
        return m_numberByLetters[letters];
    }
    std::array<char, kShortSymbolBytes> buffer{};
    std::size_t length = 0;
    bool hasBlank = false;
    for (const char c : symbol) {
        if (c == kBlank) {
            hasBlank = true;
            continue;
        }
        if (++length > m_longestSymbol) {
            return -1; // longer than every stored symbol
        }
        // Past 16 bytes the loop goes on counting without storing; the full key is then built
        // below.
        if (length <= buffer.size()) {
            buffer[length - 1] = c;
        }
    }
    if (length == 0) {
        return -1;
    }
    // Declared outside the branch because `key` may view it until the search is done.
    std::string longKey;
    std::string_view key = symbol;
    if (hasBlank) {
        if (length <= buffer.size()) {
            key = std::string_view(buffer.data(), length);
        } else {
            longKey = removeBlanks(symbol);
            key = longKey;
        }
    }
    const auto found = m_numberBySymbol.find(key);
    return found == m_numberBySymbol.end() ? -1 : found->second;
}

std::string ElementSymbol(const Elements& elements, int number) {
    if (number == 0) {
        return {};
    }
    const app::ElementRecord* record = elements.find(number);
    return record == nullptr ? std::string("--") : removeBlanks(record->element);
}

int ElementNumber(const Elements& elements, std::string_view symbol) {
    if (symbol.empty()) {
        return 0;
    }
    return elements.numberOf(symbol);
}

} // namespace molverix::chem
