/*
 * Sorts compound names for a list and collects the names that occur more than once. Each name is
 * read code point by code point, and each code point becomes a weight that ignores case and keeps
 * Ё next to Е. `BuildCompoundItems` sorts by precomputed keys, while `CompoundNameLess` compares
 * two names directly; both rest on the same weights and the same byte-wise tie-break, so a change
 * to one order has to be made in the other.
 */
#include "worksheet/compound_items.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace molverix::worksheet {

namespace {

// The next code point of a UTF-8 text; a byte that starts no valid sequence is taken alone.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    // `char` may be signed; without the cast a byte such as 0xD0 would be negative and fail the
    // range tests below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The caller guarantees `i < text.size()`; `i` always moves on by at least one byte, so the
    // loops end.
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
        // A sequence cut off by the end of the text gives its lead byte alone.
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
                // Each further byte adds six bits. Ё is D0 81: 0x10 shifted by six is 0x400, and
                // the 1 from 0x81 makes 0x401.
                value = (value << 6) | (byte(i + k) & 0x3Fu);
            }
        }
    }
    i += length;
    return value;
}

// The sorting weight of one character: twice its small letter, so that a letter placed between
// two others (Ё after Е) can take the odd weight in between.
std::uint32_t Weight(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        c += U'a' - U'A';
    } else if (c >= 0x0410 && c <= 0x042F) { // А..Я
        c += 0x20;
    } else if (c >= 0x0400 && c <= 0x040F) { // Ѐ..Џ
        c += 0x50;
    } else if (c == 0x0490) { // Ґ
        c = 0x0491;
    }
    // This test follows the folding, so Ё (0x401 + 0x50 = 0x451) gets here too. Its weight 0x86B
    // falls between е (0x86A) and ж (0x86C).
    if (c == 0x0451) { // ё right after е
        return 0x0435u * 2 + 1;
    }
    return static_cast<std::uint32_t>(c) * 2;
}

std::vector<std::uint32_t> SortKey(std::string_view text) {
    std::vector<std::uint32_t> key;
    key.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        key.push_back(Weight(NextCodePoint(text, i)));
    }
    return key;
}

} // namespace

std::string NewCompoundItem(app::Language language) {
    return language == app::Language::English ? "New compound" : "Новое соединение";
}

bool CompoundNameLess(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const std::uint32_t wa = Weight(NextCodePoint(a, i));
        const std::uint32_t wb = Weight(NextCodePoint(b, j));
        if (wa != wb) {
            return wa < wb;
        }
    }
    if (i < a.size() || j < b.size()) {
        return j < b.size(); // the shorter prefix first
    }
    // Names equal but for case are still ordered, by their bytes: "CO" comes before "Co".
    return a < b;
}

CompoundItems BuildCompoundItems(const std::vector<std::string>& names, app::Language language) {
    // Keys are made once per name; sorting then compares plain integer runs.
    std::vector<std::vector<std::uint32_t>> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) {
        keys.push_back(SortKey(name));
    }
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Positions are sorted instead of the names, so `keys` and `names` stay aligned. The tie-break
    // by bytes brings identical names side by side, which the duplicate test below needs.
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        if (keys[x] != keys[y]) {
            return keys[x] < keys[y];
        }
        return names[x] < names[y];
    });

    CompoundItems result;
    result.items.reserve(names.size() + 2);
    result.items.emplace_back(kBlankItem);
    result.items.push_back(NewCompoundItem(language));
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::string& name = names[order[k]];
        // Only exact equality counts, not equal keys. A name present three times is added to
        // `duplicates` twice, and all three stay in `items`.
        if (k > 0 && name == names[order[k - 1]]) {
            result.duplicates.push_back(name);
        }
        result.items.push_back(name);
    }
    return result;
}

std::string DuplicateNameMessage(std::string_view name, app::Language language) {
    std::string text = language == app::Language::English
                           ? "Database includes a number of compounds with one name:"
                           : "В базе данных есть несколько соединений с одним названием:";
    text += '\n';
    text += '"';
    text += name;
    text += "\".";
    return text;
}

} // namespace molverix::worksheet
