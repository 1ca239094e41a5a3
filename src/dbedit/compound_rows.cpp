// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/compound_rows.h"

#include <algorithm>

namespace molverix::dbedit {

namespace {

// Records kept in memory at most; a screen shows a few dozen, a binary search reads about 17.
constexpr std::size_t kCacheLimit = 4096;

// The ID breaks ties, so records sharing a name still have one definite order: with equal names,
// ID 3 stands before ID 7. Byte order puts "Z" before "a".
bool before(const std::string& nameA, int idA, const std::string& nameB, int idB) {
    // Byte order, as the table's index compares names.
    const int order = nameA.compare(nameB);
    return order < 0 || (order == 0 && idA < idB);
}

} // namespace

CompoundRows::CompoundRows(app::CompoundTable& table) : m_table(table) {
    reload();
}

void CompoundRows::reload() {
    m_ids = m_table.readIds();
    m_cache.clear();
}

int CompoundRows::rowOfId(int id) const {
    // A linear scan, because the IDs are ordered by record name and not by their own value.
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    return found == m_ids.end() ? -1 : static_cast<int>(found - m_ids.begin());
}

const app::CompoundRecord& CompoundRows::record(int row) const {
    const int id = idAt(row);
    if (const auto found = m_cache.find(id); found != m_cache.end()) {
        return found->second;
    }
    if (m_cache.size() >= kCacheLimit) {
        // Emptying the cache ends the life of every reference record() returned earlier, so
        // callers must not hold one across further fetches.
        m_cache.clear();
    }
    std::optional<app::CompoundRecord> fetched = m_table.findById(id);
    if (!fetched) {
        fetched.emplace();
        fetched->id = id;
    }
    return m_cache.emplace(id, std::move(*fetched)).first->second;
}

int CompoundRows::rowOfPrefix(std::string_view prefix) const {
    const int id = m_table.findFirstIdWithPrefix(prefix);
    return id == 0 ? -1 : rowOfId(id);
}

// Lower-bound search that fetches a record per probe. Among A, C, E, G a new D probes E, then C,
// and returns 2. The rows must be in index order, and the record being placed must already be out
// of the list.
int CompoundRows::insertionRow(const std::string& name, int id) const {
    int low = 0;
    int high = rowCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const app::CompoundRecord& probe = record(middle);
        if (before(probe.name, probe.id, name, id)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

int CompoundRows::store(const app::CompoundRecord& record) {
    int id = record.id;
    // The table is written before the row list or cache is touched, so an exception from the write
    // leaves both as they were.
    if (id == 0 || !m_table.update(record)) {
        id = m_table.insert(record);
    }
    std::optional<app::CompoundRecord> stored = m_table.findById(id);
    if (!stored) {
        // Another program deleted it at once; show the table as it is.
        reload();
        return -1;
    }
    // Both the requested and the resulting ID are taken out before the search, or a row with an
    // outdated name could mislead it. When they are equal the second pass finds nothing. Clearing
    // the cache entry also matters for the later emplace, which would not overwrite an existing
    // one.
    for (const int replaced : {record.id, id}) {
        if (const int old = replaced == 0 ? -1 : rowOfId(replaced); old >= 0) {
            m_ids.erase(m_ids.begin() + old);
        }
        m_cache.erase(replaced);
    }
    const int row = insertionRow(stored->name, id);
    m_ids.insert(m_ids.begin() + row, id);
    m_cache.emplace(id, std::move(*stored));
    return row;
}

void CompoundRows::remove(int row) {
    const int id = idAt(row);
    m_table.remove(id);
    m_ids.erase(m_ids.begin() + row);
    m_cache.erase(id);
}

CompoundDataSet::CompoundDataSet(CompoundRows& rows) : m_rows(rows) {
    m_current = m_rows.rowCount() > 0 ? 0 : -1;
    loadCurrent();
}

const app::CompoundRecord& CompoundDataSet::record(int row) const {
    if (m_state != DataSetState::Browse && row == m_current) {
        return m_buffer;
    }
    // The inserted record occupies a row the table doesn't have yet. Inserting at row 2, shown row
    // 3 is stored row 2.
    if (m_state == DataSetState::Insert && row > m_current) {
        return m_rows.record(row - 1);
    }
    return m_rows.record(row);
}

void CompoundDataSet::loadCurrent() {
    // After the last row is deleted this steps back to the new last one; with no rows left it
    // gives -1 and an empty buffer.
    if (m_current >= m_rows.rowCount()) {
        m_current = m_rows.rowCount() - 1;
    }
    m_buffer = m_current >= 0 ? m_rows.record(m_current) : app::CompoundRecord{};
}

void CompoundDataSet::changed() const {
    if (m_listener) {
        m_listener();
    }
}

void CompoundDataSet::edit() {
    if (m_state != DataSetState::Browse) {
        return;
    }
    if (m_rows.rowCount() == 0) {
        insert();
        return;
    }
    m_state = DataSetState::Edit;
}

void CompoundDataSet::ensureEditing() {
    if (m_state == DataSetState::Browse) {
        edit();
    }
}

void CompoundDataSet::insert() {
    if (m_state != DataSetState::Browse) {
        // Posting may move m_current to where the stored record landed, and the new record then
        // opens at that row.
        post();
    }
    m_current = std::max(m_current, 0);
    m_buffer = app::CompoundRecord{};
    m_state = DataSetState::Insert;
    changed();
}

void CompoundDataSet::setName(std::string_view name) {
    // Must precede the write: on an empty table it starts an insert, which replaces the buffer and
    // would wipe the new name.
    ensureEditing();
    m_buffer.name = std::string(name);
    changed();
}

void CompoundDataSet::setElement(int slot, int element) {
    ensureEditing();
    m_buffer.elements.at(static_cast<std::size_t>(slot)) = element;
    changed();
}

void CompoundDataSet::setCount(int slot, double count) {
    ensureEditing();
    m_buffer.counts.at(static_cast<std::size_t>(slot)) = count;
    changed();
}

void CompoundDataSet::setRecord(const app::CompoundRecord& record) {
    ensureEditing();
    // The buffer's own ID is kept so that post() updates the record being edited, or adds one when
    // the ID is 0.
    const int id = m_buffer.id;
    m_buffer = record;
    m_buffer.id = id;
    changed();
}

PostResult CompoundDataSet::post() {
    if (m_state == DataSetState::Browse) {
        return PostResult::Nothing;
    }
    // The hook works on a copy and the state changes only after the store returns, so a throwing
    // store leaves the buffer and state ready for another try. Without a hook the record is stored
    // as it is.
    app::CompoundRecord completed = m_buffer;
    const bool keep = !m_beforePost || m_beforePost(completed);
    if (keep) {
        const int row = m_rows.store(completed);
        m_state = DataSetState::Browse;
        m_current = row;
        loadCurrent();
        changed();
        return PostResult::Stored;
    }
    // Only an edited record has a row in the table to delete; a refused insert just loses its
    // buffer.
    if (m_state == DataSetState::Edit) {
        m_rows.remove(m_current);
    }
    m_state = DataSetState::Browse;
    loadCurrent();
    changed();
    return PostResult::Removed;
}

void CompoundDataSet::cancel() {
    if (m_state == DataSetState::Browse) {
        return;
    }
    m_state = DataSetState::Browse;
    loadCurrent();
    changed();
}

void CompoundDataSet::moveTo(int row) {
    if (row == m_current || row < 0 || row >= rowCount()) {
        return;
    }
    if (m_state == DataSetState::Browse) {
        m_current = row;
        loadCurrent();
        changed();
        return;
    }
    // The rows shift when the pending record is stored; land on the record that was chosen.
    const int storedRow = m_state == DataSetState::Insert && row > m_current ? row - 1 : row;
    // The ID is remembered because it survives the reordering. Inserting at row 2 and choosing
    // shown row 5 means stored row 4; if the new record lands at row 0, that ID is found at row 5
    // again.
    const int targetId = m_rows.idAt(storedRow);
    post();
    const int target = m_rows.rowOfId(targetId);
    if (target >= 0 && target != m_current) {
        m_current = target;
        loadCurrent();
        changed();
    }
}

void CompoundDataSet::remove() {
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_current < 0) {
        return;
    }
    // Deletes before changing the state, so a throw keeps any pending edit. On success m_current
    // then points at the following record.
    m_rows.remove(m_current);
    m_state = DataSetState::Browse;
    loadCurrent();
    changed();
}

bool CompoundDataSet::moveToPrefix(std::string_view prefix) {
    const int row = m_rows.rowOfPrefix(prefix);
    if (row < 0) {
        return false;
    }
    // The search knows stored rows only, so its result is turned into a shown row, the reverse of
    // the step in moveTo(): inserting at row 2, stored row 2 is shown row 3.
    const int shown = m_state == DataSetState::Insert && row >= m_current ? row + 1 : row;
    moveTo(shown);
    return true;
}

} // namespace molverix::dbedit
