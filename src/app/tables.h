// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's three tables, one SQLite file each, in the table directory:
//
//   MENDELEV.DB  element table (read only)     ElementTable   -> ElementRecord
//   OUR.DB       compound table                CompoundTable  -> CompoundRecord
//   CONFIG.DB    saved worksheet and options   ConfigTable    -> ConfigRecord
//
// `<Table>::open(directory)` opens one table or throws `TableOpenError`: NotFound when the file
// is missing, EngineError when it exists but cannot be opened as that table (not an SQLite file,
// damaged, a missing table or field, an element table without elements), InUse when another
// program keeps it locked for longer than `kTableBusyTimeoutMs`. Once open, a failing statement
// throws `TableError` (the base of `TableOpenError`): InUse for a lock that did not go away,
// ReadOnly for a write the file refused (a file whose permissions do not let this user write it
// is opened read only, so reading works and every write is refused), EngineError otherwise.
// Every statement binds its values; a write that touches several records is one transaction.
// Texts longer than a field are cut to its width in characters when stored.

#include "app/config_records.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

namespace molverix::app {

enum class TableFailure {
    NotFound,    // the file is missing
    EngineError, // the file is no table of its kind, or damaged
    InUse,       // another program keeps the file locked
    ReadOnly,    // a write was refused: the file may not be written
};

// Milliseconds a statement waits for another program's lock on the same file to go away.
constexpr int kTableBusyTimeoutMs = 3000;

// The fixed English texts shown when a table cannot be used; the program ends after them.
std::string tableNotFoundMessage(std::string_view tableName);
std::string tableEngineErrorMessage(std::string_view tableName);
// The texts of a table locked by another program and of a refused write, in `language`
// (1 Russian, 2 English; see `Language`). Neither advises restoring the file: it is intact.
std::string tableInUseMessage(std::string_view tableName, int language);
std::string tableReadOnlyMessage(std::string_view tableName, int language);

// A table could not be used; what() is the message the program shows for it (InUse and ReadOnly
// in the language current when it was thrown). A statement that failed on an open table throws
// this class itself.
class TableError : public std::runtime_error {
public:
    // The engine error of a statement on `tableName`.
    explicit TableError(std::string_view tableName);
    // `directory` is the folder the file was looked for in ("" when not known).
    TableError(TableFailure failure, std::string tableName, std::string directory);

    TableFailure failure() const { return m_failure; }
    const std::string& tableName() const { return m_tableName; }
    const std::string& directory() const { return m_directory; }

private:
    TableFailure m_failure = TableFailure::EngineError;
    std::string m_tableName;
    std::string m_directory;
};

// A table could not be opened: missing, not a table of its kind, or locked by another program.
class TableOpenError : public TableError {
public:
    TableOpenError(TableFailure failure, std::string tableName, std::string directory = {});
};

// The text the desktop program shows for `error`: what() and, on a line of its own, the folder.
std::string desktopTableMessage(const TableError& error);
// The text the command line prints for `error`: the same facts in one line, with the folder it
// looked in and without the desktop's button.
std::string commandLineTableMessage(const TableError& error);

// One element of MENDELEV.DB.
struct ElementRecord {
    int number = 0;      // atomic number, primary key
    std::string element; // symbol, 2 characters; may carry blanks
    double mass = 0.0;   // g/mol
    int row = 0;         // place in the periodic-table window
    int column = 0;
    bool left = false;       // symbol written to the left of its button
    std::string name;        // Russian name
    std::string englishName; // English name
};

constexpr int kCompoundSlots = 8;

// One compound of OUR.DB: a name and up to eight element/count pairs. Slot i of `N`/`K` holds the
// fields N(i+1)/K(i+1); element 0 marks a free slot, an empty count reads as 0.
struct CompoundRecord {
    int id = 0; // handed out by the table, greater than 0
    std::string name;
    std::array<int, kCompoundSlots> elements{};
    std::array<double, kCompoundSlots> counts{};
};

// One record of CONFIG.DB. Fields a record never had read as "", 0 and false.
struct ConfigRecord {
    int number = 0;
    std::string coefficient;
    std::string compound;
    std::string mass;
    int lastLine = 0;
    bool autoCoefficients = false;
};

// A write of some fields of one CONFIG.DB record; fields left empty keep their stored values.
// A record that does not exist yet is created first with only `Num` set.
struct ConfigWrite {
    int number = 0;
    std::optional<std::string> coefficient;
    std::optional<std::string> compound;
    std::optional<std::string> mass;
    std::optional<int> lastLine;
    std::optional<bool> autoCoefficients;
};

// Field widths in characters. `Koeff` of the line records 1..16 is stored whole.
constexpr std::size_t kElementSymbolChars = 2;
constexpr std::size_t kElementNameChars = 30;
constexpr std::size_t kCompoundNameChars = 80;
constexpr std::size_t kCoefficientFieldChars = 10;
constexpr std::size_t kConfigCompoundChars = 80;
constexpr std::size_t kMassChars = 20;

// An open table file. Moves, never copies.
class TableFile {
public:
    TableFile(TableFile&&) noexcept;
    TableFile& operator=(TableFile&&) noexcept;
    ~TableFile();

