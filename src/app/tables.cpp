// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/tables.h"

#include "app/app_settings.h"
#include "app/atomic_file.h"
#include "app/text_helpers.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include <time.h>

namespace molverix::app {

namespace {

// An empty directory gives the bare file name, which the system resolves against the current
// directory.
std::string joinPath(const std::string& directory, const char* fileName) {
    if (directory.empty()) {
        return fileName;
    }
    return (std::filesystem::path(directory) / fileName).string();
}

// The least a file must offer to be accepted by hasShape(): further columns do no harm, and the
// order of the columns in the file does not matter.
struct TableShape {
    const char* table;
    std::vector<const char*> columns;
};

// The names are compared exactly, case included, so they must be spelt as in the CREATE TABLE
// statements of this file.
const TableShape kElementShape{
    "MENDELEV", {"Number", "Element", "Mass", "Row", "Col", "Left", "Name", "Name2"}};
const TableShape kCompoundShape{"OUR",
                                {"ID", "Name", "N1", "K1", "N2", "K2", "N3", "K3", "N4", "K4", "N5",
                                 "K5", "N6", "K6", "N7", "K7", "N8", "K8"}};
const TableShape kConfigShape{"CONFIG",
                              {"Num", "Koeff", "Compound", "Mass", "LastLine", "AutoKoeff"}};

// Whether the open file holds the table with every field the program reads, and is not damaged.
bool hasShape(SQLite::Database& db, const TableShape& shape) {
    {
        // The argument 1 stops the check at the first fault found. An undamaged file answers with
        // the single row "ok". The block ends the statement before the next one is prepared.
        SQLite::Statement check(db, "PRAGMA quick_check(1)");
        if (!check.executeStep() || check.getColumn(0).getString() != "ok") {
            return false;
        }
    }
    SQLite::Statement info(db, "SELECT name FROM pragma_table_info(?)");
    info.bind(1, shape.table);
    std::vector<std::string> present;
    while (info.executeStep()) {
        present.push_back(info.getColumn(0).getString());
    }
    return std::all_of(shape.columns.begin(), shape.columns.end(), [&](const char* column) {
        return std::find(present.begin(), present.end(), column) != present.end();
    });
}

// The folder a table file is looked for in, as the user knows it.
std::string shownDirectory(const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path shown = fs::absolute(directory.empty() ? fs::path(".") : fs::path(directory), error);
    if (error) {
        return directory;
    }
    shown = shown.lexically_normal();
    // A path that ends in a slash has an empty last part. The root "/" has one too, but no
    // relative path, and is left as it is.
    if (shown.filename().empty() && shown.has_relative_path()) {
        shown = shown.parent_path(); // "/data/tables/" as "/data/tables"
    }
    return shown.string();
}

// What a failed SQLite call means for the user.
TableFailure failureOf(const std::exception& cause) {
    // Only SQLite's own exceptions carry a result code; anything else is reported as an engine
    // error.
    const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&cause);
    if (sqlite == nullptr) {
        return TableFailure::EngineError;
    }
    // The low byte is the primary result code, and extended codes add detail above it:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
    switch (sqlite->getErrorCode() & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return TableFailure::InUse;
    case SQLITE_READONLY:
        return TableFailure::ReadOnly;
    default:
        return TableFailure::EngineError;
    }
}

// The common way in for the three tables: opens the file, checks it against `shape` and turns each
// SQLite failure into a TableOpenError that names the file and its folder. The caller owns the
// connection returned.
std::unique_ptr<SQLite::Database> openFile(const std::string& directory, const char* fileName,
                                           const TableShape& shape, bool readOnly) {
    const std::string path = joinPath(directory, fileName);
    // A file this user may not write is opened read only: reading works, each write is refused.
    const bool writable = !readOnly && mayWriteFile(path);
    try {
        // Neither mode includes OPEN_CREATE, so a missing file is an error here and no empty
        // database appears in its place.
        auto db = std::make_unique<SQLite::Database>(
            path, writable ? SQLite::OPEN_READWRITE : SQLite::OPEN_READONLY, kTableBusyTimeoutMs);
        // The check belongs inside the try: SQLite reads a file's content only when first asked
        // for it, so a file that is no database may open well and fail here. The TableOpenError
        // thrown below is not an SQLite::Exception and passes the handler untouched.
        if (!hasShape(*db, shape)) {
            throw TableOpenError(TableFailure::EngineError, fileName, shownDirectory(directory));
        }
        return db;
    } catch (const SQLite::Exception& cause) {
        std::error_code error;
        const bool exists = std::filesystem::is_regular_file(path, error);
        TableFailure failure = failureOf(cause);
        // SQLite's code for a file it cannot open does not say why, so the disk is asked. A
        // missing file takes precedence over the code, and a directory of that name counts as
        // missing too.
        if (!exists) {
            failure = TableFailure::NotFound;
        } else if (failure != TableFailure::InUse) {
            // For opening, only "in use" keeps its own kind, since trying again may help there;
            // the others become an engine error.
            failure = TableFailure::EngineError;
        }
        throw TableOpenError(failure, fileName, shownDirectory(directory));
    }
}

// The commit count of the file at `path`, one per file for the whole process however the path
// is spelt. Counts are never removed, so a pointer to one stays valid for the life of the
// process; the program opens a handful of files.
std::atomic<std::int64_t>* commitCounter(const std::string& path) {
    static std::mutex mutex;
    // The map is allocated and not deleted, so the counters outlive static objects destroyed at
    // exit. A std::map does not move its elements when it grows, which keeps the returned pointers
    // valid.
    static auto* const counters = new std::map<std::string, std::atomic<std::int64_t>>;
    std::error_code error;
    std::filesystem::path key = std::filesystem::absolute(path, error);
    if (!error) {
        // weakly_canonical resolves links and also accepts a path whose file does not exist yet.
        // "tables/OUR.DB" and its absolute spelling thus meet in one counter. If it fails, the
        // absolute path serves as the key.
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(key, error);
        if (!error) {
            key = canonical;
        }
    } else {
        key = path;
    }
    // The lock guards the lookup and insertion in the map only; the counter itself is atomic and
    // is used without it.
    const std::lock_guard<std::mutex> lock(mutex);
    return &(*counters)[key.string()];
}

// The time for spacing the questions to SQLite: the coarse monotonic clock where there is one,
// read without a system call and in a fraction of the time of the precise clock.
std::chrono::steady_clock::time_point coarseNow() {
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0) {
        // The coarse reading is put into the steady_clock type so that callers can subtract two of
        // them. Only differences are used, not the time itself.
        return std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
    }
#endif
    return std::chrono::steady_clock::now();
}

