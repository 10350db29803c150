// The HTTP client's side: reading the server's answers into results and the three error kinds,
// the device identity and the account's recovery code kept in the data directory, and real
// requests against a small loopback server standing in for kav-cloud (answers arrive as completed
// tasks; a closed port is an unreachable service).

#include "cloud/CloudAnswerReader.h"
#include "cloud/DeviceIdentity.h"
#include "cloud/HttpCloudService.h"
#include "cloud/RecoveryCodeFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace Kav::Metagame::Cloud;

// One server answer as the reader gets it, with the kind it must turn into. An empty Body stands
// for an answer that carried no text.
struct ErrorCase {
    int Status;
    const char* Body;
    e_CloudErrorKind Kind;
};

TEST(CloudAnswerReaderTest, ErrorsMapOntoTheThreeKindsByBodyThenByStatus)
{
    // The rows cover both steps of the choice. A body that names a known kind decides by itself.
    // Otherwise the status does: 413 with no body becomes Validation and 429 with text that is not
    // JSON becomes RateLimited. A kind the reader does not know ("exploded") and valid JSON of the
    // wrong shape (the array) end as Other under 500 and 404.
    const ErrorCase cases[] = {
        {400, R"({"error":{"kind":"validation","message":"bad key"}})", e_CloudErrorKind::Validation},
        {413, "", e_CloudErrorKind::Validation},
        {429, R"({"error":{"kind":"rate_limited","message":"slow down"}})", e_CloudErrorKind::RateLimited},
        {429, "not json", e_CloudErrorKind::RateLimited},
        {401, R"({"error":{"kind":"other","message":"bad token"}})", e_CloudErrorKind::Other},
        {500, R"({"error":{"kind":"exploded"}})", e_CloudErrorKind::Other},
        {404, R"([1,2])", e_CloudErrorKind::Other},
        // The body's kind wins over the status.
        {400, R"({"error":{"kind":"rate_limited"}})", e_CloudErrorKind::RateLimited},
    };
    for (const ErrorCase& c : cases) {
        const CloudError error = CloudAnswerReader::ReadError(c.Status, c.Body);
        EXPECT_EQ(error.Kind, c.Kind) << c.Status << " " << c.Body;
        // A status, even 500, proves that the server was reached. Other is also the kind of a
        // failed connection, so this flag is what tells the two apart.
        EXPECT_FALSE(error.Unreachable);
    }
}

TEST(CloudAnswerReaderTest, ASignInAnswerNeedsItsIdsAndAWellFormedOrEmptyCode)
{
    // The well-formed code used here is four groups of four characters, joined by dashes.
    const auto made = CloudAnswerReader::ReadSignIn(
        200, R"({"playerId":"p","sessionToken":"t","recoveryCode":"7KQ2-M9XD-E4TR-0BWZ"})");
    ASSERT_TRUE(made.Ok()) << made.Error.Message;
    EXPECT_EQ(made.Value->PlayerId, "p");
    EXPECT_EQ(made.Value->SessionToken, "t");
    EXPECT_EQ(made.Value->RecoveryCode, "7KQ2-M9XD-E4TR-0BWZ");
    // An account the server did not make just now: no code to tell.
    const auto existing = CloudAnswerReader::ReadSignIn(200, R"({"playerId":"p","sessionToken":"t","recoveryCode":""})");
    ASSERT_TRUE(existing.Ok()) << existing.Error.Message;
    EXPECT_EQ(existing.Value->RecoveryCode, "");

    // These bodies break the shape in different ways: ids that are missing, empty or not texts,
    // and codes that are missing, blank, null, a number, too short, in lower case, without dashes
    // or with one dash too many. The last one has the letter O where the accepted code has a zero.
    // A missing code is not the same as an empty one: only the empty text means that there is no
    // code to tell.
    for (const char* body : {
             R"({"playerId":1,"sessionToken":"t","recoveryCode":"7KQ2-M9XD-E4TR-0BWZ"})",
             R"({"playerId":"p","recoveryCode":""})",
             "[]",
             "",
             R"({"playerId":"","sessionToken":"t","recoveryCode":""})",
             R"({"playerId":"p","sessionToken":"","recoveryCode":""})",
             R"({"playerId":"p","sessionToken":"t"})",
             R"({"playerId":"p","sessionToken":"t","recoveryCode":" "})",
             R"({"playerId":"p","sessionToken":"t","recoveryCode":null})",
             R"({"playerId":"p","sessionToken":"t","recoveryCode":12})",
             R"({"playerId":"p","sessionToken":"t","recoveryCode":"R"})",
             R"({"playerId":"p","sessionToken":"t","recoveryCode":"7kq2-m9xd-e4tr-0bwz"})",
             R"({"playerId":"p","sessionToken":"t","recoveryCode":"7KQ2M9XDE4TR0BWZ"})",
             R"({"playerId":"p","sessionToken":"t","recoveryCode":"7KQ2-M9XD-E4TR-0BWZ-"})",
             R"({"playerId":"p","sessionToken":"t","recoveryCode":"7KQ2-M9XD-E4TR-OBWZ"})",
         }) {
        // The status is 200 throughout, so the refusal comes from the body alone, and an answer
        // that cannot be read counts as Other.
        const auto bad = CloudAnswerReader::ReadSignIn(200, body);
        EXPECT_FALSE(bad.Ok()) << body;
        EXPECT_EQ(bad.Error.Kind, e_CloudErrorKind::Other) << body;
    }
}

