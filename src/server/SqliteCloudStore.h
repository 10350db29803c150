#pragma once
// The embedded store: one SQLite file in write-ahead-log mode with synchronous=FULL, so a write
// acknowledged to a player has reached the disk and survives a killed server. One connection
// behind a mutex serves every worker thread (SQLite writes one transaction at a time anyway);
// several servers over one database use the PostgreSQL store instead.

#include "server/CloudStore.h"

#include <filesystem>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace Kav::Server {

class SqliteCloudStore final : public CloudStore {
public:
    // Opens or creates the database file (and its schema). Throws CloudStoreError naming the file.
    explicit SqliteCloudStore(const std::filesystem::path& file);
    ~SqliteCloudStore() override;
    SqliteCloudStore(const SqliteCloudStore&) = delete;
    SqliteCloudStore& operator=(const SqliteCloudStore&) = delete;

    void CreateAccount(const CloudAccount& account) override;
    CloudAccount AccountForIdentity(const std::string& identityHash, const CloudAccount& candidate) override;
    std::optional<CloudAccount> BindIdentityToRecovery(const std::string& identityHash,
                                                       const std::string& recoveryHash) override;
    void AddSession(const CloudSession& session, std::int64_t expiredBefore) override;
    std::optional<CloudSession> FindSession(const std::string& tokenHash, std::int64_t notBefore) override;
    e_SaveOutcome SaveEntries(const std::string& playerId, const std::map<std::string, std::string>& entries,
                              std::size_t maxKeys) override;
    std::map<std::string, std::string> LoadEntries(const std::string& playerId,
                                                   const std::vector<std::string>& keys) override;

private:
    class Statement;
    class Transaction;

    void Execute(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    std::optional<CloudAccount> AccountByPlayer(const std::string& playerId);
    void InsertAccount(const CloudAccount& account);
    [[noreturn]] void Fail(const char* what);

    std::mutex m_Mutex;
    sqlite3* m_Db = nullptr;
    std::map<const char*, sqlite3_stmt*> m_Statements;  // prepared once, by their SQL text
    std::string m_File;
};

}  // namespace Kav::Server
