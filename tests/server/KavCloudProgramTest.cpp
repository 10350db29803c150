// The kav-cloud program over real sockets: its listening line and HTTP answers, a clean stop on
// SIGTERM, its command line, and - the reason for an embedded database in WAL mode with full
// syncs - a server killed with SIGKILL in the middle of a run of players loses no acknowledged
// write, on SQLite and (under scripts/with-postgres) on PostgreSQL.

#include "server/drive/LoadRun.h"
#include "server/drive/ServerProcess.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using Kav::Server::ServerProcess;
using nlohmann::json;

// Port 0 lets the system choose a free port, so servers started side by side do not collide; a
// test learns the real one from Port(). The database lives inside dir, and the tests declare dir
// before the server so that the folder outlives the server object.
std::vector<std::string> SqliteArguments(const KavTest::TempDir& dir)
{
    return {"--port", "0", "--db", "sqlite:" + (dir / "cloud.db").string()};
}

httplib::Client ClientOf(const ServerProcess& server)
{
    httplib::Client client(server.Host(), server.Port());
    // Seconds and microseconds: a slow answer gets 30 seconds before the read fails and the result
    // comes back empty.
    client.set_read_timeout(30, 0);
    return client;
}

TEST(KavCloudProgramTest, ItListensServesTheApiAndStopsCleanlyOnSigterm)
{
    KavTest::TempDir dir;
    ServerProcess server;
    std::string error;
    ASSERT_TRUE(server.Start(KAV_CLOUD_PATH, SqliteArguments(dir), error)) << error;
    EXPECT_EQ(server.Url(), "http://127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_GT(server.Port(), 0);

    httplib::Client client = ClientOf(server);
    auto signedIn = client.Post("/v1/sign-in/anonymous", "{}", "application/json");
    // An httplib result is false when no answer arrived at all, so this must hold before -> may be
    // used on it.
    ASSERT_TRUE(signedIn);
    ASSERT_EQ(signedIn->status, 200) << signedIn->body;
    EXPECT_EQ(signedIn->get_header_value("Content-Type"), "application/json");
    const std::string token = json::parse(signedIn->body)["sessionToken"];
    const httplib::Headers auth = {{"Authorization", "Bearer " + token}};

    // The saved value is itself JSON text held in a string: the escaped quotes belong to the outer
    // document, and after parsing gameData is the text {"GamesPlayed":4}, not an object.
    auto saved = client.Put("/v1/saves", auth, R"({"entries":{"gameData":"{\"GamesPlayed\":4}"}})", "application/json");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 200) << saved->body;
    auto loaded = client.Post("/v1/saves/load", auth, R"({"keys":["gameData"]})", "application/json");
    ASSERT_TRUE(loaded);
    // Comparing parsed documents ignores the spacing of the answer, while the saved value, being a
    // string, must come back character for character.
    EXPECT_EQ(json::parse(loaded->body), (json{{"entries", {{"gameData", R"({"GamesPlayed":4})"}}}}));

    auto missing = client.Get("/v1/nowhere");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(json::parse(missing->body)["error"]["kind"], "other");

    // Stopped by an explicit call because the exit status is part of what is tested.
    EXPECT_EQ(server.Stop(), 0);
}