// A bare file name gives "", which shownDirectory() turns into the current directory.
std::string directoryOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// A new file at `path`, replacing an older one; the caller fills it in one transaction.
std::unique_ptr<SQLite::Database> createFile(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    auto db =
        std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    commitCounter(path)->fetch_add(1); // the old content is gone for every open copy
    return db;
}

std::string cut(std::string_view text, std::size_t chars) {
    return cutToChars(text, chars);
}

// compoundFrom() reads these columns by position, so the order here and the indexes there must
// change together.
const char* const kCompoundColumns =
    "ID, Name, N1, K1, N2, K2, N3, K3, N4, K4, N5, K5, N6, K6, N7, K7, N8, K8";

// Expects a row selected with kCompoundColumns. SQLite converts a NULL on reading, so an unset
// slot comes out as element 0 with count 0.
CompoundRecord compoundFrom(SQLite::Statement& row) {
    CompoundRecord record;
    record.id = row.getColumn(0).getInt();
    record.name = row.getColumn(1).getString();
    for (int slot = 0; slot < kCompoundSlots; ++slot) {
        // Each slot takes two columns after ID and Name: slot 0 reads columns 2 and 3, slot 7
        // reads 16 and 17.
        record.elements[static_cast<std::size_t>(slot)] = row.getColumn(2 + 2 * slot).getInt();
        record.counts[static_cast<std::size_t>(slot)] = row.getColumn(3 + 2 * slot).getDouble();
    }
    return record;
}

// Binds name and the sixteen slot fields from parameter `first` on.
void bindCompound(SQLite::Statement& statement, const CompoundRecord& record, int first) {
    // With `first` = 1 the name is parameter 1, slot 0 takes 2 and 3, and slot 7 takes 16 and 17.
    // The ID is not bound here; update() adds it as parameter 18.
    statement.bind(first, cut(record.name, kCompoundNameChars));
    for (int slot = 0; slot < kCompoundSlots; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        statement.bind(first + 1 + 2 * slot, record.elements[index]);
        statement.bind(first + 2 + 2 * slot, record.counts[index]);
    }
}

