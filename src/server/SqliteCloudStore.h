#pragma once
// The embedded store: one SQLite file in write-ahead-log mode with synchronous=FULL, so a write
// acknowledged to a player has reached the disk and survives a killed server. Writes from all
// worker threads are committed in groups: the first writer to arrive commits every write queued
// by then in one transaction (each in its own savepoint, so one refused write undoes only
// itself), which costs one sync of the log for the group instead of one per write; nobody is
// answered before the group's commit. Reads use a second connection and do not wait for a sync.
// Several servers over one database use the PostgreSQL store instead. A file of the older schema,
// which kept recovery codes in clear, is scrubbed of them when it is opened.

#include "server/CloudStore.h"

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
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
    bool ReplaceRecoveryHash(const std::string& playerId, const std::string& recoveryHash) override;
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

    // One SQLite connection with its prepared statements, used under its mutex.
    struct Connection {
        std::mutex Mutex;
        sqlite3* Db = nullptr;
        std::map<const char*, sqlite3_stmt*> Statements;  // prepared once, by their SQL text
    };

    struct WriteJob {
        std::function<void()> Work;
        std::exception_ptr Error;
        bool Done = false;
    };

    void OpenConnection(Connection& connection);
    // Drops the clear recovery codes an older schema kept, leaving no copy of them in the file or
    // its log.
    void ScrubPlainRecoveryCodes();
    void CloseConnection(Connection& connection);
    void Execute(Connection& connection, const char* sql);
    sqlite3_stmt* Prepare(Connection& connection, const char* sql);
    [[noreturn]] void Fail(Connection& connection, const char* what);

    // Runs work inside the next group commit and returns once that group is durable; rethrows
    // what work threw (its changes then undone).
    void Write(std::function<void()> work);
    void CommitGroup(const std::vector<WriteJob*>& group);

    std::optional<CloudAccount> AccountByPlayer(Connection& connection, const std::string& playerId);
    void InsertAccount(const CloudAccount& account);

    std::string m_File;
    Connection m_Writer;
    Connection m_Reader;
    std::mutex m_QueueMutex;
    std::condition_variable m_GroupDone;
    std::vector<WriteJob*> m_Queue;
    bool m_Committing = false;
};

}  // namespace Kav::Server
