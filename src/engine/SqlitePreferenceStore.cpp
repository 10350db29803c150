/*
 * Stores typed key/value preferences in one SQLite table. Open refuses an unsuitable path or
 * database before changing its contents, then sets the journal mode, creates the schema in a fresh
 * file and calls Prepare, which compiles the four statements the other methods reuse. Reads go
 * through Find, which leaves the select on its row for the caller to read; writes bind the shared
 * upsert or a delete and end in Commit. Because the statements are shared, each use has to reset
 * and unbind its statement before the next one begins.
 */
#include "engine/SqlitePreferenceStore.h"

#include "engine/DataDirectory.h"
#include "engine/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace Eng {

namespace {

// Marks the file as this game's store ("KavP"), so another program's database is refused rather
// than written into.
constexpr int32_t STORE_APPLICATION_ID = 0x4B617650;
constexpr int32_t STORE_SCHEMA_VERSION = 1;
// A second process holding the file (a game started twice) makes writes wait this long, not fail.
constexpr int BUSY_TIMEOUT_MILLISECONDS = 2000;

// Find returns one of these very pointers, so the readers compare addresses, not characters.
constexpr const char* TYPE_INT_NAME = "int";
constexpr const char* TYPE_FLOAT_NAME = "float";
constexpr const char* TYPE_STRING_NAME = "string";

constexpr const char* CREATE_SCHEMA_SQL =
    "BEGIN;"
    "CREATE TABLE Preferences ("
    "  Key TEXT PRIMARY KEY NOT NULL,"
    "  Type TEXT NOT NULL CHECK (Type IN ('int', 'float', 'string')),"
    "  Value"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1264678480;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(STORE_APPLICATION_ID == 1264678480 && STORE_SCHEMA_VERSION == 1, "keep CREATE_SCHEMA_SQL in step");

std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string ErrorText(sqlite3* database)
{
    return OneLine(sqlite3_errmsg(database));
}

// The first column of the first row of sql, as text; nothing (with error set) when it fails.
std::optional<std::string> QueryText(sqlite3* database, const char* sql, std::string& error)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &raw, nullptr) != SQLITE_OK) {
        error = ErrorText(database);
        sqlite3_finalize(raw);
        return std::nullopt;
    }
    // A row gives its text, no row gives an empty string, and a failed step gives no value at all,
    // with error set.
    std::optional<std::string> result;
    const int step = sqlite3_step(raw);
    if (step == SQLITE_ROW) {
        // SQLite owns this text only until the statement is finalized, so it is copied before
        // that.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        result = text ? std::string(text) : std::string();
    } else if (step == SQLITE_DONE) {
        result = std::string();
    } else {
        error = ErrorText(database);
    }
    sqlite3_finalize(raw);
    return result;
}

std::optional<int64_t> QueryInteger(sqlite3* database, const char* sql, std::string& error)
{
    auto text = QueryText(database, sql, error);
    if (!text)
        return std::nullopt;
    try {
        // stoll throws on an empty answer or one that does not fit, and the catch turns that into
        // an error text.
        return std::stoll(*text);
    } catch (const std::exception&) {
        error = "unexpected answer to " + std::string(sql) + ": " + *text;
        return std::nullopt;
    }
}

// An empty view may carry a null pointer, which SQLite would store as NULL instead of "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay alive
    // until the bindings are cleared.
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string Quoted(std::string_view key)
{
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on the chained operator+ form.
    std::string text;
    text.reserve(key.size() + 2);
    text += '"';
    text += key;
    text += '"';
    return text;
}

// Resets a statement when the caller's read is done, whatever path it leaves by.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : m_Statement(statement) {}
    ~ResetOnExit()
    {
        // A statement left on a row keeps its read open, and SQLite refuses new bindings on it
        // until it is reset.
        sqlite3_reset(m_Statement);
        // A reset alone keeps the bindings, which would still point at the caller's text after the
        // call.
        sqlite3_clear_bindings(m_Statement);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* m_Statement;
};

} // namespace

