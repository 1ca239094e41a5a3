// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The incremental key search of the compound lists over long lists.
//
//   upperKeyText     upper-cases a text character by character (Cyrillic included), keeping
//                    its length, so that the upper-cased beginning of a name is the beginning
//                    of the upper-cased name
//   KeySearchIndex   the keys of one list in list order, answering "first key that begins
//                    with this text" with one pass over the packed first eight UTF-16 units
//                    of every key
//   KeySearchCache   the two indexes (upper-cased and exact) of one item model, built on the
//                    first search after the model changed and shared by every list showing it
//
// Typical call: a list asks KeySearchCache::of(model)->firstMatch(root, column, "h2", true) and
// gets the row of the first entry beginning with "H2" in any letter case, or -1.

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

#include <cstdint>
#include <vector>

class QAbstractItemModel;

namespace molverix::ui {

// Every character replaced by its simple upper-case mapping ("ж" -> "Ж", "ё" -> "Ё", "a" -> "A";
// "ß" stays, since its upper case is two letters). A character whose upper case would need a
// different number of UTF-16 units stays as it is.
QString upperKeyText(const QString& text);

class KeySearchIndex {
public:
    void clear();
    // Adds the key of the next entry.
    void append(const QString& key);
    int size() const { return static_cast<int>(m_heads.size()); }
    // The first entry (counted from 0) whose key begins with `prefix`, or -1. The empty prefix
    // matches the first entry; a key shorter than the prefix never matches.
    int firstMatch(const QString& prefix) const;

private:
    std::vector<char16_t> m_units;
    std::vector<std::uint32_t> m_offsets{0};
    // The first eight UTF-16 units of every key, four to a word, the first in the lowest bits,
    // zero-padded.
    struct Head {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
    };
    std::vector<Head> m_heads;
};

class KeySearchCache : public QObject {
    Q_OBJECT

public:
    // The cache of `model`, created as its child on first use and dropped with it.
    static KeySearchCache* of(QAbstractItemModel* model);

    // The first row under `root` whose text in `column` (display role) begins with
    // `searchText`; with `upperKey` both are compared upper-cased. -1 without a match.
    int firstMatch(const QModelIndex& root, int column, const QString& searchText, bool upperKey);

private:
    explicit KeySearchCache(QAbstractItemModel* model);
    void invalidate();
    void build(const QModelIndex& root, int column, bool upperKey);

    QAbstractItemModel* m_model;
    QPersistentModelIndex m_root;
    int m_column = 0;
    KeySearchIndex m_upper;
    KeySearchIndex m_exact;
    bool m_upperValid = false;
    bool m_exactValid = false;
};

} // namespace molverix::ui
