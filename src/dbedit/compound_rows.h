// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The compound browser's view of OUR.DB: the rows in index order (name, then ID), fetched on
// demand, and the one record being edited with its states.
//
//   CompoundRows      the ordered list of IDs read once from the index; records fetched by ID
//                     when a row is shown and kept in a small cache
//   CompoundDataSet   the current row, the record buffer and the states browse / edit / insert;
//                     every store runs the before-post step and is one transaction
//
// A typical use: the browser opens a table of 100 000 compounds; `CompoundRows` reads only the
// IDs (the names of the rows on screen are fetched as they are drawn). The user edits row 5 and
// clicks row 6: `moveTo(6)` posts row 5 first (before-post step, one UPDATE), finds the row where
// the changed name now stands by a binary search over the fetched names, and moves on.
// A store the table refuses (read-only, locked, disk full) throws `app::TableError` and leaves
// the state, the buffer and the rows exactly as they were, so that the user can try again.

#include "app/tables.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace molverix::dbedit {

class CompoundRows {
public:
    // Reads the row order of `table`, which must outlive this object.
    explicit CompoundRows(app::CompoundTable& table);

    int rowCount() const { return static_cast<int>(m_ids.size()); }
    int idAt(int row) const { return m_ids.at(static_cast<std::size_t>(row)); }
    // The row of the record with that ID, -1 when none.
    int rowOfId(int id) const;
    // The record of `row` (0 <= row < rowCount()), fetched when it is not in the cache. A record
    // deleted behind the browser's back reads as an empty record with its ID.
    const app::CompoundRecord& record(int row) const;
    // The first row whose name begins with `prefix` (ASCII letters without regard to case),
    // -1 when none.
    int rowOfPrefix(std::string_view prefix) const;

    // Stores `record`: added when its ID is 0, otherwise updated (added anew when that ID is gone).
    // Returns the row where it now stands. Throws `app::TableError`; nothing changes then.
    int store(const app::CompoundRecord& record);
    // Deletes the record of `row`. Throws `app::TableError`; nothing changes then.
    void remove(int row);
    // Reads the row order again and empties the cache.
    void reload();

    app::CompoundTable& table() const { return m_table; }

private:
    // The row before which a record of that name and ID stands in index order.
    int insertionRow(const std::string& name, int id) const;

    app::CompoundTable& m_table;
    std::vector<int> m_ids;
    mutable std::unordered_map<int, app::CompoundRecord> m_cache;
};

enum class DataSetState { Browse, Edit, Insert };

// The outcome of storing the current record.
enum class PostResult {
    Stored,  // the record is in the table; the current row is its row
    Removed, // the record had neither name nor composition: deleted, or discarded when new
    Nothing, // the dataset was browsing; nothing to store
};

class CompoundDataSet {
public:
    // The step run on the buffer just before every store; it answers whether to store it or to
    // remove it.
    using BeforePostHook = std::function<bool(app::CompoundRecord&)>; // true: store
    // Called after the current row, the state or the buffer changed, with nothing pending.
    using ChangeListener = std::function<void()>;

    explicit CompoundDataSet(CompoundRows& rows);

    DataSetState state() const { return m_state; }
    // The current row (the inserted record's row while inserting), -1 when the table is empty
    // and nothing is inserted.
    int currentRow() const { return m_current; }
    // Rows including the record being inserted.
    int rowCount() const { return m_rows.rowCount() + (m_state == DataSetState::Insert ? 1 : 0); }
    // The record of a row as it is shown: the buffer for the current row, the stored record
    // for the others.
    const app::CompoundRecord& record(int row) const;
    // The buffer: the current record with its unstored changes.
    const app::CompoundRecord& current() const { return m_buffer; }

    void setBeforePost(BeforePostHook hook) { m_beforePost = std::move(hook); }
    void setChangeListener(ChangeListener listener) { m_listener = std::move(listener); }

    // Puts the current record into edit mode; a table without records goes into insert mode.
    void edit();
    // A new empty record at the current row (row 0 in an empty table), in insert mode. A record
    // pending before is posted first; when that throws, nothing is inserted.
    void insert();
    // Writes the buffer's fields, putting the record into edit mode first when browsing.
    void setName(std::string_view name);
    void setElement(int slot, int element); // slot 0..7
    void setCount(int slot, double count);
    void setRecord(const app::CompoundRecord& record); // name and pairs, not the ID

    // Stores the pending record through the before-post step; throws `app::TableError` with the
    // state and the buffer kept.
    PostResult post();
    // Drops the pending changes of the current record (an inserted record disappears).
    void cancel();
    // Moves to `row`, storing the pending record first. Throws `app::TableError` from that store,
    // leaving the current row where it was.
    void moveTo(int row);
    // Deletes the current record (an inserted one is cancelled). Throws `app::TableError`.
    void remove();
    // Moves to the first row whose name begins with `prefix` (see `CompoundRows::rowOfPrefix`);
    // false when none does. Throws like `moveTo`.
    bool moveToPrefix(std::string_view prefix);

private:
    void ensureEditing();
    void loadCurrent();
    void changed() const;

    CompoundRows& m_rows;
    DataSetState m_state = DataSetState::Browse;
    int m_current = -1;
    app::CompoundRecord m_buffer;
    BeforePostHook m_beforePost;
    ChangeListener m_listener;
};

} // namespace molverix::dbedit