    const std::string& fileName() const { return m_fileName; }
    const std::string& path() const { return m_path; }

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
    void inTransaction(const std::function<void()>& work);

    // Tells whether the file's content may have changed: two stamps differ when a change was
    // committed in between through any table object of this program on the same file (another
    // window's copy), or by another program. Callers that keep what they read compare it.
    // Changes made in this program are counted in memory, so asking costs no system call; SQLite
    // is asked about other programs at most once per kOtherProgramsInterval, so their changes
    // are seen within that time.
    struct ChangeStamp {
        std::int64_t others =
            0;                // SQLite's data_version as last asked: commits by other connections
        std::int64_t own = 0; // commits through table objects of this program on this file
        friend bool operator==(const ChangeStamp&, const ChangeStamp&) = default;
    };
    ChangeStamp changeStamp() const;
    static constexpr std::chrono::milliseconds kOtherProgramsInterval{250};

protected:
    TableFile(std::string fileName, std::string path, std::unique_ptr<SQLite::Database> db);
    SQLite::Database& db() const { return *m_db; }
    [[noreturn]] void fail() const;
    // The error of a failed statement: InUse for a lock, ReadOnly for a refused write.
    [[noreturn]] void fail(const std::exception& cause) const;

    std::string m_fileName;
    std::string m_path;
    std::unique_ptr<SQLite::Database> m_db;

private:
    // The commit count of this file, shared by every table object of the process that opened it.
    std::atomic<std::int64_t>* m_commits = nullptr;
    mutable std::optional<std::int64_t> m_dataVersion;
    mutable std::chrono::steady_clock::time_point m_dataVersionAsked{};
};

class ElementTable : public TableFile {
public:
    static constexpr const char* kFileName = "MENDELEV.DB";

    // Opens MENDELEV.DB of `directory` read only.
    static ElementTable open(const std::string& directory);
    // Creates a new element table file at `path` holding `records` (replaces an older file).
    static void create(const std::string& path, const std::vector<ElementRecord>& records);

    // Every element in key order (the k-th record is element k in a table without gaps).
    std::vector<ElementRecord> readAll() const;

private:
    using TableFile::TableFile;
};

class CompoundTable : public TableFile {
public:
    static constexpr const char* kFileName = "OUR.DB";

    static CompoundTable open(const std::string& directory);
    // Creates a new compound table at `path` holding `records` (their IDs are handed out anew).
    static void create(const std::string& path, const std::vector<CompoundRecord>& records);

    // The first record in index order (name, then ID) whose name equals `name` exactly, byte for
    // byte; nothing when no record carries it.
    std::optional<CompoundRecord> findByName(std::string_view name) const;
    std::optional<CompoundRecord> findById(int id) const;
    // Every record in index order.
    std::vector<CompoundRecord> readAll() const;
    // Every name in index order.
    std::vector<std::string> readNames() const;
    // Every ID in index order (name, then ID): the row order of the compound browser, read from
    // the index alone.
    std::vector<int> readIds() const;
    // The ID of the first record in index order whose name begins with `prefix`, letter case of
    // the ASCII letters ignored; 0 when none does (also for an empty prefix).
    int findFirstIdWithPrefix(std::string_view prefix) const;
    int count() const;

    // Adds a record and returns its new ID (its own ID is ignored). The name is cut to 80.
    int insert(const CompoundRecord& record);
    // Adds several records in one transaction; returns their IDs in order.
    std::vector<int> insertMany(const std::vector<CompoundRecord>& records);
    // Replaces the record with the same ID; false when there is none.
    bool update(const CompoundRecord& record);
    // Deletes the record with that ID; false when there is none.
    bool remove(int id);

    CompoundTable(CompoundTable&&) noexcept;
    CompoundTable& operator=(CompoundTable&&) noexcept;
    ~CompoundTable();

private:
    using TableFile::TableFile;

    // The name look-up runs for every line of every worksheet pass, and the ID look-up for every
    // row the compound browser shows, so both are prepared once.
    mutable std::unique_ptr<SQLite::Statement> m_findByName;
    mutable std::unique_ptr<SQLite::Statement> m_findById;
};

class ConfigTable : public TableFile {
public:
    static constexpr const char* kFileName = "CONFIG.DB";

    static ConfigTable open(const std::string& directory);
    // Creates a new worksheet table at `path` with the sixteen empty line records; their
    // automatic-coefficients switch is `autoCoefficients`.
    static void create(const std::string& path, bool autoCoefficients = false);

    std::optional<ConfigRecord> read(int num) const;
    // Applies the writes in one transaction, in order.
    void write(const std::vector<ConfigWrite>& writes);

private:
    using TableFile::TableFile;
};

} // namespace molverix::app
