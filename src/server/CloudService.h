#pragma once
// The cloud server's request handling: one call takes a request (method, path, headers, body and
// the client's address) and gives back a status and a JSON body, with no socket in between, so
// the HTTP front end, the tests and the fuzz target all drive the same code. It owns the rate
// limiters and borrows the store; any number of worker threads may call Handle at once.
//
// Every refusal is an error body {"error": {"kind", "message"}} whose kind is "validation" (400,
// or 413 for an oversize body), "rate_limited" (429) or "other" (401, 404, 405, 500). Messages
// never quote a token, an identity or a recovery code. A recovery code is answered in clear only
// when it is made (a new account, a fresh code) and to the recover sign-in that sent it.

#include "server/CloudStore.h"
#include "server/RateLimiter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Kav::Server {

struct CloudLimits {
    std::size_t MaxValueBytes = 256 * 1024;
    std::size_t MaxRequestBytes = 2 * 1024 * 1024;
    std::size_t MaxEntriesPerSave = 16;
    std::size_t MaxKeysPerLoad = 16;
    std::size_t MaxKeysPerAccount = 64;
    double AccountRatePerMinute = 600.0;
    double AccountBurst = 120.0;
    double SignInRatePerMinute = 60.0;
    double SignInBurst = 20.0;
    std::int64_t SessionLifetimeSeconds = 30LL * 24 * 60 * 60;
};

struct CloudRequest {
    std::string Method;
    std::string Path;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    std::string RemoteAddress;
};

struct CloudResponse {
    int Status = 200;
    std::string Body;
};

// Time as the service sees it: wall-clock seconds for session ages, monotonic seconds for the
// rate limits. Tests give a clock they move by hand.
class CloudClock {
public:
    virtual ~CloudClock() = default;
    virtual std::int64_t WallSeconds() = 0;
    virtual double MonotonicSeconds() = 0;
};

class SystemCloudClock final : public CloudClock {
public:
    std::int64_t WallSeconds() override;
    double MonotonicSeconds() override;
};

class CloudService {
public:
    using LogLine = std::function<void(const std::string&)>;

    // store and clock must outlive the service. log receives one line per failure of the store
    // (never a secret); none drops them.
    CloudService(CloudStore& store, CloudLimits limits, CloudClock& clock, LogLine log = nullptr);

    CloudResponse Handle(const CloudRequest& request);

    const CloudLimits& Limits() const { return m_Limits; }

private:
    CloudResponse SignInAnonymous(const CloudRequest& request);
    CloudResponse SignInIdentity(const CloudRequest& request);
    CloudResponse SignInRecover(const CloudRequest& request);
    CloudResponse Player(const std::string& playerId);
    CloudResponse Save(const std::string& playerId, const CloudRequest& request);
    CloudResponse Load(const std::string& playerId, const CloudRequest& request);
    CloudResponse FreshRecoveryCode(const std::string& playerId, const CloudRequest& request);

    // A new session's answer, with recoveryCode in clear (empty when there is none to tell).
    CloudResponse StartSession(const CloudAccount& account, const std::string& recoveryCode);
    // A new account with a new recovery code, which is handed back in recoveryCode.
    CloudAccount NewAccount(std::string& recoveryCode) const;

    CloudStore& m_Store;
    CloudLimits m_Limits;
    CloudClock& m_Clock;
    LogLine m_Log;
    RateLimiter m_AccountLimiter;
    RateLimiter m_SignInLimiter;
};

// The error body for kind and message, as the service writes it (the HTTP front end uses it for
// the refusals it makes itself).
std::string CloudErrorBody(const std::string& kind, const std::string& message);

}  // namespace Kav::Server