TEST(KavCloudProgramTest, ABodyPastTheLimitIsRefusedWithTheErrorBody)
{
    KavTest::TempDir dir;
    ServerProcess server;
    std::string error;
    std::vector<std::string> arguments = SqliteArguments(dir);
    arguments.insert(arguments.end(), {"--max-request-bytes", "1000"});
    ASSERT_TRUE(server.Start(KAV_CLOUD_PATH, arguments, error)) << error;
    httplib::Client client = ClientOf(server);
    // 1001 is one byte past the limit and catches an off-by-one check; 100000 is a hundred times
    // the limit. The spaces are not valid JSON, so a 413 also shows that size is judged before
    // content.
    for (std::size_t size : {1001u, 100000u}) {
        auto refused = client.Post("/v1/sign-in/anonymous", std::string(size, ' '), "application/json");
        ASSERT_TRUE(refused) << size;
        EXPECT_EQ(refused->status, 413) << size;
        // With exceptions off, a body that is not JSON parses to a discarded value, and the check
        // below fails with the body printed instead of a throw.
        const json body = json::parse(refused->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << refused->body;
        EXPECT_EQ(body["error"]["kind"], "validation") << size;
    }
}

TEST(KavCloudProgramTest, ItsCommandLineIsExplainedAndCheckedAndAnUnusableDatabaseStopsIt)
{
    const std::string program = KAV_CLOUD_PATH;
    // The quotes keep a path with spaces in one piece, and 2>&1 is needed because RunProgram
    // captures standard output only.
    const KavTest::ProgramRun help = KavTest::RunProgram("'" + program + "' --help 2>&1");
    EXPECT_EQ(help.ExitCode, 0);
    for (const char* option : {"--host", "--port", "--db", "--max-value-bytes", "--max-request-bytes", "--account-rate",
                               "--signin-rate", "--max-entries", "--max-load-keys"}) {
        EXPECT_NE(help.Output.find(option), std::string::npos) << option;
    }
    // A mistake on the command line ends with 2, a start that fails later with 1, as the cases
    // below expect.
    const KavTest::ProgramRun bad = KavTest::RunProgram("'" + program + "' --port nine 2>&1");
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_NE(bad.Output.find("--port"), std::string::npos) << bad.Output;

    KavTest::TempDir dir;
    // A file of nothing but one letter lacks the header SQLite looks for, so it exists and can be
    // read but is no database.
    const std::string notADatabase = dir.WriteFile("junk.db", std::string(4096, 'j')).string();
    const KavTest::ProgramRun junk = KavTest::RunProgram("'" + program + "' --port 0 --db sqlite:" + notADatabase + " 2>&1");
    EXPECT_EQ(junk.ExitCode, 1);
    EXPECT_NE(junk.Output.find(notADatabase), std::string::npos) << junk.Output;
    // The listening line may appear only once the database is usable; otherwise a caller waiting
    // for it would take a failed start for a running server.
    EXPECT_EQ(junk.Output.find("listening"), std::string::npos) << junk.Output;

    // Nothing listens on port 1 of the loopback: the server says so on one line and stops.
    const KavTest::ProgramRun unreachable =
        KavTest::RunProgram("'" + program + "' --port 0 --db postgresql://nobody@127.0.0.1:1/kav 2>&1");
    EXPECT_EQ(unreachable.ExitCode, 1);
    EXPECT_NE(unreachable.Output.find("postgresql"), std::string::npos) << unreachable.Output;
    // libpq's own messages may span lines or end in a newline, so exactly one newline means the
    // text was brought onto a single line.
    EXPECT_EQ(std::count(unreachable.Output.begin(), unreachable.Output.end(), '\n'), 1) << unreachable.Output;
}

// A small run of players with the server killed in the middle and started again on its database.
void ExpectNoAcknowledgedWriteLost(const std::string& database)
{
    Kav::Server::LoadRunOptions options;
    options.Program = KAV_CLOUD_PATH;
    options.Database = database;
    // Rate 0 switches a limiter off, so that a fast run of players is not refused for its speed.
    options.ServerArguments = {"--signin-rate", "0", "--account-rate", "0", "--threads", "12"};
    options.Players = 24;
    options.Rounds = 6;
    options.ClientThreads = 4;
    options.SectionBytes = 256;
    options.TimeLimitSeconds = 90.0;
    // Multiplied before dividing: 24 * 6 * 6 / 3 = 288 acknowledged writes. It follows Players and
    // Rounds, so changing either moves the kill along with the size of the run.
    options.KillAfterAcknowledged = options.Players * options.Rounds * 6 / 3;

    const Kav::Server::LoadRunReport report = Kav::Server::RunLoad(options);
    const std::string described = Kav::Server::DescribeLoadRun(options, report);
    ASSERT_TRUE(report.Started) << described;
    EXPECT_TRUE(report.Error.empty()) << described;
    // This and the next two checks keep the test from passing emptily: zero lost writes proves
    // nothing unless the kill happened, writes were acknowledged after the restart and sections
    // were read back.
    EXPECT_TRUE(report.Killed) << described;
    EXPECT_GT(report.AcknowledgedAfterRestart, 0u) << described;
    EXPECT_GT(report.CheckedSections, 0u) << described;
    EXPECT_EQ(report.LostWrites, 0u) << described;
    EXPECT_EQ(report.ReadBackFailures, 0u) << described;
}

TEST(KavCloudProgramTest, ASigkilledServerLosesNoAcknowledgedWriteOnSqlite)
{
    KavTest::TempDir dir;
    ExpectNoAcknowledgedWriteLost("sqlite:" + (dir / "cloud.db").string());
}

TEST(KavCloudProgramTest, ASigkilledServerLosesNoAcknowledgedWriteOnPostgres)
{
    const char* uri = std::getenv("KAV_CLOUD_PG_URI");
    // Unset and empty count alike. GTEST_SKIP returns from the test, so uri is a non-empty string
    // below.
    if (uri == nullptr || *uri == '\0') {
        GTEST_SKIP() << "KAV_CLOUD_PG_URI is not set (scripts/with-postgres sets it)";
    }
    ExpectNoAcknowledgedWriteLost(uri);
}

}  // namespace
