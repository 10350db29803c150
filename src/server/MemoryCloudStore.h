#pragma once
// A store held in memory, for tests and the fuzz target: the same contract as the SQLite and
// PostgreSQL stores without any file. Thread-safe behind one mutex; nothing survives the process.

#include "server/CloudStore.h"

#include <mutex>

namespace Kav::Server {

class MemoryCloudStore final : public CloudStore {
public:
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
    std::mutex m_Mutex;
    std::map<std::string, CloudAccount> m_Accounts;           // by player id
    std::map<std::string, std::string> m_PlayerByRecovery;    // recovery hash -> player id
    std::map<std::string, std::string> m_PlayerByIdentity;    // identity hash -> player id
    std::map<std::string, CloudSession> m_Sessions;           // by token hash
    std::map<std::string, std::map<std::string, std::string>> m_Saves;  // player id -> key -> value
};

}  // namespace Kav::Server