TEST(CloudAnswerReaderTest, AFreshCodeAnswerNeedsAWellFormedCode)
{
    // A failed read turns into an empty text here and shows up as a plain mismatch, without
    // touching a value that is not there.
    EXPECT_EQ(CloudAnswerReader::ReadRecoveryCode(200, R"({"recoveryCode":"0123-4567-89AB-CDEF"})").Value.value_or(""),
              "0123-4567-89AB-CDEF");
    for (const char* body : {"", "{}", "[]", R"({"recoveryCode":""})", R"({"recoveryCode":["0123-4567-89AB-CDEF"]})",
                             R"({"recoveryCode":"0123-4567-89AB-CDEI"})", R"({"code":"0123-4567-89AB-CDEF"})"}) {
        const auto bad = CloudAnswerReader::ReadRecoveryCode(200, body);
        EXPECT_FALSE(bad.Ok()) << body;
        EXPECT_EQ(bad.Error.Kind, e_CloudErrorKind::Other) << body;
    }
    // Refusals follow the same mapping as other errors: the 401 names its kind in the body, while
    // the bare 429 is read from its status.
    EXPECT_EQ(CloudAnswerReader::ReadRecoveryCode(401, R"({"error":{"kind":"other","message":"no"}})").Error.Kind,
              e_CloudErrorKind::Other);
    EXPECT_EQ(CloudAnswerReader::ReadRecoveryCode(429, "").Error.Kind, e_CloudErrorKind::RateLimited);
}

TEST(CloudAnswerReaderTest, ALoadKeepsOnlyTheAskedKeysAndRefusesValuesThatAreNotTexts)
{
    // Two keys are asked for and the answer holds one of them plus a key nobody asked for. The
    // absent "cards" is no error and the extra key is dropped, which leaves one entry.
    const std::vector<std::string> keys = {"gameData", "cards"};
    const auto ok = CloudAnswerReader::ReadLoad(200, R"({"entries":{"gameData":"{}","SaveGameHelperSaveGame":"{}"}})", keys);
    ASSERT_TRUE(ok.Ok());
    EXPECT_EQ(ok.Value->size(), 1u);
    EXPECT_EQ(ok.Value->count("gameData"), 1u);

    // One value that is an object instead of a text fails the whole load; it is not skipped as an
    // unasked key would be.
    EXPECT_FALSE(CloudAnswerReader::ReadLoad(200, R"({"entries":{"gameData":{}}})", keys).Ok());
    EXPECT_FALSE(CloudAnswerReader::ReadLoad(200, R"({"entries":[]})", keys).Ok());
    // One byte above the limit. The filler needs no escaping in JSON, so the parsed value has
    // exactly this length, and it sits under an asked key because an unasked one could be dropped
    // without its size mattering.
    const std::string huge(CloudAnswerReader::MAX_VALUE_BYTES + 1, 'x');
    EXPECT_FALSE(CloudAnswerReader::ReadLoad(200, nlohmann::json{{"entries", {{"cards", huge}}}}.dump(), keys).Ok());
    EXPECT_EQ(CloudAnswerReader::ReadLoad(429, "", keys).Error.Kind, e_CloudErrorKind::RateLimited);
}

