// SPDX-License-Identifier: GPL-3.0-or-later

#include "lines/compound_items.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace molverix::lines {

namespace {

// The next code point of a UTF-8 text; a byte that starts no valid sequence is taken alone.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 1;
    char32_t value = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
    }
    if (length > 1) {
        if (i + length > text.size()) {
            length = 1;
            value = lead;
        } else {
            for (std::size_t k = 1; k < length; ++k) {
                if ((byte(i + k) & 0xC0u) != 0x80u) {
                    length = 1;
                    value = lead;
                    break;
                }
                value = (value << 6) | (byte(i + k) & 0x3Fu);
            }
        }
    }
    i += length;
    return value;
}

// The sorting weight of one character: twice its small letter, so that a letter placed between
// two others (Ё after Е) can take the odd weight in between.
std::uint32_t weight(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        c += U'a' - U'A';
    } else if (c >= 0x0410 && c <= 0x042F) { // А..Я
        c += 0x20;
    } else if (c >= 0x0400 && c <= 0x040F) { // Ѐ..Џ
        c += 0x50;
    } else if (c == 0x0490) { // Ґ
        c = 0x0491;
    }
    if (c == 0x0451) { // ё right after е
        return 0x0435u * 2 + 1;
    }
    return static_cast<std::uint32_t>(c) * 2;
}

// Appends the sorting weights of a text to `keys`.
void appendSortKey(std::string_view text, std::vector<std::uint32_t>& keys) {
    for (std::size_t i = 0; i < text.size();) {
        keys.push_back(weight(nextCodePoint(text, i)));
    }
}

} // namespace

std::string newCompoundItem(app::Language language) {
    return language == app::Language::English ? "New compound" : "Новое соединение";
}

bool compoundNameLess(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const std::uint32_t wa = weight(nextCodePoint(a, i));
        const std::uint32_t wb = weight(nextCodePoint(b, j));
        if (wa != wb) {
            return wa < wb;
        }
    }
    if (i < a.size() || j < b.size()) {
        return j < b.size(); // the shorter prefix first
    }
    return a < b;
}

CompoundItems buildCompoundItems(const std::vector<std::string>& names, app::Language language) {
    // The weights of all names in one buffer, made once; sorting then compares integer runs.
    std::vector<std::uint32_t> keys;
    std::vector<std::size_t> starts;
    starts.reserve(names.size() + 1);
    for (const std::string& name : names) {
        starts.push_back(keys.size());
        appendSortKey(name, keys);
    }
    starts.push_back(keys.size());
    // -1, 0 or 1 as the weights of name x run before, equal to or after those of name y.
    const auto compareKeys = [&](std::size_t x, std::size_t y) {
        const auto a = keys.begin() + static_cast<std::ptrdiff_t>(starts[x]);
        const auto aEnd = keys.begin() + static_cast<std::ptrdiff_t>(starts[x + 1]);
        const auto b = keys.begin() + static_cast<std::ptrdiff_t>(starts[y]);
        const auto bEnd = keys.begin() + static_cast<std::ptrdiff_t>(starts[y + 1]);
        const auto [at, bt] = std::mismatch(a, aEnd, b, bEnd);
        if (at != aEnd && bt != bEnd) {
            return *at < *bt ? -1 : 1;
        }
        return at == aEnd ? (bt == bEnd ? 0 : -1) : 1;
    };
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const int byWeight = compareKeys(x, y);
        return byWeight != 0 ? byWeight < 0 : names[x] < names[y];
    });

    CompoundItems result;
    result.items.reserve(names.size() + 2);
    result.items.emplace_back(kBlankItem);
    result.items.push_back(newCompoundItem(language));
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::string& name = names[order[k]];
        if (k > 0 && name == names[order[k - 1]]) {
            result.duplicates.push_back(name);
        }
        result.items.push_back(name);
    }
    return result;
}

std::string duplicateNameMessage(std::string_view name, app::Language language) {
    std::string text = language == app::Language::English
                           ? "Database includes a number of compounds with one name:"
                           : "В базе данных есть несколько соединений с одним названием:";
    text += '\n';
    text += '"';
    text += name;
    text += "\".";
    return text;
}

} // namespace molverix::lines