// AUTOINCREMENT keeps the ID of a deleted compound from being given to a new one, so an ID held
// elsewhere cannot come to mean another compound. The columns must satisfy kCompoundShape, or a
// file made here could not be opened again.
void createCompoundSchema(SQLite::Database& db) {
    std::string sql = "CREATE TABLE OUR (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT NOT NULL";
    for (int slot = 1; slot <= kCompoundSlots; ++slot) {
        sql += ", N" + std::to_string(slot) + " INTEGER, K" + std::to_string(slot) + " REAL";
    }
    sql += ")";
    db.exec(sql);
    // Names may repeat: the index is led by the name and kept distinct by the ID.
    db.exec("CREATE INDEX OUR_Name ON OUR (Name, ID)");
}

} // namespace

// This text and the engine error text are in English whatever the current language;
// desktopTableMessage() relies on that when it picks the language of the folder line.
std::string tableNotFoundMessage(std::string_view tableName) {
    return "File " + std::string(tableName) + " not found" + ". Click the button for a termination";
}

std::string tableEngineErrorMessage(std::string_view tableName) {
    return "Database engine (SQLite) error on a database file " + std::string(tableName) +
           ". Click the button for a termination" + ", then restore the file from the delivered " +
           "tables";
}

namespace {

// Each value other than English selects the Russian text.
const char* pick(int language, const char* russian, const char* english) {
    return language == static_cast<int>(Language::English) ? english : russian;
}

// Runs while a TableError is being built, so what() keeps the language that was current when the
// error was thrown.
std::string messageOf(TableFailure failure, std::string_view tableName) {
    const int language = static_cast<int>(currentLanguage());
    switch (failure) {
    case TableFailure::NotFound:
        return tableNotFoundMessage(tableName);
    case TableFailure::InUse:
        return tableInUseMessage(tableName, language);
    case TableFailure::ReadOnly:
        return tableReadOnlyMessage(tableName, language);
    case TableFailure::EngineError:
        break;
    }
    return tableEngineErrorMessage(tableName);
}

} // namespace

std::string tableInUseMessage(std::string_view tableName, int language) {
    return pick(language, "Файл ", "File ") + std::string(tableName) +
           pick(language, " занят другой программой. Закройте её и повторите попытку",
                " is in use by another program. Close that program and try again");
}

std::string tableReadOnlyMessage(std::string_view tableName, int language) {
    return pick(language, "Файл ", "File ") + std::string(tableName) +
           pick(language, " защищён от записи. Изменения не сохранены",
                " is write-protected. The changes were not saved");
}

// The directory stays empty, and the message functions below then leave out the folder.
TableError::TableError(std::string_view tableName)
    : TableError(TableFailure::EngineError, std::string(tableName), {}) {}

// The base class is initialised before the members, so messageOf() still sees the name before it
// is moved into m_tableName.
TableError::TableError(TableFailure failure, std::string tableName, std::string directory)
    : std::runtime_error(messageOf(failure, tableName)), m_failure(failure),
      m_tableName(std::move(tableName)), m_directory(std::move(directory)) {}

TableOpenError::TableOpenError(TableFailure failure, std::string tableName, std::string directory)
    : TableError(failure, std::move(tableName), std::move(directory)) {}

// Adds a second line with the folder to the error's own text, for a message box: "Folder:
// /data/tables" under the sentence that names the file.
std::string desktopTableMessage(const TableError& error) {
    std::string text = error.what();
    if (!error.directory().empty()) {
        // These two kinds have English texts only, so their folder line is English as well and the
        // message does not mix languages.
        const bool fixedEnglish = error.failure() == TableFailure::NotFound ||
                                  error.failure() == TableFailure::EngineError;
        const int language = fixedEnglish ? static_cast<int>(Language::English)
                                          : static_cast<int>(currentLanguage());
        text += '\n';
        text += pick(language, "Папка: ", "Folder: ");
        text += error.directory();
    }
    return text;
}

