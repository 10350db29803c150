/*
 * Puts each request on a queue that worker threads empty. A request method creates a task,
 * captures it in a job with copies of its arguments and returns it at once. The worker sends the
 * job with Send, has CloudAnswerReader turn status and body into a result and passes that to
 * Complete. SignIn stores the session token and player id under the mutex, and authorised requests
 * read the token there, so a sign-in must be answered before a save or load can carry one. Jobs
 * hold a raw pointer to Shared, which stays valid because the destructor joins the workers first.
 */
#include "cloud/HttpCloudService.h"

#include "cloud/CloudAnswerReader.h"
#include "kit/InvalidOperationError.h"
#include "kit/queue/ExecutionHelper.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

namespace Kav::Metagame::Cloud {

namespace {

// When the server answered, Status and Body are set, even for an error status such as 404.
// Otherwise Status stays 0 and Failure holds the library's error text, so callers test Status == 0
// before they parse anything.
struct HttpAnswer {
    int Status = 0; // 0: no answer
    std::string Body;
    std::string Failure;
};

// Runs on a worker. The task is a copy of the one returned to the caller, and both stand for the
// same pending answer.
template <class T>
void Complete(Eng::Task<T> task, T value)
{
    // The main thread takes the answer from the kit's queue; without a running queue (a host or a
    // test without the kit) the task itself hands the waiting sequence over to the main thread.
    try {
        if (KestrovaHelper::ExecutionHelper::Instance()) {
            KestrovaHelper::ExecutionHelper::EnqueueExecution(
                [task, value]() mutable { task.SetResult(std::move(value)); });
            return;
        }
    } catch (const Kestrova::InvalidOperationError&) {
    }
    // Reached without a helper instance or after the queue threw. The value is still whole, since
    // the lambda captured a copy and did not move it.
    task.SetResult(std::move(value));
}

// The flag set here lets ServicesManager::LogServiceError report a run of failures once instead of
// at each request.
template <class T>
CloudResult<T> Unreachable(const HttpAnswer& answer)
{
    CloudResult<T> result = CloudResult<T>::Failure(e_CloudErrorKind::Other, "no answer: " + answer.Failure);
    result.Error.Unreachable = true;
    return result;
}

} // namespace

// Mutex guards Jobs, Stopping, SessionToken and PlayerId. Settings is filled before the workers
// start and only read afterwards, so Send uses it without the lock.
struct HttpCloudService::Shared {
    Options Settings;
    mutable std::mutex Mutex;
    std::condition_variable Wake;
    std::deque<std::function<void()>> Jobs;
    bool Stopping = false;
    std::vector<std::thread> Workers;
    std::string SessionToken;
    std::string PlayerId;

    // Makes one blocking request. Call it without holding Mutex: the authorised branch locks it,
    // and std::mutex cannot be locked twice by one thread.
    HttpAnswer Send(const std::string& method, const std::string& path, const std::string& body, bool authorised)
    {
        // A client per request means that several workers share no connection state.
        httplib::Client client(Settings.BaseUrl);
        const auto seconds = [](double value) {
            // Microseconds keep fractions of a second: 0.25 becomes 250000.
            return std::chrono::microseconds(static_cast<int64_t>(value * 1e6));
        };
        client.set_connection_timeout(seconds(Settings.ConnectTimeoutSeconds));
        client.set_read_timeout(seconds(Settings.ReadTimeoutSeconds));
        client.set_write_timeout(seconds(Settings.ReadTimeoutSeconds));
        client.set_keep_alive(false);
        httplib::Headers headers;
        if (authorised) {
            // The lock covers only the copy of the token, not the network call, so PlayerId() on
            // the main thread does not wait for a slow server.
            std::lock_guard lock(Mutex);
            headers.emplace("Authorization", "Bearer " + SessionToken);
        }
        httplib::Result result = method == "GET" ? client.Get(path.c_str(), headers)
                                 : method == "PUT"
                                     ? client.Put(path.c_str(), headers, body, "application/json")
                                     : client.Post(path.c_str(), headers, body, "application/json");
        HttpAnswer answer;
        if (!result) {
            answer.Failure = httplib::to_string(result.error());
            return answer;
        }
        answer.Status = result->status;
        answer.Body = result->body;
        return answer;
    }

    void Run()
    {
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock lock(Mutex);
                // The condition is tested before sleeping and after each wake-up, so neither a job
                // posted earlier nor a spurious wake-up causes trouble.
                Wake.wait(lock, [this] { return Stopping || !Jobs.empty(); });
                // An empty queue at this point means Stopping is set. Jobs still queued would run
                // first, which is why the destructor clears them.
                if (Jobs.empty())
                    return;
                job = std::move(Jobs.front());
                Jobs.pop_front();
            }
            // Runs with the mutex released, because the job locks it again in Send or SignIn.
            job();
        }
    }

    void Post(std::function<void()> job)
    {
        {
            std::lock_guard lock(Mutex);
            Jobs.push_back(std::move(job));
        }
        Wake.notify_one();
    }

    CloudResult<SignInAnswer> SignIn(const std::string& path, const nlohmann::json& body)
    {
        const HttpAnswer answer = Send("POST", path, body.dump(), false);
        if (answer.Status == 0)
            return Unreachable<SignInAnswer>(answer);
        CloudResult<SignInAnswer> result = CloudAnswerReader::ReadSignIn(answer.Status, answer.Body);
        // A failed attempt leaves the earlier token and id in place. On success both are stored
        // before Complete runs, so PlayerId() is already right when the waiting sequence resumes.
        if (result.Ok()) {
            std::lock_guard lock(Mutex);
            SessionToken = result.Value->SessionToken;
            PlayerId = result.Value->PlayerId;
        }
        return result;
    }
};

