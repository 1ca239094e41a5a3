// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/tables.h"

#include "support/lock_holder.h"
#include "support/temp_dir.h"

#include "app/app_settings.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace molverix::app {
namespace {

using molverix::testing::LockHolder;
using molverix::testing::TempDir;

// These tests build real SQLite table files in temporary folders, open them through the table
// classes, and check what is stored, found, refused and reported. A test usually goes through the
// static create, then open, then works on the records, since open expects the file to exist.
// Failures are checked by their kind and often by the exact message, which depends on the
// process-wide currentLanguage(); tests that set it leave it at Russian. Locks and changes by
// other programs are imitated with LockHolder or a plain SQLite connection. The helper here fills
// just the first element slot of a compound.
CompoundRecord compound(const std::string& name, int n1 = 0, double k1 = 0) {
    CompoundRecord record;
    record.name = name;
    record.elements[0] = n1;
    record.counts[0] = k1;
    return record;
}

// The records go in as 8, 1, 26 and must come back as 1, 8, 26, so the order is that of the number
// and not of insertion.
TEST(TablesTest, ElementTableRoundTripInKeyOrderWithCuts) {
    TempDir dir;
    ElementTable::create(dir.file("MENDELEV.DB"),
                         {{8, "O", 15.9994, 2, 6, true, "Кислород", "Oxygen"},
                          {1, "H ", 1.00794, 1, 1, true, "Водород", "Hydrogen"},
                          {26, "Fex", 55.845, 4, 8, false, "Железо", "Iron"}});
    const ElementTable table = ElementTable::open(dir.str());
    const auto records = table.readAll();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].number, 1);
    EXPECT_EQ(records[0].element, "H ") << "blanks are stored as given";
    EXPECT_EQ(records[1].name, "Кислород");
    EXPECT_DOUBLE_EQ(records[1].mass, 15.9994);
    EXPECT_EQ(records[2].element, "Fe") << "cut to two characters";
    EXPECT_FALSE(records[2].left);
    EXPECT_EQ(records[2].column, 8);
}

TEST(TablesTest, CompoundNamesRepeatAndIdsAreNotReused) {
    TempDir dir;
    CompoundTable::create(dir.file("OUR.DB"), {compound("H2O", 1, 2), compound("NaCl")});
    CompoundTable table = CompoundTable::open(dir.str());
    // The second H2O has another element and count than the first (8 and 1 against 1 and 2), so
    // the checks below can tell which of the two records the look-up returned.
    const int second = table.insert(compound("H2O", 8, 1));
    const auto first = table.findByName("H2O");
    ASSERT_TRUE(first);
    EXPECT_LT(first->id, second) << "the first record in index order wins";
    EXPECT_EQ(first->elements[0], 1);
    EXPECT_DOUBLE_EQ(first->counts[0], 2.0);
    EXPECT_FALSE(table.findByName("h2o")) << "names compare exactly";
    EXPECT_FALSE(table.findByName("H2O "));
    EXPECT_FALSE(table.findByName(""));

    // The record removed is the one with the highest ID. If new IDs were taken as the highest
    // present plus one, the next insert would get this ID again.
    ASSERT_TRUE(table.remove(second));
    EXPECT_FALSE(table.remove(second));
    const int third = table.insert(compound("KCl"));
    EXPECT_GT(third, second) << "an ID is never handed out twice";
    // Two records created, two inserted and one removed leave three. The names then come sorted,
    // although KCl was added last.
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(table.readNames(), (std::vector<std::string>{"H2O", "KCl", "NaCl"}));
}

TEST(TablesTest, NameLookupSurvivesMovesAndSeesNewRecords) {
    TempDir first;
    TempDir second;
    CompoundTable::create(first.file("OUR.DB"), {compound("H2O", 1, 2)});
    CompoundTable::create(second.file("OUR.DB"), {compound("NaCl", 11, 1)});
    CompoundTable table = CompoundTable::open(first.str());
    CompoundTable other = CompoundTable::open(second.str());
    // Both tables do a look-up before the move, so whatever a look-up keeps for later use already
    // exists in each. After the assignment, `other` must search the file in the first folder and
    // no longer its own.
    ASSERT_TRUE(table.findByName("H2O"));
    ASSERT_TRUE(other.findByName("NaCl"));
    other = std::move(table);
    EXPECT_TRUE(other.findByName("H2O"));
    EXPECT_FALSE(other.findByName("NaCl"));
    other.insert(compound("KCl", 19, 1));
    EXPECT_TRUE(other.findByName("KCl")) << "a prepared look-up sees records added after it";
}