// Builds its own sentence instead of using what(), whose texts for a missing or damaged file ask
// the user to click a button. An example is "File OUR.DB not found in the folder /data".
std::string commandLineTableMessage(const TableError& error) {
    const std::string& name = error.tableName();
    const std::string& directory = error.directory();
    const int language = static_cast<int>(currentLanguage());
    std::string where;
    if (!directory.empty()) {
        where = " in the folder " + directory;
    }
    // The two kinds with fixed English texts return from the switch; the other two share the
    // translated sentence built after it.
    switch (error.failure()) {
    case TableFailure::NotFound:
        return "File " + name + " not found" + where;
    case TableFailure::EngineError:
        return "Database engine (SQLite) error on a database file " + name + where +
               "; restore the file from the delivered tables";
    case TableFailure::InUse:
    case TableFailure::ReadOnly:
        break;
    }
    std::string text = pick(language, "Файл ", "File ") + name;
    if (!directory.empty()) {
        text += pick(language, " в папке ", " in the folder ") + directory;
    }
    text += error.failure() == TableFailure::InUse
                ? pick(language, " занят другой программой; закройте её и повторите попытку",
                       " is in use by another program; close that program and try again")
                : pick(language, " защищён от записи; изменения не сохранены",
                       " is write-protected; the changes were not saved");
    return text;
}

// The counter is looked up by m_path, because the parameter `path` has been moved from by then.
// Objects open on the same file share one counter.
TableFile::TableFile(std::string fileName, std::string path, std::unique_ptr<SQLite::Database> db)
    : m_fileName(std::move(fileName)), m_path(std::move(path)), m_db(std::move(db)),
      m_commits(commitCounter(m_path)) {}
TableFile::TableFile(TableFile&&) noexcept = default;
TableFile& TableFile::operator=(TableFile&&) noexcept = default;
TableFile::~TableFile() = default;

// For a failure without an SQLite exception behind it; the overload below derives the kind of
// failure from the exception.
void TableFile::fail() const {
    throw TableError(TableFailure::EngineError, m_fileName, shownDirectory(directoryOf(m_path)));
}

void TableFile::fail(const std::exception& cause) const {
    throw TableError(failureOf(cause), m_fileName, shownDirectory(directoryOf(m_path)));
}

// Runs `work` as one unit: either all its changes are stored or none. SQLite does not nest BEGIN,
// so `work` must not call this method again on the same connection.
void TableFile::inTransaction(const std::function<void()>& work) {
    std::optional<SQLite::Transaction> transaction;
    try {
        // Built through the optional so that a failing BEGIN is translated here, while the
        // transaction still lives until the end of the method.
        transaction.emplace(db());
    } catch (const SQLite::Exception& cause) {
        fail(cause);
    }
    // Counted however the transaction ends: a count too many only makes a reader look again.
    struct CountCommit {
        std::atomic<std::int64_t>* commits;
        // On success this runs after commit() below, so whoever sees the new count also finds the
        // new data.
        ~CountCommit() { commits->fetch_add(1); }
    } countCommit{m_commits};
    work(); // a throw here rolls the transaction back in its destructor
    try {
        transaction->commit();
    } catch (const SQLite::Exception& cause) {
        // The exception thrown here leaves the transaction uncommitted, and its destructor rolls
        // it back.
        fail(cause);
    }
}

// Tells whether the data may have changed: a reader keeps a stamp and reads again once a new one
// differs. data_version moves when another connection commits but not for this connection's own
// commits; those are covered by the counter. Version numbers of two connections are not
// comparable, so a stamp belongs to the object that gave it.
TableFile::ChangeStamp TableFile::changeStamp() const {
    // SQLite answers data_version by locking and reading the file, a few system calls: asked
    // only now and then, since every change made in this program is counted in memory.
    const auto now = coarseNow();
    // The first call asks SQLite in any case. After that a change by another program may go unseen
    // for up to kOtherProgramsInterval.
    if (!m_dataVersion || now - m_dataVersionAsked >= kOtherProgramsInterval) {
        try {
            m_dataVersion = db().execAndGet("PRAGMA data_version").getInt64();
        } catch (const SQLite::Exception& cause) {
            fail(cause);
        }
        // Set only after the answer has arrived, so after a failed question the next call asks
        // again.
        m_dataVersionAsked = now;
    }
    return ChangeStamp{*m_dataVersion, m_commits->load()};
}

// ---- MENDELEV.DB