// sqlite3_close refuses while prepared statements are open, so the store's statements have to be
// finalized before its database is closed.
void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* database) const { sqlite3_close(database); }

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file,
                                                                   std::string& error)
{
    // Once the database is open, returning through this also closes it, because its owner is a
    // local of Open.
    auto fail = [&](const std::string& reason) -> std::unique_ptr<SqlitePreferenceStore> {
        error = "Cannot open the preference store " + file.string() + ": " + OneLine(reason);
        return nullptr;
    };
    if (file.empty())
        return fail("no file name given");

    std::error_code status;
    const auto kind = std::filesystem::status(file, status).type();
    if (kind == std::filesystem::file_type::directory)
        return fail("it is a folder");
    // A status that could not be determined (none) is not refused here; a later step then decides.
    if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular &&
        kind != std::filesystem::file_type::none)
        return fail("it is not a regular file");

    // Checked before anything is created: root would otherwise write into a read-only save.
    if (kind == std::filesystem::file_type::regular && !CanWriteTo(file))
        return fail("the file is read-only");
    // Climbs to the nearest folder that exists, since that is where missing ones would be created.
    // For /a/b/c/file with only /a present, it passes /a/b/c and /a/b and checks /a. A relative
    // path ends the loop when its parent becomes empty.
    for (auto folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        std::error_code ignored;
        if (!std::filesystem::exists(folder, ignored)) {
            // The root is its own parent, so without this the climb would not end.
            if (folder == folder.parent_path())
                break;
            continue;
        }
        if (std::filesystem::is_directory(folder, ignored) && !CanWriteTo(folder))
            return fail("the folder " + folder.string() + " is read-only");
        break;
    }

    if (const auto folder = file.parent_path(); !folder.empty()) {
        std::error_code created;
        std::filesystem::create_directories(folder, created);
        if (created)
            return fail("cannot create the folder " + folder.string() + " (" + created.message() + ")");
    }

    sqlite3* raw = nullptr;
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's locking of the connection, so two threads must not
    // use one store at the same time.
    const int opened =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Takes ownership before the result is checked: a failed open usually still hands back a
    // handle, which holds the error text and must be closed. It is null only when SQLite could not
    // allocate it.
    Database database(raw);
    if (opened != SQLITE_OK)
        return fail(database ? ErrorText(database.get()) : std::string(sqlite3_errstr(opened)));
    sqlite3_extended_result_codes(database.get(), 1);
    sqlite3_busy_timeout(database.get(), BUSY_TIMEOUT_MILLISECONDS);
    // SQLite falls back to read-only silently; every later write would then fail.
    if (sqlite3_db_readonly(database.get(), "main") == 1)
        return fail("the file is read-only");

    // Everything up to the schema check only reads, so a file we refuse is left as it was.
    std::string reason;
    const auto check = QueryText(database.get(), "PRAGMA quick_check(1)", reason);
    if (!check)
        return fail(reason);
    if (*check != "ok")
        return fail("the file is damaged (" + *check + ")");

    const auto applicationId = QueryInteger(database.get(), "PRAGMA application_id", reason);
    const auto schemaVersion = QueryInteger(database.get(), "PRAGMA user_version", reason);
    const auto objectCount = QueryInteger(database.get(), "SELECT count(*) FROM sqlite_schema", reason);
    if (!applicationId || !schemaVersion || !objectCount)
        return fail(reason);
    // A new, empty file has id 0 and no objects. A database with id 0 but three tables is not
    // fresh, and the next check refuses it as another program's.
    const bool fresh = *applicationId == 0 && *objectCount == 0;
    if (!fresh && *applicationId != STORE_APPLICATION_ID)
        return fail("the file is another program's database");
    if (!fresh && *schemaVersion != STORE_SCHEMA_VERSION)
        return fail("unknown store version " + std::to_string(*schemaVersion));

    // WAL: a commit appends to the log, and a half-written commit of a killed process is ignored
    // at the next open. With synchronous=NORMAL the log is not synced at each commit: a killed
    // process loses nothing that had committed (the data is in the OS's page cache); only a power
    // loss or OS crash may lose the last commits, and it never corrupts the file.
    const auto journal = QueryText(database.get(), "PRAGMA journal_mode = WAL", reason);
    if (!journal)
        return fail(reason);
    if (*journal != "wal")
        Log::Warning("Preference store " + file.string() + ": journal mode is " + *journal + ", not WAL");
    if (sqlite3_exec(database.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(ErrorText(database.get()));
    if (fresh && sqlite3_exec(database.get(), CREATE_SCHEMA_SQL, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(ErrorText(database.get()));

    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, std::move(database)));
    // Has to follow the schema creation: the statements do not compile without the Preferences
    // table.
    if (!store->Prepare(reason))
        return fail(reason);
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, Database database)
    : m_File(std::move(file)), m_Database(std::move(database))
{
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

bool SqlitePreferenceStore::Prepare(std::string& error)
{
    auto prepare = [&](const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        const int result = sqlite3_prepare_v3(m_Database.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        if (result != SQLITE_OK)
            error = ErrorText(m_Database.get());
        return result == SQLITE_OK;
    };
    // Stops at the first statement that fails, so error keeps that one's message. Compiling also
    // proves that the table has the columns named here.
    return prepare("SELECT Type, Value FROM Preferences WHERE Key = ?1", m_Select) &&
           prepare("INSERT OR REPLACE INTO Preferences (Key, Type, Value) VALUES (?1, ?2, ?3)", m_Upsert) &&
           prepare("DELETE FROM Preferences WHERE Key = ?1", m_Delete) &&
           prepare("DELETE FROM Preferences", m_DeleteAll);
}

// Reads the connection's latest error, so it has to run before another SQLite call replaces the
// message.
void SqlitePreferenceStore::LogSqliteError(const std::string& action) const
{
    Log::Error("Preference store " + m_File.string() + ": cannot " + std::string(action) + ": " +
               ErrorText(m_Database.get()));
}

// Looks the key up and returns its type as one of the TYPE_ constants, or null when the key is
// absent, the type is unknown or the read failed; only a failure is logged. On success the select
// still stands on the row, so the caller can read column 1. The caller must already hold a
// ResetOnExit, because the early returns here leave the statement as it is.
const char* SqlitePreferenceStore::Find(std::string_view key) const
{
    sqlite3_stmt* select = m_Select.get();
    if (BindText(select, 1, key) != SQLITE_OK) {
        LogSqliteError("read " + Quoted(key));
        return nullptr;
    }
    const int step = sqlite3_step(select);
    if (step == SQLITE_DONE)
        return nullptr;
    if (step != SQLITE_ROW) {
        LogSqliteError("read " + Quoted(key));
        return nullptr;
    }
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    if (type == nullptr)
        return nullptr;
    for (const char* known : {TYPE_INT_NAME, TYPE_FLOAT_NAME, TYPE_STRING_NAME})
        if (std::string_view(type) == known)
            return known;
    return nullptr;
}

int32_t SqlitePreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const
{
    ResetOnExit reset(m_Select.get());
    // A missing key and a key stored under another type both give the default; a stored float is
    // not converted to an int.
    if (Find(key) != TYPE_INT_NAME)
        return defaultValue;
    const int64_t value = sqlite3_column_int64(m_Select.get(), 1);
    // SetInt cannot write such a value, but the column could hold one: 3000000000 gives the
    // default instead of a wrapped negative number.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return defaultValue;
    return static_cast<int32_t>(value);
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const
{
    ResetOnExit reset(m_Select.get());
    if (Find(key) != TYPE_FLOAT_NAME)
        return defaultValue;
    // SQLite stores NaN as NULL.
    if (sqlite3_column_type(m_Select.get(), 1) == SQLITE_NULL)
        return std::numeric_limits<float>::quiet_NaN();
    // SetFloat widened this from a float, so narrowing it back loses no digits.
    return static_cast<float>(sqlite3_column_double(m_Select.get(), 1));
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    ResetOnExit reset(m_Select.get());
    if (Find(key) != TYPE_STRING_NAME)
        return std::string(defaultValue);
    // The length comes from SQLite, not from a terminator, so zero bytes inside the string
    // survive. The copy is made before ResetOnExit lets go of the row.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_Select.get(), 1));
    const int size = sqlite3_column_bytes(m_Select.get(), 1);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

void SqlitePreferenceStore::BindKeyAndType(std::string_view key, const char* type)
{
    // A key that fails to bind stays NULL; the table refuses a NULL key, so the step in Commit
    // fails and is logged.
    BindText(m_Upsert.get(), 1, key);
    sqlite3_bind_text(m_Upsert.get(), 2, type, -1, SQLITE_STATIC);
}

// Runs a fully bound write. No transaction is open around it, so each call commits by itself, and
// a failure is logged but not reported to the caller. The error is read before ResetOnExit resets
// the statement.
void SqlitePreferenceStore::Commit(sqlite3_stmt* statement, const std::string& action)
{
    ResetOnExit reset(statement);
    if (sqlite3_step(statement) != SQLITE_DONE)
        LogSqliteError(action);
}

// The upsert replaces the whole row, type included: after SetInt on a key that held a float,
// GetFloat returns its default.
void SqlitePreferenceStore::SetInt(std::string_view key, int32_t value)
{
    BindKeyAndType(key, TYPE_INT_NAME);
    sqlite3_bind_int64(m_Upsert.get(), 3, value);
    Commit(m_Upsert.get(), "set " + Quoted(key));
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value)
{
    BindKeyAndType(key, TYPE_FLOAT_NAME);
    // The row keeps the type float, which lets GetFloat tell a stored NaN from a missing key.
    if (std::isnan(value))
        sqlite3_bind_null(m_Upsert.get(), 3);
    else
        sqlite3_bind_double(m_Upsert.get(), 3, value);
    Commit(m_Upsert.get(), "set " + Quoted(key));
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value)
{
    BindKeyAndType(key, TYPE_STRING_NAME);
    // Checked here because the Value column accepts NULL: a string too large to bind would
    // otherwise replace the old value and read back as empty.
    if (BindText(m_Upsert.get(), 3, value) != SQLITE_OK) {
        LogSqliteError("set " + Quoted(key));
        // Commit, which normally unbinds, is not reached on this path, and the key is already
        // bound.
        sqlite3_clear_bindings(m_Upsert.get());
        return;
    }
    Commit(m_Upsert.get(), "set " + Quoted(key));
}

// Any of the three types counts, so this can be true while GetInt returns its default for the same
// key.
bool SqlitePreferenceStore::HasKey(std::string_view key) const
{
    ResetOnExit reset(m_Select.get());
    return Find(key) != nullptr;
}

// Deleting an absent key completes like any other delete and logs nothing.
void SqlitePreferenceStore::DeleteKey(std::string_view key)
{
    BindText(m_Delete.get(), 1, key);
    Commit(m_Delete.get(), "delete " + Quoted(key));
}

void SqlitePreferenceStore::DeleteAll() { Commit(m_DeleteAll.get(), "delete every key"); }

} // namespace Eng
