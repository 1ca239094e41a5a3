// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/key_search_index.h"

#include <QAbstractItemModel>
#include <QChar>

#include <algorithm>

namespace molverix::ui {

namespace {

// Finds the first row of a model column whose text begins with a typed prefix. A search enters at
// KeySearchCache::firstMatch, which rebuilds the index it needs when the model, root or column has
// changed, then hands the prefix to KeySearchIndex. That index keeps the keys end to end in one
// array, with offsets and two packed words per key, so most keys are rejected by two integer
// comparisons. Upper-cased searches pass both the keys and the prefix through upperKeyText, so the
// two sides must stay folded by the same function.
constexpr qsizetype kUnitsPerWord = 4;

// Up to four UTF-16 units from `from` of a text of `count` units, zero-padded.
std::uint64_t packWord(const char16_t* units, qsizetype count, qsizetype from) {
    // The first unit lands in the lowest bits: "H2O" gives 0x0000004F00320048. When `from` is at
    // or past `count` the loop does not run and the word is 0.
    std::uint64_t word = 0;
    for (qsizetype i = from; i < std::min(count, from + kUnitsPerWord); ++i) {
        word |= static_cast<std::uint64_t>(units[i]) << (16 * (i - from));
    }
    return word;
}

std::uint64_t wordMask(qsizetype units) {
    // A shift by 64 bits would be undefined, so a full word is answered here.
    if (units >= kUnitsPerWord) {
        return ~std::uint64_t{0};
    }
    // Two units give 0xFFFFFFFF. The count is negative when the caller subtracts a whole word from
    // a prefix shorter than that, and the empty mask then lets every second word match.
    return units <= 0 ? 0 : (std::uint64_t{1} << (16 * units)) - 1;
}

} // namespace

QString upperKeyText(const QString& text) {
    QString upper;
    upper.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(unit, text.at(i + 1));
            const char32_t mapped = QChar::toUpper(c);
            // A mapping that would fit in one unit is dropped, so a pair stays two units long. An
            // unpaired surrogate fails the test above and is handled as a single unit below.
            upper.append(QChar::fromUcs4(QChar::requiresSurrogates(mapped) ? mapped : c));
            i += 2;
            continue;
        }
        const char32_t mapped = QChar::toUpper(static_cast<char32_t>(unit.unicode()));
        upper.append(QChar::requiresSurrogates(mapped) ? unit
                                                       : QChar(static_cast<char16_t>(mapped)));
        ++i;
    }
    return upper;
}

void KeySearchIndex::clear() {
    m_units.clear();
    // The leading 0 must survive: key i occupies the units from m_offsets[i] up to m_offsets[i +
    // 1], so there is one offset more than there are keys.
    m_offsets.assign(1, 0);
    m_heads.clear();
}

void KeySearchIndex::append(const QString& key) {
    const auto* units = reinterpret_cast<const char16_t*>(key.utf16());
    m_units.insert(m_units.end(), units, units + key.size());
    m_offsets.push_back(static_cast<std::uint32_t>(m_units.size()));
    m_heads.push_back({packWord(units, key.size(), 0), packWord(units, key.size(), kUnitsPerWord)});
}

int KeySearchIndex::firstMatch(const QString& prefix) const {
    // Tested before the empty prefix, which would otherwise report row 0 of an empty list.
    if (m_heads.empty()) {
        return -1;
    }
    const qsizetype length = prefix.size();
    if (length == 0) {
        return 0;
    }
    const auto* prefixUnits = reinterpret_cast<const char16_t*>(prefix.utf16());
    const Head wanted{packWord(prefixUnits, length, 0),
                      packWord(prefixUnits, length, kUnitsPerWord)};
    const std::uint64_t firstMask = wordMask(length);
    const std::uint64_t secondMask = wordMask(length - kUnitsPerWord);
    // The heads decide alone for prefixes of up to eight units: a search text never holds
    // U+0000, so the zero padding of a shorter key cannot match it.
    const qsizetype inHead = 2 * kUnitsPerWord;
    const std::size_t count = m_heads.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Head& head = m_heads[i];
        // `wanted` needs no mask, as packWord already left zeros beyond the prefix. For "H2" only
        // the low 32 bits of the first word count, so "H2O" and "H2SO4" both pass.
        if ((head.first & firstMask) != wanted.first ||
            (head.second & secondMask) != wanted.second) {
            continue;
        }
        if (length <= inHead) {
            return static_cast<int>(i);
        }
        const std::uint32_t begin = m_offsets[i];
        // Without this length test the comparison below could run on into the units of the
        // following key. For a prefix of ten units only units 8 and 9 are left to compare.
        if (m_offsets[i + 1] - begin < length) {
            continue;
        }
        if (std::equal(prefixUnits + inHead, prefixUnits + length,
                       m_units.begin() + begin + inHead)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

KeySearchCache* KeySearchCache::of(QAbstractItemModel* model) {
    // An empty name matches a child of any name, so the type alone identifies the cache. Only
    // direct children are searched, which keeps out a cache belonging to another model nested
    // below this one.
    auto* cache = model->findChild<KeySearchCache*>(QString(), Qt::FindDirectChildrenOnly);
    return cache != nullptr ? cache : new KeySearchCache(model);
}

KeySearchCache::KeySearchCache(QAbstractItemModel* model) : QObject(model), m_model(model) {
    // The signals only mark the indexes stale; reading the model waits for the next search, so a
    // burst of changes costs one rebuild.
    connect(model, &QAbstractItemModel::dataChanged, this, &KeySearchCache::invalidate);
    connect(model, &QAbstractItemModel::layoutChanged, this, &KeySearchCache::invalidate);
    connect(model, &QAbstractItemModel::modelReset, this, &KeySearchCache::invalidate);
    connect(model, &QAbstractItemModel::rowsInserted, this, &KeySearchCache::invalidate);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &KeySearchCache::invalidate);
    connect(model, &QAbstractItemModel::rowsMoved, this, &KeySearchCache::invalidate);
    connect(model, &QAbstractItemModel::columnsInserted, this, &KeySearchCache::invalidate);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &KeySearchCache::invalidate);
    connect(model, &QAbstractItemModel::columnsMoved, this, &KeySearchCache::invalidate);
}

void KeySearchCache::invalidate() {
    m_upperValid = false;
    m_exactValid = false;
}

void KeySearchCache::build(const QModelIndex& root, int column, bool upperKey) {
    // Both indexes share one root and column, so moving to another pair makes the other index
    // stale as well, even though only the requested one is rebuilt here.
    if (root != m_root || column != m_column) {
        invalidate();
        m_root = root;
        m_column = column;
    }
    KeySearchIndex& index = upperKey ? m_upper : m_exact;
    index.clear();
    const int rows = m_model->rowCount(root);
    for (int row = 0; row < rows; ++row) {
        const QString text = m_model->data(m_model->index(row, column, root)).toString();
        index.append(upperKey ? upperKeyText(text) : text);
    }
    (upperKey ? m_upperValid : m_exactValid) = true;
}

int KeySearchCache::firstMatch(const QModelIndex& root, int column, const QString& searchText,
                               bool upperKey) {
    const bool valid =
        (upperKey ? m_upperValid : m_exactValid) && root == m_root && column == m_column;
    if (!valid) {
        build(root, column, upperKey);
    }
    return upperKey ? m_upper.firstMatch(upperKeyText(searchText)) : m_exact.firstMatch(searchText);
}

} // namespace molverix::ui