ElementTable ElementTable::open(const std::string& directory) {
    // Elements are only read by the program, so the file is opened read only even where the user
    // may write it.
    auto db = openFile(directory, kFileName, kElementShape, true);
    // An element table without elements would weigh every compound as nothing.
    bool empty = true;
    try {
        // EXISTS stops at the first row and answers 1 or 0, without counting the table.
        empty = !db->execAndGet("SELECT EXISTS (SELECT 1 FROM MENDELEV)").getInt();
    } catch (const SQLite::Exception& cause) {
        const TableFailure failure = failureOf(cause);
        // The same narrowing as in openFile(): a busy file keeps its kind, the rest is an engine
        // error.
        throw TableOpenError(failure == TableFailure::InUse ? failure : TableFailure::EngineError,
                             kFileName, shownDirectory(directory));
    }
    if (empty) {
        throw TableOpenError(TableFailure::EngineError, kFileName, shownDirectory(directory));
    }
    return ElementTable(kFileName, joinPath(directory, kFileName), std::move(db));
}

// Writes a new table file with all the records in one transaction; an exception on the way rolls
// them back. SQLite's exceptions reach the caller as they are, not as a TableError.
void ElementTable::create(const std::string& path, const std::vector<ElementRecord>& records) {
    auto db = createFile(path);
    SQLite::Transaction transaction(*db);
    db->exec("CREATE TABLE MENDELEV (Number INTEGER PRIMARY KEY, Element TEXT NOT NULL, "
             "Mass REAL, Row INTEGER, Col INTEGER, Left INTEGER, Name TEXT, Name2 TEXT)");
    // The values have no column names, so their order must follow the CREATE TABLE above.
    SQLite::Statement insert(*db, "INSERT INTO MENDELEV VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ElementRecord& r : records) {
        insert.bind(1, r.number);
        // bind() copies the string, so the temporary made by cut() may end with this statement.
        insert.bind(2, cut(r.element, kElementSymbolChars));
        insert.bind(3, r.mass);
        insert.bind(4, r.row);
        insert.bind(5, r.column);
        insert.bind(6, r.left ? 1 : 0);
        insert.bind(7, cut(r.name, kElementNameChars));
        insert.bind(8, cut(r.englishName, kElementNameChars));
        insert.exec();
        // SQLite refuses new values for a statement that has been run and not reset.
        insert.reset();
    }
    transaction.commit();
}

std::vector<ElementRecord> ElementTable::readAll() const {
    std::vector<ElementRecord> records;
    try {
        // The column numbers below follow this list; a field added in the middle shifts those
        // after it.
        SQLite::Statement query(db(), "SELECT Number, Element, Mass, Row, Col, Left, Name, Name2 "
                                      "FROM MENDELEV ORDER BY Number");
        while (query.executeStep()) {
            ElementRecord r;
            r.number = query.getColumn(0).getInt();
            r.element = query.getColumn(1).getString();
            r.mass = query.getColumn(2).getDouble();
            r.row = query.getColumn(3).getInt();
            r.column = query.getColumn(4).getInt();
            r.left = query.getColumn(5).getInt() != 0;
            r.name = query.getColumn(6).getString();
            r.englishName = query.getColumn(7).getString();
            records.push_back(std::move(r));
        }
    } catch (const SQLite::Exception& cause) {
        fail(cause);
    }
    return records;
}

// ---- OUR.DB

CompoundTable CompoundTable::open(const std::string& directory) {
    // Asks for writing, but openFile() falls back to read only when the user may not write the
    // file. Lookups then work, and a change fails with a TableError.
    auto db = openFile(directory, kFileName, kCompoundShape, false);
    return CompoundTable(kFileName, joinPath(directory, kFileName), std::move(db));
}

void CompoundTable::create(const std::string& path, const std::vector<CompoundRecord>& records) {
    {
        // The block closes this connection, with the schema committed, before the table is opened
        // again below.
        auto db = createFile(path);
        SQLite::Transaction transaction(*db);
        createCompoundSchema(*db);
        transaction.commit();
    }
    CompoundTable table(kFileName, path,
                        std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE));
    // Goes through the normal insertion, so names are cut and the commit is counted as for any
    // other change. The IDs come from the table, not from the records.
    table.insertMany(records);
}

