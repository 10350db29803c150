#pragma once
// The default preference store: one SQLite file that the host opens at start-up and hands to the
// game through the engine's services. Every Set is its own committed transaction, so a process
// that is killed keeps every write that had returned. Main thread only.
//
// A store that cannot be opened (no access, not a database, corrupt, another program's database)
// is a start-up error: Open returns nullptr with one line naming the file, and the file is left as
// it was. Writes that fail later (disk full) are logged as errors and the game carries on.

#include "platform/PreferenceStore.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Eng {

class SqlitePreferenceStore final : public Platform::IPreferenceStore {
public:
    // Opens the store at file, creating it and its parent folders when absent. On failure returns
    // nullptr and sets error to one line that names the file.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file, std::string& error);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Every write is already committed; nothing to flush.
    void Save() override {}

    const std::filesystem::path& File() const { return m_File; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    SqlitePreferenceStore(std::filesystem::path file, Database database);
    // Prepares the statements kept for the life of the store; false with error set on failure.
    bool Prepare(std::string& error);

    // Steps the select for key. Returns the stored type's name constant (compared by address) with
    // the row current, or nullptr when absent or unreadable; the caller resets m_Select.
    const char* Find(std::string_view key) const;
    // Binds key and type to the upsert; the caller binds the value (parameter 3) and calls Commit.
    void BindKeyAndType(std::string_view key, const char* type);
    // Steps and resets a write statement; a failure is logged ("cannot <action>: <reason>") and the
    // store carries on.
    void Commit(sqlite3_stmt* statement, const std::string& action);
    void LogSqliteError(const std::string& action) const;

    std::filesystem::path m_File;
    // Statements are declared after the database so they are finalised before it closes.
    Database m_Database;
    Statement m_Select;
    Statement m_Upsert;
    Statement m_Delete;
    Statement m_DeleteAll;
};

} // namespace Eng