TEST(CloudAnswerReaderTest, ASaveAnswerNeedsItsCount)
{
    // The fallback of -1 cannot be mistaken for a count, since a negative count is itself refused.
    EXPECT_EQ(CloudAnswerReader::ReadSave(200, R"({"saved":6})").Value.value_or(-1), 6);
    EXPECT_FALSE(CloudAnswerReader::ReadSave(200, R"({"saved":-1})").Ok());
    EXPECT_FALSE(CloudAnswerReader::ReadSave(200, R"({"saved":"6"})").Ok());
}

TEST(DeviceIdentityTest, TheSecretIsCreatedOnceOwnerOnlyAndReadBackTheSame)
{
    KavTest::TempDir dir;
    const auto file = dir.Path() / DeviceIdentity::FILE_NAME;
    std::string error;
    const std::string first = DeviceIdentity::LoadOrCreate(file, error);
    // The secret is a text of two characters for each of its bytes. An empty result would mean
    // failure, with the reason in the error text.
    ASSERT_EQ(first.size(), DeviceIdentity::SECRET_BYTES * 2) << error;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds; 0600 is
    // read and write for the owner and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    // The second call must find the file and return its content. A secret made anew on each start
    // would present the same device as a different one.
    EXPECT_EQ(DeviceIdentity::LoadOrCreate(file, error), first);

    KavTest::TempDir other;
    EXPECT_NE(DeviceIdentity::LoadOrCreate(other.Path() / DeviceIdentity::FILE_NAME, error), first)
        << "another device, another secret";
}

TEST(DeviceIdentityTest, ADamagedFileIsAnErrorAndIsNotReplaced)
{
    KavTest::TempDir dir;
    const auto file = dir.WriteFile(DeviceIdentity::FILE_NAME, "not a secret\n");
    std::string error;
    // Failure is told by an empty secret together with a reason, so a caller has to check for the
    // empty text before signing in with it.
    EXPECT_TRUE(DeviceIdentity::LoadOrCreate(file, error).empty());
    EXPECT_NE(error.find("damaged"), std::string::npos);
    // The file is read again because the returned error alone does not show that the old content
    // survived. getline drops the line end, hence the comparison without it.
    std::ifstream in(file);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "not a secret");
}

TEST(RecoveryCodeFileTest, TheCodeIsKeptOwnerOnlyForItsAccountAndReplacedWhole)
{
    KavTest::TempDir dir;
    const auto file = dir.Path() / RecoveryCodeFile::FILE_NAME;
    // A side file left by a run that stopped half-way, readable by everyone.
    dir.WriteFile(std::string(RecoveryCodeFile::FILE_NAME) + ".part", "stale");
    ::chmod((file.string() + ".part").c_str(), 0644);

    std::string error;
    // The stale side file must neither block the store nor pass on its looser mode: it was 0644,
    // yet the finished file has to be 0600 and the side file gone.
    ASSERT_TRUE(RecoveryCodeFile(dir.Path()).Store("player-1", "7KQ2-M9XD-E4TR-0BWZ", error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));

    // Read back by a later run, for its own account only.
    EXPECT_EQ(RecoveryCodeFile(dir.Path()).Load("player-1"), "7KQ2-M9XD-E4TR-0BWZ");
    // Another account's code reads as no code, not as an error. The file holds one account at a
    // time, so storing for player-2 below makes player-1's code unreadable.
    EXPECT_EQ(RecoveryCodeFile(dir.Path()).Load("player-2"), "");
    ASSERT_TRUE(RecoveryCodeFile(dir.Path()).Store("player-2", "0123-4567-89AB-CDEF", error)) << error;
    EXPECT_EQ(RecoveryCodeFile(dir.Path()).Load("player-1"), "");
    EXPECT_EQ(RecoveryCodeFile(dir.Path()).Load("player-2"), "0123-4567-89AB-CDEF");

    // A code that would not read back is refused, the kept one stays, and the error keeps it secret.
    EXPECT_FALSE(RecoveryCodeFile(dir.Path()).Store("player-2", "two words", error));
    EXPECT_EQ(error.find("two words"), std::string::npos) << error;
    EXPECT_EQ(RecoveryCodeFile(dir.Path()).Load("player-2"), "0123-4567-89AB-CDEF");

    // Contents with a piece missing: nothing at all, an account without a code, an account
    // followed by a blank, and control characters. They read as no code, the same answer as for a
    // foreign account.
    for (const char* damaged : {"", "player-2", "player-2 \n", "\x01\x02"}) {
        dir.WriteFile(RecoveryCodeFile::FILE_NAME, damaged);
        EXPECT_EQ(RecoveryCodeFile(dir.Path()).Load("player-2"), "") << damaged;
    }
}