CompoundTable::CompoundTable(CompoundTable&&) noexcept = default;
CompoundTable& CompoundTable::operator=(CompoundTable&& other) noexcept {
    // The prepared statement belongs to the connection it was made on: drop it before that
    // connection is replaced.
    m_findByName.reset();
    m_findById.reset();
    // Only now may the old connection go, as no statement of this object refers to it any more.
    TableFile::operator=(std::move(other));
    // The other table's statements stay usable: its connection was handed over by pointer and has
    // not changed its address.
    m_findByName = std::move(other.m_findByName);
    m_findById = std::move(other.m_findById);
    return *this;
}
CompoundTable::~CompoundTable() = default;

// Finds the exact name, case included, unlike findFirstIdWithPrefix(). Of several compounds with
// one name, the one with the lowest ID is returned. The statement is prepared on the first call
// and kept, so although the method is const, two threads must not use one object at the same time.
std::optional<CompoundRecord> CompoundTable::findByName(std::string_view name) const {
    try {
        if (!m_findByName) {
            m_findByName = std::make_unique<SQLite::Statement>(
                db(), std::string("SELECT ") + kCompoundColumns +
                          " FROM OUR WHERE Name = ? ORDER BY Name, ID LIMIT 1");
        }
        SQLite::Statement& query = *m_findByName;
        // Puts the kept statement back to its start, which SQLite requires before a new value is
        // bound.
        query.reset();
        query.bind(1, std::string(name));
        std::optional<CompoundRecord> found;
        if (query.executeStep()) {
            found = compoundFrom(query);
        }
        // Ends the read at once: a statement left on its row would hold the shared lock and keep
        // other programs from writing. The record has already been copied out.
        query.reset();
        return found;
    } catch (const SQLite::Exception& cause) {
        // A statement that failed is dropped, and the next call prepares a new one.
        m_findByName.reset();
        fail(cause);
    }
}

// Works like findByName() with a kept statement of its own. ID is the primary key, so there is at
// most one row and no order is needed.
std::optional<CompoundRecord> CompoundTable::findById(int id) const {
    try {
        if (!m_findById) {
            m_findById = std::make_unique<SQLite::Statement>(
                db(), std::string("SELECT ") + kCompoundColumns + " FROM OUR WHERE ID = ?");
        }
        SQLite::Statement& query = *m_findById;
        query.reset();
        query.bind(1, id);
        std::optional<CompoundRecord> found;
        if (query.executeStep()) {
            found = compoundFrom(query);
        }
        query.reset();
        return found;
    } catch (const SQLite::Exception& cause) {
        m_findById.reset();
        fail(cause);
    }
}

// Gives whole records in the order that readNames() and readIds() use too: by name, and by ID
// among equal names.
std::vector<CompoundRecord> CompoundTable::readAll() const {
    std::vector<CompoundRecord> records;
    try {
        SQLite::Statement query(db(), std::string("SELECT ") + kCompoundColumns +
                                          " FROM OUR ORDER BY Name, ID");
        while (query.executeStep()) {
            records.push_back(compoundFrom(query));
        }
    } catch (const SQLite::Exception& cause) {
        fail(cause);
    }
    return records;
}

// Position i here and position i of readIds() mean the same compound, as long as the table does
// not change between the two calls. Both queries must keep the same ORDER BY.
std::vector<std::string> CompoundTable::readNames() const {
    std::vector<std::string> names;
    try {
        SQLite::Statement query(db(), "SELECT Name FROM OUR ORDER BY Name, ID");
        while (query.executeStep()) {
            names.push_back(query.getColumn(0).getString());
        }
    } catch (const SQLite::Exception& cause) {
        fail(cause);
    }
    return names;
}

// Reads the IDs alone, which lets a caller turn a place in the list of names into a compound
// without loading all the records.
std::vector<int> CompoundTable::readIds() const {
    std::vector<int> ids;
    try {
        SQLite::Statement query(db(), "SELECT ID FROM OUR ORDER BY Name, ID");
        while (query.executeStep()) {
            ids.push_back(query.getColumn(0).getInt());
        }
    } catch (const SQLite::Exception& cause) {
        fail(cause);
    }
    return ids;
}

