#pragma once
// The cloud save service as the synchronisation sees it: sign-in to an account (from the games
// service's identity token, or joining another device's account with its recovery code), the
// signed-in player's id, force-save of key -> JSON text and load of a set of keys. Every call is
// started on the main thread and answers with a Task that the main thread awaits; an
// implementation never blocks the caller. Errors come in the three kinds of the service;
// a service that cannot be reached answers with e_CloudErrorKind::Other.

#include "engine/Task.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Kav::Metagame::Cloud {

enum class e_CloudErrorKind { None, Validation, RateLimited, Other };

struct CloudError {
    e_CloudErrorKind Kind = e_CloudErrorKind::None;
    std::string Message;
    // No answer came (refused connection, time-out): the service could not be reached.
    bool Unreachable = false;
};

// A value or an error; Value is set exactly when Error.Kind is None.
template <class T>
struct CloudResult {
    std::optional<T> Value;
    CloudError Error;

    bool Ok() const { return Error.Kind == e_CloudErrorKind::None && Value.has_value(); }
    static CloudResult Success(T value) { return {std::move(value), {}}; }
    static CloudResult Failure(e_CloudErrorKind kind, std::string message)
    {
        return {std::nullopt, {kind, std::move(message)}};
    }
};

struct SignInAnswer {
    std::string PlayerId;
    std::string SessionToken;
    // Only when the service made the account's code just now or was sent it; else empty (the
    // service keeps only the code's hash, nothing it could tell again).
    std::string RecoveryCode;
};

using CloudEntries = std::map<std::string, std::string>;

// "validation", "rate limited" or "other" (for log lines).
const char* ErrorKindName(e_CloudErrorKind kind);

class ICloudSaveService {
public:
    virtual ~ICloudSaveService() = default;

    // The service layer's initialisation.
    virtual Eng::Task<CloudResult<bool>> InitializeAsync() = 0;
    // The account mapped to the identity token (created on first use).
    virtual Eng::Task<CloudResult<SignInAnswer>> SignInWithIdentityAsync(const std::string& identityToken) = 0;
    // Maps the identity token to the account that owns the recovery code.
    virtual Eng::Task<CloudResult<SignInAnswer>> RecoverAsync(const std::string& identityToken,
                                                             const std::string& recoveryCode) = 0;
    // A fresh recovery code for the signed-in account; the account's previous code stops working.
    virtual Eng::Task<CloudResult<std::string>> NewRecoveryCodeAsync() = 0;
    // The signed-in player's id; empty while signed out.
    virtual std::string PlayerId() const = 0;
    // Forgets the stored sign-in (the session token), so that the next sign-in starts afresh.
    virtual void ClearSessionToken() = 0;
    // Replaces every entry; the count saved.
    virtual Eng::Task<CloudResult<int>> ForceSaveAsync(const CloudEntries& entries) = 0;
    // The stored entries of the keys; keys without a stored value are absent.
    virtual Eng::Task<CloudResult<CloudEntries>> LoadAsync(const std::vector<std::string>& keys) = 0;
};

// The platform's games service: authenticates the local user and hands out an identity token.
class IGamesService {
public:
    virtual ~IGamesService() = default;
    // Completes with whether the local user is authenticated.
    virtual Eng::Task<bool> AuthenticateAsync() = 0;
    // The local user's identity token; empty before authentication.
    virtual std::string IdentityToken() const = 0;
};

} // namespace Kav::Metagame::Cloud
