#include "server/MemoryCloudStore.h"

namespace Kav::Server {

void MemoryCloudStore::CreateAccount(const CloudAccount& account) {
    std::lock_guard lock(m_Mutex);
    if (m_Accounts.count(account.PlayerId) != 0 || m_PlayerByRecovery.count(account.RecoveryHash) != 0) {
        throw CloudStoreError("account already exists");
    }
    m_Accounts[account.PlayerId] = account;
    m_PlayerByRecovery[account.RecoveryHash] = account.PlayerId;
}

CloudAccount MemoryCloudStore::AccountForIdentity(const std::string& identityHash, const CloudAccount& candidate) {
    std::lock_guard lock(m_Mutex);
    auto found = m_PlayerByIdentity.find(identityHash);
    if (found != m_PlayerByIdentity.end()) {
        return m_Accounts.at(found->second);
    }
    if (m_Accounts.count(candidate.PlayerId) != 0 || m_PlayerByRecovery.count(candidate.RecoveryHash) != 0) {
        throw CloudStoreError("account already exists");
    }
    m_Accounts[candidate.PlayerId] = candidate;
    m_PlayerByRecovery[candidate.RecoveryHash] = candidate.PlayerId;
    m_PlayerByIdentity[identityHash] = candidate.PlayerId;
    return candidate;
}

bool MemoryCloudStore::ReplaceRecoveryHash(const std::string& playerId, const std::string& recoveryHash) {
    std::lock_guard lock(m_Mutex);
    auto account = m_Accounts.find(playerId);
    if (account == m_Accounts.end()) {
        return false;
    }
    if (m_PlayerByRecovery.count(recoveryHash) != 0) {
        throw CloudStoreError("recovery hash already in use");
    }
    m_PlayerByRecovery.erase(account->second.RecoveryHash);
    account->second.RecoveryHash = recoveryHash;
    m_PlayerByRecovery[recoveryHash] = playerId;
    return true;
}

std::optional<CloudAccount> MemoryCloudStore::BindIdentityToRecovery(const std::string& identityHash,
                                                                     const std::string& recoveryHash) {
    std::lock_guard lock(m_Mutex);
    auto found = m_PlayerByRecovery.find(recoveryHash);
    if (found == m_PlayerByRecovery.end()) {
        return std::nullopt;
    }
    m_PlayerByIdentity[identityHash] = found->second;
    return m_Accounts.at(found->second);
}

void MemoryCloudStore::AddSession(const CloudSession& session, std::int64_t expiredBefore) {
    std::lock_guard lock(m_Mutex);
    for (auto it = m_Sessions.begin(); it != m_Sessions.end();) {
        if (it->second.PlayerId == session.PlayerId && it->second.CreatedAt < expiredBefore) {
            it = m_Sessions.erase(it);
        } else {
            ++it;
        }
    }
    m_Sessions[session.TokenHash] = session;
}

std::optional<CloudSession> MemoryCloudStore::FindSession(const std::string& tokenHash, std::int64_t notBefore) {
    std::lock_guard lock(m_Mutex);
    auto found = m_Sessions.find(tokenHash);
    if (found == m_Sessions.end() || found->second.CreatedAt < notBefore) {
        return std::nullopt;
    }
    return found->second;
}

e_SaveOutcome MemoryCloudStore::SaveEntries(const std::string& playerId,
                                            const std::map<std::string, std::string>& entries, std::size_t maxKeys) {
    std::lock_guard lock(m_Mutex);
    if (m_Accounts.count(playerId) == 0) {
        return e_SaveOutcome::e_NoAccount;
    }
    std::map<std::string, std::string>& saves = m_Saves[playerId];
    std::size_t added = 0;
    for (const auto& entry : entries) {
        added += saves.count(entry.first) == 0 ? 1 : 0;
    }
    if (saves.size() + added > maxKeys) {
        return e_SaveOutcome::e_TooManyKeys;
    }
    for (const auto& [key, value] : entries) {
        saves[key] = value;
    }
    return e_SaveOutcome::e_Saved;
}

std::map<std::string, std::string> MemoryCloudStore::LoadEntries(const std::string& playerId,
                                                                 const std::vector<std::string>& keys) {
    std::lock_guard lock(m_Mutex);
    std::map<std::string, std::string> result;
    auto saves = m_Saves.find(playerId);
    if (saves == m_Saves.end()) {
        return result;
    }
    for (const std::string& key : keys) {
        auto found = saves->second.find(key);
        if (found != saves->second.end()) {
            result[key] = found->second;
        }
    }
    return result;
}

}  // namespace Kav::Server