// Returns the first match in list order, or 0 for no match or an empty prefix. 0 can serve for
// this because SQLite numbers the rows of this table from 1.
int CompoundTable::findFirstIdWithPrefix(std::string_view prefix) const {
    if (prefix.empty()) {
        return 0;
    }
    // LIKE compares ASCII letters without regard to case; its own wildcards in the typed text
    // are escaped so that they match themselves.
    std::string pattern;
    for (const char c : prefix) {
        // "a_b%" becomes "a\_b\%", and with the final wildcard "a\_b\%%". Going byte by byte does
        // no harm to UTF-8, whose multi-byte letters contain no ASCII bytes.
        if (c == '%' || c == '_' || c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    pattern += '%';
    try {
        SQLite::Statement query(db(), "SELECT ID FROM OUR WHERE Name LIKE ? ESCAPE '\\' "
                                      "ORDER BY Name, ID LIMIT 1");
        query.bind(1, pattern);
        if (query.executeStep()) {
            return query.getColumn(0).getInt();
        }
    } catch (const SQLite::Exception& cause) {
        fail(cause);
    }
    return 0;
}

int CompoundTable::count() const {
    try {
        SQLite::Statement query(db(), "SELECT COUNT(*) FROM OUR");
        // COUNT gives exactly one row, with 0 for an empty table, so the result of the step needs
        // no test.
        query.executeStep();
        return query.getColumn(0).getInt();
    } catch (const SQLite::Exception& cause) {
        fail(cause);
    }
}

int CompoundTable::insert(const CompoundRecord& record) {
    // insertMany() returns one ID per record or throws, so front() has an element to return.
    return insertMany({record}).front();
}

// Stores all the records or none, and returns the new IDs in the order of `records`. The id field
// of a record is ignored. An empty list gives an empty result.
std::vector<int> CompoundTable::insertMany(const std::vector<CompoundRecord>& records) {
    std::vector<int> ids;
    ids.reserve(records.size());
    inTransaction([&] {
        try {
            SQLite::Statement insert(db(), "INSERT INTO OUR (Name, N1, K1, N2, K2, N3, K3, N4, K4, "
                                           "N5, K5, N6, K6, N7, K7, N8, K8) VALUES (?, ?, ?, ?, "
                                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            for (const CompoundRecord& record : records) {
                bindCompound(insert, record, 1);
                insert.exec();
                insert.reset();
                // Must be read before the next insertion, which replaces the value.
                ids.push_back(static_cast<int>(db().getLastInsertRowid()));
            }
        } catch (const SQLite::Exception& cause) {
            // Translated inside the work function, so that a TableError leaves it and the
            // transaction is rolled back on the way out.
            fail(cause);
        }
    });
    return ids;
}

// Overwrites the name and all the slots of the compound with record.id. False means that no such
// row exists; a row that already holds the same values still counts as changed in SQLite.
bool CompoundTable::update(const CompoundRecord& record) {
    int changed = 0;
    inTransaction([&] {
        try {
            SQLite::Statement statement(db(), "UPDATE OUR SET Name = ?, N1 = ?, K1 = ?, N2 = ?, "
                                              "K2 = ?, N3 = ?, K3 = ?, N4 = ?, K4 = ?, N5 = ?, "
                                              "K5 = ?, N6 = ?, K6 = ?, N7 = ?, K7 = ?, N8 = ?, "
                                              "K8 = ? WHERE ID = ?");
            bindCompound(statement, record, 1);
            // 18 follows the name (1) and the sixteen slot fields (2 to 17).
            statement.bind(18, record.id);
            changed = statement.exec();
        } catch (const SQLite::Exception& cause) {
            fail(cause);
        }
    });
    return changed > 0;
}

bool CompoundTable::remove(int id) {
    int changed = 0;
    inTransaction([&] {
        try {
            SQLite::Statement statement(db(), "DELETE FROM OUR WHERE ID = ?");
            statement.bind(1, id);
            // exec() returns the number of rows deleted: 1, or 0 when the ID was not there, which
            // makes the method return false.
            changed = statement.exec();
        } catch (const SQLite::Exception& cause) {
            fail(cause);
        }
    });
    return changed > 0;
}

// ---- CONFIG.DB

ConfigTable ConfigTable::open(const std::string& directory) {
    auto db = openFile(directory, kFileName, kConfigShape, false);
    return ConfigTable(kFileName, joinPath(directory, kFileName), std::move(db));
}

// Makes one record for each line of the worksheet, from 1 to kWorksheetLines. Only the automatic
// coefficient setting is filled in; the other fields are NULL and read as empty text or 0.
void ConfigTable::create(const std::string& path, bool autoCoefficients) {
    auto db = createFile(path);
    SQLite::Transaction transaction(*db);
    db->exec("CREATE TABLE CONFIG (Num INTEGER PRIMARY KEY, Koeff TEXT, Compound TEXT, "
             "Mass TEXT, LastLine INTEGER, AutoKoeff INTEGER)");
    SQLite::Statement insert(*db, "INSERT INTO CONFIG (Num, AutoKoeff) VALUES (?, ?)");
    for (int line = 1; line <= kWorksheetLines; ++line) {
        insert.bind(1, line);
        insert.bind(2, autoCoefficients ? 1 : 0);
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

// Gives nullopt when there is no record of this number. A NULL field comes back as "", 0 or false,
// so a caller cannot tell it from a stored empty value.
std::optional<ConfigRecord> ConfigTable::read(int num) const {
    try {
        SQLite::Statement query(db(), "SELECT Num, Koeff, Compound, Mass, LastLine, AutoKoeff "
                                      "FROM CONFIG WHERE Num = ?");
        query.bind(1, num);
        if (!query.executeStep()) {
            return std::nullopt;
        }
        ConfigRecord record;
        record.number = query.getColumn(0).getInt();
        record.coefficient = query.getColumn(1).getString();
        record.compound = query.getColumn(2).getString();
        record.mass = query.getColumn(3).getString();
        record.lastLine = query.getColumn(4).getInt();
        record.autoCoefficients = query.getColumn(5).getInt() != 0;
        return record;
    } catch (const SQLite::Exception& cause) {
        fail(cause);
    }
}

// Applies all the writes in one transaction, in the given order, so a later write to the same
// record wins in the fields it sets. A write with only a mass, for example, creates the record if
// needed, sets Mass and leaves the other fields alone.
void ConfigTable::write(const std::vector<ConfigWrite>& writes) {
    inTransaction([&] {
        try {
            // Makes sure the row exists, because an UPDATE of a missing row would change nothing
            // and report no error. An existing row is left untouched.
            SQLite::Statement create(db(), "INSERT OR IGNORE INTO CONFIG (Num) VALUES (?)");
            // A field given as NULL keeps its stored value.
            SQLite::Statement update(
                db(), "UPDATE CONFIG SET Koeff = COALESCE(?, Koeff), "
                      "Compound = COALESCE(?, Compound), Mass = COALESCE(?, Mass), "
                      "LastLine = COALESCE(?, LastLine), AutoKoeff = COALESCE(?, AutoKoeff) "
                      "WHERE Num = ?");
            const auto bindText = [&](int index, const std::optional<std::string>& value,
                                      std::size_t width) {
                if (value) {
                    update.bind(index, cut(*value, width));
                } else {
                    // Binds NULL on purpose: reset() keeps the earlier values, so without this the
                    // field of the previous write would be stored in this record too.
                    update.bind(index);
                }
            };
            for (const ConfigWrite& w : writes) {
                create.bind(1, w.number);
                create.exec();
                create.reset();
                // A line's coefficient is kept whole: the balancing writes whole numbers of any
                // length, and a number cut short would read as another one in the protocol and
                // after the next restore. The settings records keep the field's width.
                const bool lineRecord = w.number >= 1 && w.number <= kWorksheetLines;
                bindText(1, w.coefficient,
                         lineRecord ? std::string_view::npos : kCoefficientFieldChars);
                bindText(2, w.compound, kConfigCompoundChars);
                bindText(3, w.mass, kMassChars);
                if (w.lastLine) {
                    update.bind(4, *w.lastLine);
                } else {
                    // NULL again means "keep". A stored field can therefore be replaced, by an
                    // empty text as well, but not set back to NULL.
                    update.bind(4);
                }
                if (w.autoCoefficients) {
                    update.bind(5, *w.autoCoefficients ? 1 : 0);
                } else {
                    update.bind(5);
                }
                update.bind(6, w.number);
                update.exec();
                update.reset();
            }
        } catch (const SQLite::Exception& cause) {
            fail(cause);
        }
    });
}

} // namespace molverix::app
