// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/compound_rows.h"

#include "dbedit/dbedit_fixture.h"

#include <SQLiteCpp/Database.h>

#include <filesystem>

#include <gtest/gtest.h>

namespace molverix::dbedit {
namespace {

using testing::DbEditTables;

// Checks how a data set over compound rows moves between browsing, editing and inserting, against
// a real SQLite table. The data set works on the rows and the rows on the table, so the tests
// compare what the data set shows with what the table holds after a post, a cancel or a removal. A
// changed record reaches the table on post() or on a move to another row, after the before-post
// step if one is set. A refused store must keep the typed record and leave the table as it was.
std::vector<std::string> shownNames(const CompoundDataSet& data) {
    std::vector<std::string> names;
    for (int row = 0; row < data.rowCount(); ++row) {
        names.push_back(data.record(row).name);
    }
    return names;
}

// Member order matters: the files must exist before the table opens them, and rows and data are
// each built on the member above. Destruction runs the other way round.
class CompoundRowsTest : public ::testing::Test {
protected:
    DbEditTables tables{{"NaCl", "H2O", "Fe", "CO2", "S"}};
    app::CompoundTable table = app::CompoundTable::open(tables.dir.str());
    CompoundRows rows{table};
    CompoundDataSet data{rows};
};

TEST_F(CompoundRowsTest, RowsFollowTheIndexOrder) {
    EXPECT_EQ(shownNames(data), (std::vector<std::string>{"CO2", "Fe", "H2O", "NaCl", "S"}));
    EXPECT_EQ(data.currentRow(), 0);
    // The prefix search ignores case, and -1 means that no name starts with the text.
    EXPECT_EQ(rows.rowOfPrefix("h"), 2);
    EXPECT_EQ(rows.rowOfPrefix("NA"), 3);
    EXPECT_EQ(rows.rowOfPrefix("x"), -1);
    EXPECT_EQ(rows.rowOfPrefix("%"), -1); // the typed text is no pattern
}

TEST_F(CompoundRowsTest, EditedNameMovesToItsPlaceAndIsStoredOnce) {
    data.moveTo(1); // Fe
    data.setName("Zn");
    EXPECT_EQ(data.state(), DataSetState::Edit);
    EXPECT_EQ(data.post(), PostResult::Stored);
    EXPECT_EQ(data.state(), DataSetState::Browse);
    EXPECT_EQ(shownNames(data), (std::vector<std::string>{"CO2", "H2O", "NaCl", "S", "Zn"}));
    // The current row follows the record: Zn sorts behind S, so it goes from row 1 to row 4. The
    // count of 5 below shows an update, not a second record.
    EXPECT_EQ(data.currentRow(), 4);
    EXPECT_EQ(table.count(), 5);
    EXPECT_TRUE(table.findByName("Zn").has_value());
    EXPECT_FALSE(table.findByName("Fe").has_value());
}

TEST_F(CompoundRowsTest, MovingStoresThroughTheBeforePostStepAndLandsOnTheChosenRecord) {
    int hookRuns = 0;
    data.setBeforePost([&](app::CompoundRecord& record) {
        ++hookRuns;
        record.name += "!";
        return true;
    });
    data.moveTo(0);
    data.setName("A"); // CO2 -> "A!" stays first
    // The move posts the pending edit first, which runs the step once and stores "A!".
    data.moveTo(3);    // NaCl
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(data.current().name, "NaCl");
    EXPECT_EQ(data.record(0).name, "A!");
    data.moveTo(1); // browsing: no store
    EXPECT_EQ(hookRuns, 1);
}

TEST_F(CompoundRowsTest, InsertedRecordIsStoredOrDiscarded) {
    data.moveTo(2);
    // The blank record takes the current row 2 and pushes H2O to row 3. It counts as a row before
    // it is stored.
    data.insert();
    EXPECT_EQ(data.state(), DataSetState::Insert);
    EXPECT_EQ(data.rowCount(), 6);
    EXPECT_EQ(data.record(2).name, "");
    EXPECT_EQ(data.record(3).name, "H2O");
    data.setName("KCl");
    EXPECT_EQ(data.post(), PostResult::Stored);
    EXPECT_EQ(table.count(), 6);
    EXPECT_EQ(data.current().name, "KCl");
    EXPECT_GT(data.current().id, 0);

    data.setBeforePost([](app::CompoundRecord&) { return false; });
    // With the step returning false, the inserted row vanishes on post and the table keeps its 6
    // records.
    data.insert();
    EXPECT_EQ(data.post(), PostResult::Removed);
    EXPECT_EQ(table.count(), 6);
    EXPECT_EQ(data.rowCount(), 6);
    // A stored record the step removes is deleted from the table.
    data.moveTo(0);
    data.setName("");
    EXPECT_EQ(data.post(), PostResult::Removed);
    EXPECT_EQ(table.count(), 5);
    EXPECT_FALSE(table.findByName("CO2").has_value());
}

TEST_F(CompoundRowsTest, CancelAndRemove) {
    data.moveTo(1);
    data.setName("Xe");
    data.cancel();
    EXPECT_EQ(data.current().name, "Fe");
    EXPECT_EQ(table.findByName("Fe")->name, "Fe");
    // Fe is deleted at row 1, and H2O moves up into that row and becomes current.
    data.remove();
    EXPECT_EQ(table.count(), 4);
    EXPECT_EQ(data.current().name, "H2O");
    data.insert();
    data.remove(); // an inserted record is only cancelled
    EXPECT_EQ(table.count(), 4);
    EXPECT_EQ(data.state(), DataSetState::Browse);
}

TEST_F(CompoundRowsTest, RefusedStoreKeepsTheTypedRecordAndTheTable) {
    data.moveTo(1);
    data.setName("Zn");
    data.setCount(0, 3);
    {
        // Another program holds the write lock until the store gives up.
        SQLite::Database other(tables.dir.file("OUR.DB"), SQLite::OPEN_READWRITE);
        other.exec("BEGIN EXCLUSIVE");
        EXPECT_THROW(data.post(), app::TableError);
        // Leaving the row has to store first, so the move fails like the post and the current row
        // stays 1.
        EXPECT_THROW(data.moveTo(3), app::TableError);
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(data.state(), DataSetState::Edit);
    EXPECT_EQ(data.currentRow(), 1);
    EXPECT_EQ(data.current().name, "Zn");
    EXPECT_EQ(data.current().counts[0], 3);
    EXPECT_EQ(table.count(), 5);
    EXPECT_TRUE(table.findByName("Fe").has_value());
    // Once the lock is gone the same record stores.
    EXPECT_EQ(data.post(), PostResult::Stored);
    EXPECT_EQ(table.findByName("Zn")->counts[0], 3);
}

TEST_F(CompoundRowsTest, StoreIntoAReadOnlyFileIsRefused) {
    // The permission bits count for every user, the superuser included.
    std::filesystem::permissions(tables.dir.file("OUR.DB"), std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);
    // Opened after the permissions change, so that this connection meets a read-only file; the
    // fixture's own table was opened while it was writable.
    app::CompoundTable readOnly = app::CompoundTable::open(tables.dir.str());
    CompoundRows readOnlyRows(readOnly);
    CompoundDataSet readOnlyData(readOnlyRows);
    readOnlyData.setName("Zn");
    EXPECT_THROW(readOnlyData.post(), app::TableError);
    EXPECT_EQ(readOnlyData.state(), DataSetState::Edit);
    EXPECT_EQ(readOnlyData.current().name, "Zn");
    EXPECT_EQ(readOnly.count(), 5);
}

TEST(CompoundRowsEmptyTest, EditingAnEmptyTableInserts) {
    DbEditTables tables{{}};
    app::CompoundTable table = app::CompoundTable::open(tables.dir.str());
    CompoundRows rows(table);
    CompoundDataSet data(rows);
    EXPECT_EQ(data.currentRow(), -1);
    // With no current record to edit, typing a name starts an insert.
    data.setName("H2");
    EXPECT_EQ(data.state(), DataSetState::Insert);
    EXPECT_EQ(data.post(), PostResult::Stored);
    EXPECT_EQ(data.currentRow(), 0);
    EXPECT_EQ(table.count(), 1);
}

} // namespace
} // namespace molverix::dbedit
