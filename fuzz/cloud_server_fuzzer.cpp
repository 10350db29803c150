// Feeds arbitrary requests to the cloud server's request handler. An input is a request as text:
// "METHOD PATH" on the first line, header lines up to an empty line, then the body; "$TOKEN" in a
// header stands for a live session token so that the signed-in paths are reached. Whatever comes
// in, the answer must be a JSON body of the API's shape, never an internal error, never quote the
// token, tell a recovery code only where one is made or was sent, and a save that was accepted must
// load back as it was sent.

#include "server/CloudService.h"
#include "server/MemoryCloudStore.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using Json = nlohmann::json;

class FixedClock final : public Kav::Server::CloudClock {
public:
    std::int64_t WallSeconds() override { return 1'800'000'000; }
    double MonotonicSeconds() override { return m_Now += 0.01; }

private:
    double m_Now = 0.0;
};

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::string Replace(std::string text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    Kav::Server::MemoryCloudStore store;
    FixedClock clock;
    Kav::Server::CloudLimits limits;
    limits.MaxValueBytes = 512;
    limits.MaxRequestBytes = 4096;
    limits.MaxKeysPerAccount = 8;
    Kav::Server::CloudService service(store, limits, clock);

    const Kav::Server::CloudResponse signedIn = service.Handle({"POST", "/v1/sign-in/anonymous", {}, "{}", "fuzz"});
    Check(signedIn.Status == 200);
    const std::string token = Json::parse(signedIn.Body)["sessionToken"];
    const std::string code = Json::parse(signedIn.Body)["recoveryCode"];

    Kav::Server::CloudRequest request;
    request.RemoteAddress = "fuzz";
    std::size_t lineEnd = input.find('\n');
    const std::string first = input.substr(0, lineEnd);
    const std::size_t space = first.find(' ');
    request.Method = first.substr(0, space);
    request.Path = space == std::string::npos ? "" : first.substr(space + 1);
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 1;
        lineEnd = input.find('\n', start);
        const std::string line = input.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        if (line.empty()) {
            request.Body = lineEnd == std::string::npos ? "" : input.substr(lineEnd + 1);
            break;
        }
        const std::size_t colon = line.find(':');
        std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        request.Headers.emplace_back(line.substr(0, colon), Replace(value, "$TOKEN", token));
    }

    const Kav::Server::CloudResponse response = service.Handle(request);
    Check(response.Status != 500);
    const Json body = Json::parse(response.Body, nullptr, false);
    Check(body.is_object());
    Check(response.Body.find(token) == std::string::npos);
    const std::string path = request.Path.substr(0, request.Path.find('?'));
    if (path != "/v1/sign-in/recover") {
        Check(response.Body.find(code) == std::string::npos);
    }
    if (response.Status == 200 && body.contains("recoveryCode")) {
        Check(path == "/v1/sign-in/anonymous" || path == "/v1/sign-in/identity" || path == "/v1/sign-in/recover" ||
              path == "/v1/recovery-code");
        Check(body["recoveryCode"].is_string());
        // A recover sign-in gives back the code it was sent.
        Check(path != "/v1/sign-in/recover" || !body["recoveryCode"].get<std::string>().empty());
    }
    if (response.Status == 200 && path == "/v1/recovery-code") {
        // The fresh code is the account's only one now.
        const std::string fresh = body.at("recoveryCode");
        const Json identity = {{"identityToken", "fuzz-device-identity"}};
        Json recover = identity;
        recover["recoveryCode"] = code;
        Check(service.Handle({"POST", "/v1/sign-in/recover", {}, recover.dump(), "check"}).Status == 400);
        recover["recoveryCode"] = fresh;
        Check(service.Handle({"POST", "/v1/sign-in/recover", {}, recover.dump(), "check"}).Status == 200);
    }
    if (response.Status != 200) {
        const std::string kind = body.at("error").at("kind");
        Check(kind == "validation" || kind == "rate_limited" || kind == "other");
        Check(body["error"].at("message").is_string());
        return 0;
    }
    if (request.Method == "PUT" && body.contains("saved")) {
        // Read back what was accepted: exactly the values sent.
        const Json sent = Json::parse(request.Body)["entries"];
        Json keys = Json::array();
        for (const auto& entry : sent.items()) {
            keys.push_back(entry.key());
        }
        const Kav::Server::CloudResponse loaded = service.Handle(
            {"POST", "/v1/saves/load", {{"Authorization", "Bearer " + token}}, Json{{"keys", keys}}.dump(), "fuzz"});
        Check(loaded.Status == 200);
        Check(Json::parse(loaded.Body)["entries"] == sent);
    }
    return 0;
}