TEST(RecoveryCodeFileTest, WithoutADataDirectoryNothingIsWritten)
{
    std::string error;
    // An empty directory turns keeping off: Store reports success and Load finds nothing. The last
    // check looks in the working directory, which is where a bare file name would end up.
    EXPECT_TRUE(RecoveryCodeFile({}).Store("player-1", "7KQ2-M9XD-E4TR-0BWZ", error));
    EXPECT_EQ(RecoveryCodeFile({}).Load("player-1"), "");
    EXPECT_FALSE(std::filesystem::exists(RecoveryCodeFile::FILE_NAME));
}

TEST(HttpCloudServiceTest, AddressesMustBeHttpWithAHost)
{
    // The port is optional, a closing slash is accepted, and an IPv6 host stands in brackets so
    // that its colons are not taken for the port's.
    for (const char* good : {"http://127.0.0.1:8080", "http://localhost", "https://cloud.example:443/", "http://[::1]:9000"})
        EXPECT_TRUE(HttpCloudService::IsValidBaseUrl(good)) << good;
    // Refused in turn: an empty text, no scheme, a foreign scheme, no host, a port that is not a
    // number, and a blank inside the host.
    for (const char* bad : {"", "127.0.0.1:8080", "ftp://host", "http://", "http://host:port", "http://a b"})
        EXPECT_FALSE(HttpCloudService::IsValidBaseUrl(bad)) << bad;
}