bool HttpCloudService::IsValidBaseUrl(const std::string& url)
{
    // Static, so the pattern is compiled once. The whole text must match: a name or a bracketed
    // IPv6 host, an optional port of one to five digits and one optional slash; a path or query is
    // refused.
    static const std::regex pattern(R"(^https?://([A-Za-z0-9.\-]+|\[[0-9A-Fa-f:]+\])(:[0-9]{1,5})?/?$)");
    return std::regex_match(url, pattern);
}

HttpCloudService::HttpCloudService(Options options) : m_Shared(std::make_shared<Shared>())
{
    // Request paths bring their own leading slash.
    if (!options.BaseUrl.empty() && options.BaseUrl.back() == '/')
        options.BaseUrl.pop_back();
    m_Shared->Settings = std::move(options);
    // With zero or fewer workers the queued jobs would never run and their tasks would stay
    // pending.
    const int workers = std::max(1, m_Shared->Settings.Workers);
    for (int i = 0; i < workers; ++i)
        m_Shared->Workers.emplace_back([shared = m_Shared.get()] { shared->Run(); });
}

// Blocks until the request each worker is sending has ended, so it can last as long as the
// time-outs allow.
HttpCloudService::~HttpCloudService()
{
    {
        std::lock_guard lock(m_Shared->Mutex);
        m_Shared->Stopping = true;
        // Requests not yet sent are dropped; their tasks stay pending like those of a dead engine.
        m_Shared->Jobs.clear();
    }
    m_Shared->Wake.notify_all();
    for (std::thread& worker : m_Shared->Workers)
        worker.join();
}

Eng::Task<CloudResult<bool>> HttpCloudService::InitializeAsync()
{
    // The HTTP layer needs no set-up: the first request opens the connection.
    return Eng::Task<CloudResult<bool>>::FromResult(CloudResult<bool>::Success(true));
}

Eng::Task<CloudResult<SignInAnswer>> HttpCloudService::SignInWithIdentityAsync(const std::string& identityToken)
{
    Eng::Task<CloudResult<SignInAnswer>> task;
    // The strings are captured by value, as the caller's references may be gone when the worker
    // gets to the job.
    m_Shared->Post([shared = m_Shared.get(), task, identityToken] {
        Complete(task, shared->SignIn("/v1/sign-in/identity", {{"identityToken", identityToken}}));
    });
    return task;
}

Eng::Task<CloudResult<SignInAnswer>> HttpCloudService::RecoverAsync(const std::string& identityToken,
                                                                    const std::string& recoveryCode)
{
    Eng::Task<CloudResult<SignInAnswer>> task;
    m_Shared->Post([shared = m_Shared.get(), task, identityToken, recoveryCode] {
        Complete(task, shared->SignIn("/v1/sign-in/recover",
                                      {{"identityToken", identityToken}, {"recoveryCode", recoveryCode}}));
    });
    return task;
}

Eng::Task<CloudResult<std::string>> HttpCloudService::NewRecoveryCodeAsync()
{
    Eng::Task<CloudResult<std::string>> task;
    m_Shared->Post([shared = m_Shared.get(), task] {
        // The token is read when the job runs, not when it is posted, so a sign-in that finished
        // in between counts.
        const HttpAnswer answer = shared->Send("POST", "/v1/recovery-code", "{}", true);
        Complete(task, answer.Status == 0 ? Unreachable<std::string>(answer)
                                          : CloudAnswerReader::ReadRecoveryCode(answer.Status, answer.Body));
    });
    return task;
}

std::string HttpCloudService::PlayerId() const
{
    // Returns a copy made under the lock, because a worker may be writing the id.
    std::lock_guard lock(m_Shared->Mutex);
    return m_Shared->PlayerId;
}

// A sign-in that is still under way can set both again after this call.
void HttpCloudService::ClearSessionToken()
{
    std::lock_guard lock(m_Shared->Mutex);
    m_Shared->SessionToken.clear();
    m_Shared->PlayerId.clear();
}

Eng::Task<CloudResult<int>> HttpCloudService::ForceSaveAsync(const CloudEntries& entries)
{
    Eng::Task<CloudResult<int>> task;
    nlohmann::json body;
    // Set up front so that empty entries are sent as an empty object and not as null.
    body["entries"] = nlohmann::json::object();
    for (const auto& [key, value] : entries)
        body["entries"][key] = value;
    // The text is built on the calling thread, so the worker never touches the caller's entries.
    // Invalid UTF-8 is replaced, where the default handler would throw.
    m_Shared->Post([shared = m_Shared.get(), task,
                    text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)] {
        const HttpAnswer answer = shared->Send("PUT", "/v1/saves", text, true);
        Complete(task, answer.Status == 0 ? Unreachable<int>(answer)
                                          : CloudAnswerReader::ReadSave(answer.Status, answer.Body));
    });
    return task;
}

Eng::Task<CloudResult<CloudEntries>> HttpCloudService::LoadAsync(const std::vector<std::string>& keys)
{
    Eng::Task<CloudResult<CloudEntries>> task;
    const nlohmann::json body = {{"keys", keys}};
    m_Shared->Post([shared = m_Shared.get(), task, keys, text = body.dump()] {
        const HttpAnswer answer = shared->Send("POST", "/v1/saves/load", text, true);
        Complete(task, answer.Status == 0 ? Unreachable<CloudEntries>(answer)
                                          : CloudAnswerReader::ReadLoad(answer.Status, answer.Body, keys));
    });
    return task;
}

} // namespace Kav::Metagame::Cloud