TEST(TablesTest, CompoundRowOrderAndPrefixSearch) {
    TempDir dir;
    CompoundTable::create(dir.file("OUR.DB"),
                          {compound("NaCl"), compound("H2O"), compound("h2o2"), compound("H2O"),
                           compound("50%_H2SO4"), compound("5H2O")});
    CompoundTable table = CompoundTable::open(dir.str());
    // readIds gives the IDs in row order, which the prefix checks below rely on: ids[0] is
    // 50%_H2SO4, ids[2] and ids[3] are the two H2O records, and ids[5] is h2o2.
    const std::vector<int> ids = table.readIds();
    std::vector<std::string> names;
    for (const int id : ids) {
        names.push_back(table.findById(id)->name);
    }
    // Byte order of the names, repeated names by ID: the order every list shows.
    EXPECT_EQ(names, (std::vector<std::string>{"50%_H2SO4", "5H2O", "H2O", "H2O", "NaCl", "h2o2"}));
    EXPECT_LT(ids[2], ids[3]);
    // Three names start with h2 when case is ignored: both H2O records and h2o2. The first in row
    // order wins, which is ids[2].
    EXPECT_EQ(table.findFirstIdWithPrefix("h2"), ids[2]) << "ASCII letters without case";
    EXPECT_EQ(table.findFirstIdWithPrefix("H2O2"), ids[5]);
    EXPECT_EQ(table.findFirstIdWithPrefix("5"), ids[0]);
    // In an SQL LIKE pattern the underscore stands for one character and would match 5H2O here,
    // and a lone percent sign would match every name. Both must count as plain text; 0 is the
    // answer for no match, and also for an empty prefix.
    EXPECT_EQ(table.findFirstIdWithPrefix("5_"), 0) << "the typed text is no pattern";
    EXPECT_EQ(table.findFirstIdWithPrefix("50%_"), ids[0]);
    EXPECT_EQ(table.findFirstIdWithPrefix("%"), 0);
    EXPECT_EQ(table.findFirstIdWithPrefix(""), 0);
    EXPECT_FALSE(table.findById(99999));
}

TEST(TablesTest, CompoundUpdateAndWidthCut) {
    TempDir dir;
    CompoundTable::create(dir.file("OUR.DB"), {});
    CompoundTable table = CompoundTable::open(dir.str());
    // 85 Cyrillic letters: the cut counts characters, not bytes.
    std::string longName;
    for (int i = 0; i < 85; ++i) {
        longName += "Ж";
    }
    const int id = table.insert(compound(longName));
    auto stored = table.findById(id);
    ASSERT_TRUE(stored);
    // Each of these letters takes two bytes in UTF-8: 85 letters are 170 bytes, and the 80 that
    // are kept make 160. A cut by bytes could split a letter in half.
    EXPECT_EQ(stored->name.size(), 160u);
    stored->name = "CuSO4*5H2O";
    // The slots of both arrays belong together by index: Cu 1, S 1, O 4 + 5 = 9, H 5 * 2 = 10.
    // Unused slots hold zero.
    stored->elements = {29, 16, 8, 1, 0, 0, 0, 0};
    stored->counts = {1, 1, 9, 10, 0, 0, 0, 0};
    ASSERT_TRUE(table.update(*stored));
    const auto again = table.findByName("CuSO4*5H2O");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, id);
    EXPECT_EQ(again->elements[3], 1);
    EXPECT_DOUBLE_EQ(again->counts[2], 9.0);
    CompoundRecord missing = *again;
    // The table holds a single record, so this ID is free. An update of an absent record must
    // return false and not add one.
    missing.id = id + 100;
    EXPECT_FALSE(table.update(missing));
}

