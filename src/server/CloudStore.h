#pragma once
// Where the cloud server keeps accounts, device identities, sessions and saves. CloudService owns
// one store and calls it from every HTTP worker thread at once, so each implementation is
// thread-safe. Each operation is one transaction: it happens whole or not at all, and a write has
// reached durable storage before the operation returns. Failures of the storage itself throw
// CloudStoreError (the service answers 500 and logs it).
//
// The store sees only hashes of session tokens, identity tokens and recovery codes: a copy of it
// gives nobody a way into an account. Stores opened on a database of an older schema, which kept
// the recovery codes in clear, remove those codes before they serve any request.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kav::Server {

class CloudStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CloudAccount {
    std::string PlayerId;
    std::string RecoveryHash;  // HashSecret of the normalised code
};

struct CloudSession {
    std::string PlayerId;
    std::string TokenHash;
    std::int64_t CreatedAt = 0;  // seconds since the epoch
};

enum class e_SaveOutcome { e_Saved, e_TooManyKeys, e_NoAccount };

class CloudStore {
public:
    virtual ~CloudStore() = default;

    // Adds a new account (an anonymous sign-in).
    virtual void CreateAccount(const CloudAccount& account) = 0;

    // The account mapped to identityHash; when there is none, candidate is created and mapped to
    // it. Of two callers racing with the same new identity, both get the same account. The answer
    // has the candidate's player id exactly when the candidate was created.
    virtual CloudAccount AccountForIdentity(const std::string& identityHash, const CloudAccount& candidate) = 0;

    // Gives the account a new recovery hash; the old code stops working. False when there is no
    // such account.
    virtual bool ReplaceRecoveryHash(const std::string& playerId, const std::string& recoveryHash) = 0;

    // Maps identityHash to the account whose recovery hash is recoveryHash, replacing any previous
    // mapping of that identity. None when no account has that recovery code.
    virtual std::optional<CloudAccount> BindIdentityToRecovery(const std::string& identityHash,
                                                               const std::string& recoveryHash) = 0;

    // Records a session, and forgets that account's sessions created before expiredBefore.
    virtual void AddSession(const CloudSession& session, std::int64_t expiredBefore) = 0;

    // The session with this token hash, if it was created at or after notBefore.
    virtual std::optional<CloudSession> FindSession(const std::string& tokenHash, std::int64_t notBefore) = 0;

    // Replaces every entry of the player's saves named in entries, all or nothing. Refused
    // (nothing written) when the player would then hold more than maxKeys keys.
    virtual e_SaveOutcome SaveEntries(const std::string& playerId, const std::map<std::string, std::string>& entries,
                                      std::size_t maxKeys) = 0;

    // The stored entries of the player among keys; keys without a value are absent.
    virtual std::map<std::string, std::string> LoadEntries(const std::string& playerId,
                                                           const std::vector<std::string>& keys) = 0;
};

// The store named by a --db argument: "sqlite:FILE" or a libpq URI ("postgresql://..." or
// "postgres://..."). Throws CloudStoreError with one line when it cannot be opened.
std::unique_ptr<CloudStore> OpenCloudStore(const std::string& location, std::size_t connections);

}  // namespace Kav::Server
