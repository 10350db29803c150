#pragma once
// The shared store: a PostgreSQL database reached through libpq, so that several kav-cloud
// processes can serve one set of accounts. A small pool of connections serves the worker threads;
// every operation is one transaction of parameterised statements (no SQL is built from input), and
// PostgreSQL's commit makes it durable before the answer. Races between processes (two first
// sign-ins of one identity, two saves of one account) are settled by the database: unique keys
// with ON CONFLICT, and a row lock on the account while its saves are counted and written. A
// database of the older schema, which kept recovery codes in clear, is scrubbed of them at start.

#include "server/CloudStore.h"

#include <condition_variable>
#include <mutex>
#include <vector>

struct pg_conn;

namespace Kav::Server {

class PostgresCloudStore final : public CloudStore {
public:
    // Connects connections times to uri (a libpq connection URI) and creates the schema when it is
    // missing. Throws CloudStoreError with libpq's reason.
    PostgresCloudStore(const std::string& uri, std::size_t connections);
    ~PostgresCloudStore() override;
    PostgresCloudStore(const PostgresCloudStore&) = delete;
    PostgresCloudStore& operator=(const PostgresCloudStore&) = delete;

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
    class Lease;

    // Empties and drops the clear recovery codes of the older schema (under the schema lock).
    static void ScrubPlainRecoveryCodes(pg_conn* connection);
    pg_conn* Acquire();
    void Release(pg_conn* connection);

    std::string m_Uri;
    std::mutex m_Mutex;
    std::condition_variable m_Returned;
    std::vector<pg_conn*> m_Idle;
    std::vector<pg_conn*> m_All;
};

}  // namespace Kav::Server