TEST(TablesTest, ConfigWritesOnlyGivenFieldsInOneTransaction) {
    TempDir dir;
    ConfigTable::create(dir.file("CONFIG.DB"));
    ConfigTable table = ConfigTable::open(dir.str());
    for (int line = 1; line <= 16; ++line) {
        const auto record = table.read(line);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->coefficient, "");
        EXPECT_EQ(record->lastLine, 0);
    }
    // A fresh table has the sixteen line records but no record 100. The write below names 100 and
    // 103, and both can be read afterwards, so write adds a record that is absent.
    EXPECT_FALSE(table.read(100));

    // A line's coefficient is stored whole, however long the whole number the balancing
    // wrote; a settings record keeps the field's ten characters.
    const std::string coefficient = "372000001000000000000000000000000000007";
    table.write({{1, coefficient, "H2", "4.000000000000000000001", 1, true},
                 {103, std::nullopt, "+-+", std::nullopt, std::nullopt, std::nullopt},
                 {100, "123456789012", std::nullopt, std::nullopt, std::nullopt, std::nullopt}});
    // Only the mass of record 103 is given here. Its compound must still be the +-+ of the first
    // write, which shows that a later write does not blank the fields it leaves out.
    table.write({{103, std::nullopt, std::nullopt, "2.5", std::nullopt, std::nullopt}});
    const auto line1 = table.read(1);
    EXPECT_EQ(line1->coefficient, coefficient);
    EXPECT_EQ(table.read(100)->coefficient, "1234567890");
    EXPECT_EQ(line1->mass.size(), 20u);
    EXPECT_TRUE(line1->autoCoefficients);
    const auto marks = table.read(103);
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->compound, "+-+");
    EXPECT_EQ(marks->mass, "2.5");
    EXPECT_EQ(marks->coefficient, "");
}

TEST(TablesTest, FailedWorkRollsBackTheWholeTransaction) {
    TempDir dir;
    CompoundTable::create(dir.file("OUR.DB"), {compound("A")});
    CompoundTable table = CompoundTable::open(dir.str());
    // The insert succeeds before the throw, so the count of 1 below can only come from a rollback.
    // The exception must also reach the caller once the work is undone.
    EXPECT_THROW(table.inTransaction([&] {
        table.insert(compound("B"));
        throw TableError("OUR.DB");
    }),
                 TableError);
    EXPECT_EQ(table.count(), 1);
}

// One state of OUR.DB on disk and the kind of failure that opening it must report.
struct OpenCase {
    const char* name;
    std::string bytes; // empty: no file at all
    TableFailure failure;
};

TEST(TablesTest, OpenReportsMissingAndBrokenFiles) {
    TempDir good;
    ConfigTable::create(good.file("CONFIG.DB"));
    // These bytes form a valid SQLite database that has no compound table. Stored under the name
    // OUR.DB, they show that open looks at the contents and not just at the file format.
    const std::string sqliteOfOtherTable = good.read("CONFIG.DB");
    // The SQLite header text ends in a zero byte. It is added as a separate string because a zero
    // inside the literal would end the text there.
    const OpenCase cases[] = {
        {"missing file", "", TableFailure::NotFound},
        {"not an sqlite file", "Paradox table, honestly", TableFailure::EngineError},
        {"another table's file", sqliteOfOtherTable, TableFailure::EngineError},
        {"damaged header", "SQLite format 3" + std::string(1, '\0') + std::string(200, 'x'),
         TableFailure::EngineError},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.bytes.empty()) {
            dir.write("OUR.DB", c.bytes);
        }
        try {
            (void)CompoundTable::open(dir.str());
            // Without this line, an open that wrongly succeeds would pass the test unnoticed.
            ADD_FAILURE() << "opened";
        } catch (const TableOpenError& error) {
            EXPECT_EQ(error.failure(), c.failure);
            EXPECT_EQ(error.tableName(), "OUR.DB");
        }
    }
    EXPECT_EQ(tableNotFoundMessage("OUR.DB"),
              "File OUR.DB not found. Click the button for a termination");
    EXPECT_EQ(tableEngineErrorMessage("CONFIG.DB"),
              "Database engine (SQLite) error on a database file CONFIG.DB. Click the button for "
              "a termination, then restore the file from the delivered tables");
}