// Waits for at most 1000 steps of 10 ms, about ten seconds. If the answer still has not come, the
// test is marked as failed and gets a default value, so it goes on instead of hanging.
template <class T>
T Await(const Eng::Task<T>& task)
{
    // Answers arrive from the client's worker threads; the test thread waits for them (bounded).
    for (int i = 0; i < 1000 && !task.IsCompleted(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // This has to be EXPECT: the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(task.IsCompleted());
    return task.IsCompleted() ? task.Result() : T{};
}

// A loopback stand-in for kav-cloud: one account, entries in memory, the token checked.
class LoopbackServer {
public:
    // The order matters: routes first, then the port, then the listening thread. Url() therefore
    // has its port by the time the constructor returns.
    LoopbackServer()
    {
        // The one route without a token check, since it is what hands out "tok-1". It records the
        // identity sent and answers with the same account whatever the identity is.
        m_Server.Post("/v1/sign-in/identity", [this](const httplib::Request& request, httplib::Response& response) {
            const auto body = nlohmann::json::parse(request.body, nullptr, false);
            IdentityTokens.push_back(body.value("identityToken", ""));
            response.set_content(R"({"playerId":"p-1","sessionToken":"tok-1","recoveryCode":"7KQ2-M9XD-E4TR-0BWZ"})",
                                 "application/json");
        });
        m_Server.Post("/v1/recovery-code", [this](const httplib::Request& request, httplib::Response& response) {
            if (request.get_header_value("Authorization") != "Bearer tok-1") {
                response.status = 401;
                response.set_content(R"({"error":{"kind":"other","message":"bad token"}})", "application/json");
                return;
            }
            // Recorded only after the token check, so a refused request leaves no trace in the
            // list.
            FreshCodeBodies.push_back(request.body);
            response.set_content(R"({"recoveryCode":"0123-4567-89AB-CDEF"})", "application/json");
        });
        m_Server.Put("/v1/saves", [this](const httplib::Request& request, httplib::Response& response) {
            if (request.get_header_value("Authorization") != "Bearer tok-1") {
                response.status = 401;
                response.set_content(R"({"error":{"kind":"other","message":"bad token"}})", "application/json");
                return;
            }
            const auto body = nlohmann::json::parse(request.body, nullptr, false);
            // Sent keys are added or overwritten and the others stay. The count in the answer is
            // that of the entries sent, not of everything stored.
            for (const auto& [key, value] : body["entries"].items())
                Stored[key] = value.get<std::string>();
            response.set_content(nlohmann::json{{"saved", body["entries"].size()}}.dump(), "application/json");
        });
        m_Server.Post("/v1/saves/load", [this](const httplib::Request& request, httplib::Response& response) {
            if (request.get_header_value("Authorization") != "Bearer tok-1") {
                response.status = 401;
                response.set_content(R"({"error":{"kind":"other","message":"bad token"}})", "application/json");
                return;
            }
            const auto body = nlohmann::json::parse(request.body, nullptr, false);
            // Starts as an empty object, because a default json value is null and a load that
            // finds nothing would then answer without an entries object.
            nlohmann::json entries = nlohmann::json::object();
            for (const auto& key : body["keys"])
                if (Stored.count(key.get<std::string>()))
                    entries[key.get<std::string>()] = Stored[key.get<std::string>()];
            response.set_content(nlohmann::json{{"entries", entries}}.dump(), "application/json");
        });
        // The system picks a free port, so test processes running side by side do not collide.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        // Listening begins on the other thread; without this wait of up to about a second, a first
        // request could come before the server is ready.
        for (int i = 0; i < 1000 && !m_Server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer()
    {
        // stop() makes the listening call return, which lets the thread end. Joining first would
        // wait for a thread that has no reason to finish, and destroying it unjoined would
        // terminate the process.
        m_Server.stop();
        m_Thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port); }

    // The handlers fill these on the server's threads without a lock, so a test reads them only
    // once Await has returned the answer to the request in question.
    std::vector<std::string> IdentityTokens;
    std::vector<std::string> FreshCodeBodies;
    std::map<std::string, std::string> Stored;

private:
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
};

TEST(HttpCloudServiceTest, SignsInSavesAndLoadsOverHttpWithTheSessionToken)
{
    // Declared before the client so that it is destroyed after it.
    LoopbackServer server;
    HttpCloudService service({server.Url()});

    const auto early = Await(service.ForceSaveAsync({{"gameData", "{}"}}));
    EXPECT_EQ(early.Error.Kind, e_CloudErrorKind::Other) << "no token before the sign-in";

    EXPECT_FALSE(Await(service.NewRecoveryCodeAsync()).Ok()) << "no token before the sign-in";

    const auto signIn = Await(service.SignInWithIdentityAsync("secret-1"));
    ASSERT_TRUE(signIn.Ok()) << signIn.Error.Message;
    EXPECT_EQ(service.PlayerId(), "p-1");
    EXPECT_EQ(signIn.Value->RecoveryCode, "7KQ2-M9XD-E4TR-0BWZ");
    EXPECT_EQ(Await(service.NewRecoveryCodeAsync()).Value.value_or(""), "0123-4567-89AB-CDEF");
    // Exactly one body: the attempt made before the sign-in never got past the token check.
    EXPECT_EQ(server.FreshCodeBodies, std::vector<std::string>{"{}"});
    ASSERT_EQ(server.IdentityTokens.size(), 1u);
    EXPECT_EQ(server.IdentityTokens[0], "secret-1");

    // The value is JSON carried as a text inside JSON, so its quotes are escaped on the way and
    // must come back unchanged below.
    const auto saved = Await(service.ForceSaveAsync({{"gameData", R"({"GamesPlayed":3})"}, {"cards", "{}"}}));
    ASSERT_TRUE(saved.Ok()) << saved.Error.Message;
    EXPECT_EQ(*saved.Value, 2);
    // "quests" was never saved and "cards" is not asked for, so only "gameData" comes back.
    const auto loaded = Await(service.LoadAsync({"gameData", "quests"}));
    ASSERT_TRUE(loaded.Ok());
    EXPECT_EQ(loaded.Value->size(), 1u);
    EXPECT_EQ(loaded.Value->at("gameData"), R"({"GamesPlayed":3})");

    // The entries are still on the server, so the load that fails next does so for want of the
    // token. The player id goes together with it.
    service.ClearSessionToken();
    EXPECT_EQ(service.PlayerId(), "");
    EXPECT_FALSE(Await(service.LoadAsync({"gameData"})).Ok());
}

TEST(HttpCloudServiceTest, AClosedPortIsAnUnreachableServiceOfTheThirdKind)
{
    int port = 0;
    {
        httplib::Server probe;
        port = probe.bind_to_any_port("127.0.0.1");
    } // closed again: nothing listens there now
    HttpCloudService service({"http://127.0.0.1:" + std::to_string(port), 1.0, 1.0});
    const auto answer = Await(service.SignInWithIdentityAsync("secret"));
    EXPECT_FALSE(answer.Ok());
    EXPECT_EQ(answer.Error.Kind, e_CloudErrorKind::Other);
    EXPECT_TRUE(answer.Error.Unreachable);
    // The identity passed in is the literal text "secret"; finding it in the message would mean
    // that errors give it away.
    EXPECT_EQ(answer.Error.Message.find("secret"), std::string::npos);
}

} // namespace
