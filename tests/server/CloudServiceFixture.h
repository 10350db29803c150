/*
 * Runs the cloud service inside the test process: each helper builds a request and hands it
 * straight to the service's Handle, with no network between. The sign-in helpers return the
 * session token that Save, Load and FreshCode then take, so a test signs in first. Store, clock,
 * log and service are members, so each test starts with empty ones and can inspect or move them
 * directly. Helpers that unpack an answer record a failed expectation on a refusal and return an
 * empty result, while Call, Recover and Save return the raw response for tests that expect a
 * refusal.
 */
#pragma once
// A cloud service over an in-memory store with a clock the test moves by hand, and short ways to
// sign in and to call the API as the game's client would.

#include "server/CloudService.h"
#include "server/MemoryCloudStore.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KavTest {

// Time stands still unless a test calls Advance or sets the fields, so expiry and rate limits can
// be tested without waiting.
class ManualCloudClock final : public Kav::Server::CloudClock {
public:
    std::int64_t WallSeconds() override { return Wall; }
    double MonotonicSeconds() override { return Monotonic; }
    // Moves both clocks together, but the wall clock takes only whole seconds: Advance(1.5) adds 1
    // to Wall and 1.5 to Monotonic.
    void Advance(double seconds) {
        Wall += static_cast<std::int64_t>(seconds);
        Monotonic += seconds;
    }

    std::int64_t Wall = 1'800'000'000;
    double Monotonic = 1000.0;
};

struct SignedIn {
    std::string PlayerId;
    std::string Token;
    std::string RecoveryCode;  // empty when the server had none to tell
};

class CloudServiceFixture : public ::testing::Test {
protected:
    // A derived fixture can pass tighter limits to reach them with few calls. The service's log
    // lines are collected in m_Log, where a test can read them.
    explicit CloudServiceFixture(Kav::Server::CloudLimits limits = Kav::Server::CloudLimits())
        : m_Service(std::make_unique<Kav::Server::CloudService>(m_Store, limits, m_Clock,
                                                                [this](const std::string& line) { m_Log.push_back(line); })) {}

    Kav::Server::CloudResponse Call(const std::string& method, const std::string& path, const std::string& body,
                                    const std::string& token = "", const std::string& address = "127.0.0.1") {
        Kav::Server::CloudRequest request;
        request.Method = method;
        request.Path = path;
        request.Body = body;
        request.RemoteAddress = address;
        // An empty token sends no Authorization header at all, which is how a call without a
        // session is made.
        if (!token.empty()) {
            request.Headers.emplace_back("Authorization", "Bearer " + token);
        }
        return m_Service->Handle(request);
    }

    // Throws when the body is not JSON, so use it for answers whose shape is already certain.
    static nlohmann::json Parse(const Kav::Server::CloudResponse& response) {
        return nlohmann::json::parse(response.Body);
    }

    static std::string ErrorKind(const Kav::Server::CloudResponse& response) {
        // With exceptions switched off, a body that is not JSON parses to a discarded value, which
        // is not an object. The caller then gets a readable text to compare instead of an
        // exception.
        const nlohmann::json body = nlohmann::json::parse(response.Body, nullptr, false);
        if (!body.is_object() || !body.contains("error")) {
            return "(no error body: " + response.Body + ")";
        }
        return body["error"]["kind"].get<std::string>();
    }

    SignedIn Take(const Kav::Server::CloudResponse& response) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. The check below therefore has to leave early by itself.
        EXPECT_EQ(response.Status, 200) << response.Body;
        const nlohmann::json body = nlohmann::json::parse(response.Body, nullptr, false);
        if (response.Status != 200 || !body.is_object()) {
            return {};
        }
        // All three fields must be present as strings. An account that gets no new code must
        // answer with an empty string, since a null would throw in the conversion.
        return SignedIn{body["playerId"], body["sessionToken"], body["recoveryCode"]};
    }

    SignedIn Anonymous() { return Take(Call("POST", "/v1/sign-in/anonymous", "{}")); }

    SignedIn Identity(const std::string& identity) {
        return Take(Call("POST", "/v1/sign-in/identity", nlohmann::json{{"identityToken", identity}}.dump()));
    }

    // Returns the raw response, so a test can check a refused code by its status and ErrorKind, or
    // pass an accepted one to Take.
    Kav::Server::CloudResponse Recover(const std::string& identity, const std::string& code) {
        return Call("POST", "/v1/sign-in/recover",
                    nlohmann::json{{"identityToken", identity}, {"recoveryCode", code}}.dump());
    }

    // A fresh recovery code for the session's account; empty when refused.
    std::string FreshCode(const std::string& token) {
        const Kav::Server::CloudResponse response = Call("POST", "/v1/recovery-code", "{}", token);
        EXPECT_EQ(response.Status, 200) << response.Body;
        const nlohmann::json body = nlohmann::json::parse(response.Body, nullptr, false);
        // The fallback of value() covers a successful answer that lacks the field, so this too
        // ends as an empty code and not as an exception.
        return response.Status == 200 && body.is_object() ? body.value("recoveryCode", std::string()) : std::string();
    }

    // Entries go under the "entries" key as given, so a test can also send malformed ones.
    Kav::Server::CloudResponse Save(const std::string& token, const nlohmann::json& entries) {
        return Call("PUT", "/v1/saves", nlohmann::json{{"entries", entries}}.dump(), token);
    }

    // The entries a load of keys answered (an empty object on a refusal, which the test sees
    // through the failed expectation).
    nlohmann::json Load(const std::string& token, const std::vector<std::string>& keys) {
        const Kav::Server::CloudResponse response =
            Call("POST", "/v1/saves/load", nlohmann::json{{"keys", keys}}.dump(), token);
        EXPECT_EQ(response.Status, 200) << response.Body;
        return response.Status == 200 ? Parse(response)["entries"] : nlohmann::json::object();
    }

    // The order of these members matters: the store, clock and log are built before the service
    // that is handed them, and destroyed after it. Moving m_Service up would pass it objects that
    // do not exist yet.
    Kav::Server::MemoryCloudStore m_Store;
    ManualCloudClock m_Clock;
    std::vector<std::string> m_Log;
    std::unique_ptr<Kav::Server::CloudService> m_Service;
};

}  // namespace KavTest