TEST(TablesTest, MissingFieldIsAnEngineError) {
    TempDir dir;
    ConfigTable::create(dir.file("CONFIG.DB"));
    {
        // The block closes this table object before the second connection changes the file, and
        // the next block closes that connection before the table is opened again.
        ConfigTable table = ConfigTable::open(dir.str());
        table.inTransaction([] {});
    }
    // Rebuild the table without its AutoKoeff field through a second connection.
    {
        SQLite::Database db(dir.file("CONFIG.DB"), SQLite::OPEN_READWRITE);
        db.exec("ALTER TABLE CONFIG DROP COLUMN AutoKoeff");
    }
    try {
        (void)ConfigTable::open(dir.str());
        ADD_FAILURE() << "opened";
    } catch (const TableOpenError& error) {
        EXPECT_EQ(error.failure(), TableFailure::EngineError);
    }
}

// Changes made in this program show in the stamp at once, whichever table object made them and
// however the directory was spelt; a change by another program (here a connection of our own
// that is no table object) shows once the interval for asking SQLite has passed.
TEST(TablesTest, ChangeStampSeesEveryChange) {
    TempDir dir;
    CompoundTable::create(dir.file("OUR.DB"), {compound("H2O", 1, 2)});
    const CompoundTable reader = CompoundTable::open(dir.str());
    // The stamp is taken anew after each change that is seen, so every comparison below covers one
    // change alone.
    TableFile::ChangeStamp stamp = reader.changeStamp();
    EXPECT_EQ(reader.changeStamp(), stamp) << "nothing changed";

    // The added "/." names the same folder with another spelling, so changes must be matched by
    // the actual file and not by the path text.
    CompoundTable writer = CompoundTable::open(dir.str() + "/.");
    writer.insert(compound("H2O2", 1, 2));
    EXPECT_NE(reader.changeStamp(), stamp) << "another table object of this program";
    stamp = reader.changeStamp();

    ASSERT_TRUE(writer.remove(writer.findByName("H2O2")->id));
    EXPECT_NE(reader.changeStamp(), stamp);
    stamp = reader.changeStamp();

    {
        SQLite::Database other(dir.file("OUR.DB"), SQLite::OPEN_READWRITE);
        other.exec("DELETE FROM OUR");
    }
    // Up to this interval the reader may still answer with the old stamp, because SQLite has not
    // been asked again. The extra 50 ms keep the check clear of the boundary.
    std::this_thread::sleep_for(TableFile::kOtherProgramsInterval + std::chrono::milliseconds(50));
    EXPECT_NE(reader.changeStamp(), stamp) << "another program";
    EXPECT_FALSE(reader.findByName("H2O"));
}

TEST(TablesTest, ATableLockedByAnotherProgramIsWaitedForThenReportedInUse) {
    TempDir dir;
    CompoundTable::create(dir.file("OUR.DB"), {compound("H2O", 1, 2)});
    currentLanguage() = Language::English;
    {
        LockHolder holder(dir.file("OUR.DB"));
        // If the lock were not really held, open would simply succeed and the checks below would
        // say nothing about waiting.
        ASSERT_TRUE(holder.locked());
        const auto start = std::chrono::steady_clock::now();
        try {
            (void)CompoundTable::open(dir.str());
            ADD_FAILURE() << "opened";
        } catch (const TableOpenError& error) {
            EXPECT_EQ(error.failure(), TableFailure::InUse);
            EXPECT_EQ(std::string(error.what()),
                      "File OUR.DB is in use by another program. Close that program and try "
                      "again");
            EXPECT_EQ(error.directory(), dir.str());
            EXPECT_EQ(commandLineTableMessage(error),
                      "File OUR.DB in the folder " + dir.str() +
                          " is in use by another program; close that program and try again");
        }
        // The error may come only after the busy timeout has been waited out; 100 ms are allowed
        // for inexact timing.
        EXPECT_GE(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(kTableBusyTimeoutMs - 100));
    }
    {
        // A lock that goes away within the wait is no error.
        LockHolder holder(dir.file("OUR.DB"));
        ASSERT_TRUE(holder.locked());
        // The lock has to be released from a second thread, since this one is blocked inside open
        // while it waits.
        std::thread letGo([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            holder.release();
        });
        EXPECT_EQ(CompoundTable::open(dir.str()).count(), 1);
        // The thread uses `holder` by reference, so it must finish before the block ends.
        // Destroying a std::thread that was not joined would also end the program.
        letGo.join();
    }
    // A statement of an open table meets a lock: the same report, in Russian now.
    currentLanguage() = Language::Russian;
    // The table is opened before the lock is taken, so it is the insert that runs into the lock
    // and not open.
    CompoundTable table = CompoundTable::open(dir.str());
    {
        LockHolder holder(dir.file("OUR.DB"));
        ASSERT_TRUE(holder.locked());
        try {
            table.insert(compound("NaCl", 11, 1));
            ADD_FAILURE() << "written";
        } catch (const TableError& error) {
            EXPECT_EQ(error.failure(), TableFailure::InUse);
            EXPECT_EQ(std::string(error.what()),
                      "Файл OUR.DB занят другой программой. Закройте её и повторите попытку");
            // The desktop message puts the folder on a second line, with its label in the current
            // language.
            EXPECT_EQ(desktopTableMessage(error),
                      std::string(error.what()) + "\nПапка: " + dir.str());
        }
    }
    // The holder is gone by now, so the count can be read; it shows that the refused insert left
    // no record behind.
    EXPECT_EQ(table.count(), 1);
}

