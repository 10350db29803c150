#pragma once
// The cloud save service over HTTP (the kav-cloud JSON API): every call is sent by a worker thread,
// in order, and answers with a Task; the answer is read on the worker and handed to the
// main thread through the kit's execution queue, so a frame never waits for the network. Each
// request has connect and read time-outs; no answer is an error of the third kind marked
// unreachable. The session token lives only in memory and is never logged. Created by the host
// when the player points the game at a server; destroyed after the engine (it joins its workers).

#include "cloud/CloudSaveService.h"

#include <memory>
#include <string>

namespace Kav::Metagame::Cloud {

class HttpCloudService final : public ICloudSaveService {
public:
    struct Options {
        // "http://host:port" (a path after it is not used).
        std::string BaseUrl;
        double ConnectTimeoutSeconds = 3.0;
        double ReadTimeoutSeconds = 10.0;
        // One worker keeps the requests in the order they were made: two saves of one section
        // never overtake each other on their way to the server.
        int Workers = 1;
    };

    // False when the address is not an http:// or https:// address with a host.
    static bool IsValidBaseUrl(const std::string& url);

    explicit HttpCloudService(Options options);
    ~HttpCloudService() override;
    HttpCloudService(const HttpCloudService&) = delete;
    HttpCloudService& operator=(const HttpCloudService&) = delete;

    Eng::Task<CloudResult<bool>> InitializeAsync() override;
    Eng::Task<CloudResult<SignInAnswer>> SignInWithIdentityAsync(const std::string& identityToken) override;
    Eng::Task<CloudResult<SignInAnswer>> RecoverAsync(const std::string& identityToken,
                                                     const std::string& recoveryCode) override;
    Eng::Task<CloudResult<std::string>> NewRecoveryCodeAsync() override;
    std::string PlayerId() const override;
    void ClearSessionToken() override;
    Eng::Task<CloudResult<int>> ForceSaveAsync(const CloudEntries& entries) override;
    Eng::Task<CloudResult<CloudEntries>> LoadAsync(const std::vector<std::string>& keys) override;

    struct Shared;

private:
    std::shared_ptr<Shared> m_Shared;
};

} // namespace Kav::Metagame::Cloud