TEST(TablesTest, AWriteProtectedTableReadsAndRefusesEveryWrite) {
    TempDir dir;
    CompoundTable::create(dir.file("OUR.DB"), {compound("H2O", 1, 2)});
    ConfigTable::create(dir.file("CONFIG.DB"));
    namespace fs = std::filesystem;
    // Both files lose their write permission before they are opened. Opening and reading must
    // still work, and only a write may fail, with ReadOnly as its kind.
    fs::permissions(dir.file("OUR.DB"), fs::perms(0444));
    fs::permissions(dir.file("CONFIG.DB"), fs::perms(0444));
    currentLanguage() = Language::English;
    CompoundTable compounds = CompoundTable::open(dir.str());
    EXPECT_EQ(compounds.count(), 1);
    try {
        compounds.insert(compound("NaCl", 11, 1));
        ADD_FAILURE() << "written";
    } catch (const TableError& error) {
        EXPECT_EQ(error.failure(), TableFailure::ReadOnly);
        EXPECT_EQ(std::string(error.what()),
                  "File OUR.DB is write-protected. The changes were not saved");
    }
    ConfigTable config = ConfigTable::open(dir.str());
    ASSERT_TRUE(config.read(1).has_value());
    ConfigWrite write;
    write.number = 1;
    write.coefficient = "2";
    try {
        config.write({write});
        ADD_FAILURE() << "written";
    } catch (const TableError& error) {
        EXPECT_EQ(error.failure(), TableFailure::ReadOnly);
    }
    // The line still has the empty coefficient it was created with, so nothing of the refused
    // write got through.
    EXPECT_EQ(config.read(1)->coefficient, "");
    EXPECT_EQ(compounds.count(), 1);
    fs::permissions(dir.file("OUR.DB"), fs::perms(0644));
    currentLanguage() = Language::Russian;
}

TEST(TablesTest, AnElementTableWithoutElementsIsAnEngineError) {
    TempDir dir;
    // Creating an empty element table is allowed, but opening it is not. A compound table differs:
    // an empty one opens normally, as the update test above relies on.
    ElementTable::create(dir.file("MENDELEV.DB"), {});
    try {
        (void)ElementTable::open(dir.str());
        ADD_FAILURE() << "opened";
    } catch (const TableOpenError& error) {
        EXPECT_EQ(error.failure(), TableFailure::EngineError);
        EXPECT_EQ(std::string(error.what()), tableEngineErrorMessage("MENDELEV.DB"));
        // No language is set here. Run in file order, the test before leaves Russian, yet the
        // folder label is expected in English, like the engine error text it follows.
        EXPECT_EQ(desktopTableMessage(error),
                  tableEngineErrorMessage("MENDELEV.DB") + "\nFolder: " + dir.str());
    }
}

} // namespace
} // namespace molverix::app
