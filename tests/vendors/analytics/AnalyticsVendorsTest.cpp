// The analytics back-end stand-ins: JSON lines in the data directory (or memory only), the
// app-analytics dependency check answering on its own thread and its scripting, and the SDKs
// dropping what the real ones would not send.

#include "engine/Log.h"
#include "support/TempDir.h"
#include "vendors/analytics/AnalyticsVendors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Platform::e_GameAnalyticsProgressionStatus;
using Platform::e_GameAnalyticsResourceFlow;
using Vendors::AnalyticsVendors;

// An upper bound for answers that should come, not a pause: a passing wait ends as soon as nothing
// is pending.
constexpr auto ANSWER_TIMEOUT = 10s;

// The back-ends are reached through static accessors and keep their records between calls, so each
// test starts and ends with a reset to stop state leaking into its neighbours.
class AnalyticsVendorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means memory only. It has to be cleared separately because ResetForTests
        // keeps the directory, which the append test below relies on.
        AnalyticsVendors::SetDataDirectory({});
        AnalyticsVendors::ResetForTests();
    }
    void TearDown() override
    {
        AnalyticsVendors::SetDataDirectory({});
        AnalyticsVendors::ResetForTests();
    }

    // A file that cannot be opened gives an empty list, while a line that is not valid JSON throws
    // and fails the test. The ordered JSON type keeps keys as written, which the comparison of
    // dumped parameters needs.
    static std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file)
    {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
};

TEST_F(AnalyticsVendorsTest, EachBackEndAppendsOneJsonLinePerRecordToItsFileInTheDataDirectory)
{
    KavTest::TempDir dir;
    // The test does not create the "data" folder itself, so this also covers a directory that does
    // not exist yet.
    AnalyticsVendors::SetDataDirectory(dir.Path() / "data");

    const auto game = AnalyticsVendors::GameAnalytics();
    game->Initialise("key", "secret");
    game->AddResourceEvent(e_GameAnalyticsResourceFlow::Sink, "Gold", -25.0f, "Card", "CardUpgrade");
    AnalyticsVendors::EngineAnalytics()->CustomEvent("gameOver", {{"gold", 12.5f}, {"levelReached", 4}});
    AnalyticsVendors::Attribution()->Create("", "");

    const auto gameLines = ReadLines(dir.Path() / "data" / AnalyticsVendors::GAME_ANALYTICS_FILE_NAME);
    // Initialise writes a record of its own, so the resource event is the second line, at index 1.
    ASSERT_EQ(gameLines.size(), 2u);
    EXPECT_EQ(gameLines, game->Log().Records());
    EXPECT_EQ(gameLines[1]["sdk"], "gameAnalytics");
    EXPECT_EQ(gameLines[1]["flow"], "Sink");
    EXPECT_EQ(gameLines[1]["itemId"], "CardUpgrade");

    const auto engineLines = ReadLines(dir.Path() / "data" / AnalyticsVendors::ENGINE_ANALYTICS_FILE_NAME);
    ASSERT_EQ(engineLines.size(), 1u);
    // Parameters keep the order they were built in.
    EXPECT_EQ(engineLines[0]["parameters"].dump(), R"({"gold":12.5,"levelReached":4})");
    // Create leaves a record even with empty credentials.
    EXPECT_EQ(ReadLines(dir.Path() / "data" / AnalyticsVendors::ATTRIBUTION_FILE_NAME).size(), 1u);

    // A later process appends rather than overwrites.
    AnalyticsVendors::ResetForTests();
    AnalyticsVendors::GameAnalytics()->Initialise("key", "secret");
    // Two lines from before the reset plus one from the new Initialise make three; overwriting
    // would leave one.
    EXPECT_EQ(ReadLines(dir.Path() / "data" / AnalyticsVendors::GAME_ANALYTICS_FILE_NAME).size(), 3u);
}

TEST_F(AnalyticsVendorsTest, WithoutADataDirectoryRecordsStayInMemoryOnly)
{
    AnalyticsVendors::EngineAnalytics()->CustomEvent("tutorialStep", {});
    EXPECT_TRUE(AnalyticsVendors::EngineAnalytics()->Log().File().empty());
    EXPECT_EQ(AnalyticsVendors::EngineAnalytics()->Log().Records().size(), 1u);
}

TEST_F(AnalyticsVendorsTest, AnUnwritableDataDirectoryFallsBackToMemory)
{
    KavTest::TempDir dir;
    // A regular file stands where the directory should be, so no folder can be made or opened
    // there.
    const auto blocker = dir.WriteFile("not-a-folder", "x");
    Eng::CaptureLogSink log;
    {
        // The sink covers only this call, so the warning has to come when the directory is set,
        // not at the first event.
        const Eng::ScopedLogSink scope(log);
        AnalyticsVendors::SetDataDirectory(blocker);
    }
    EXPECT_TRUE(log.Contains(Eng::e_LogLevel::Warning, "not-a-folder"));
    AnalyticsVendors::EngineAnalytics()->CustomEvent("gameOver", {});
    EXPECT_TRUE(AnalyticsVendors::EngineAnalytics()->Log().File().empty());
    EXPECT_EQ(AnalyticsVendors::EngineAnalytics()->Log().Records().size(), 1u);
}

TEST_F(AnalyticsVendorsTest, EventTextsThatAreNotUtf8AreWrittenNotThrown)
{
    KavTest::TempDir dir;
    AnalyticsVendors::SetDataDirectory(dir.Path());
    const auto game = AnalyticsVendors::GameAnalytics();
    game->Initialise("key", "secret");
    // The bytes 0xff and 0xfe never occur in valid UTF-8, and the JSON library's default dump
    // throws on them.
    game->AddDesignEvent(std::string("Bad:\xff\xfe"));
    game->AddDesignEvent("Good");
    // The three lines are Initialise, the bad event and the good one. ReadLines parses each, so
    // the bad text must also have been written as valid JSON.
    EXPECT_EQ(ReadLines(dir.Path() / AnalyticsVendors::GAME_ANALYTICS_FILE_NAME).size(), 3u);
}

TEST_F(AnalyticsVendorsTest, TheDependencyCheckAnswersOnAnotherThreadWithTheScriptedAnswer)
{
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        AnalyticsVendors::ResetForTests();
        const auto backEnd = AnalyticsVendors::AppAnalytics();
        backEnd->SetDependencyDelay(0ms);
        backEnd->SetDependencyAnswer(available);
        std::atomic<bool> answered{false};
        // Starts as the opposite of the expected answer, so a callback that never stores its value
        // cannot pass.
        std::atomic<bool> answer{!available};
        std::thread::id answeringThread;
        backEnd->CheckDependencies([&](bool value) {
            answeringThread = std::this_thread::get_id();
            answer = value;
            // Set last: the thread id is a plain variable, and reading this flag as true makes the
            // earlier write to it visible to the test thread.
            answered = true;
        });
        ASSERT_TRUE(backEnd->WaitForPendingAnswers(ANSWER_TIMEOUT));
        EXPECT_TRUE(answered);
        EXPECT_EQ(answer, available);
        EXPECT_NE(answeringThread, std::this_thread::get_id());
    }
}

TEST_F(AnalyticsVendorsTest, HeldAnswersWaitForTheReleaseAndShutdownAbandonsThem)
{
    const auto backEnd = AnalyticsVendors::AppAnalytics();
    backEnd->SetDependencyDelay(0ms);
    backEnd->HoldDependencyAnswers(true);
    std::atomic<int> answers{0};
    backEnd->CheckDependencies([&](bool) { ++answers; });
    // The delay is zero, so only the hold can keep the answer pending; the wait runs out and
    // returns false.
    EXPECT_FALSE(backEnd->WaitForPendingAnswers(20ms));
    EXPECT_EQ(answers, 0);
    backEnd->HoldDependencyAnswers(false);
    ASSERT_TRUE(backEnd->WaitForPendingAnswers(ANSWER_TIMEOUT));
    EXPECT_EQ(answers, 1);

    // A long scripted delay does not hold shut-down up: the worker is woken, joined, and silent.
    backEnd->SetDependencyDelay(std::chrono::hours(1));
    backEnd->CheckDependencies([&](bool) { ++answers; });
    backEnd->Shutdown();
    // With a zero timeout this passes only if Shutdown has already left nothing pending. The
    // callbacks capture a local by reference, so none may run after the test returns.
    EXPECT_TRUE(backEnd->WaitForPendingAnswers(0ms));
    EXPECT_EQ(answers, 1);
    backEnd->CheckDependencies([&](bool) { ++answers; });
    // The held check and the abandoned one count; the request made after Shutdown does not.
    EXPECT_EQ(backEnd->DependencyChecks(), 2);
}

TEST_F(AnalyticsVendorsTest, TheAppBackEndDropsEventsWhileCollectionIsOff)
{
    const auto backEnd = AnalyticsVendors::AppAnalytics();
    // Collection is on from the start, as this event is kept without enabling it first.
    backEnd->LogEvent("ad_impression", {{"value", 0.5}});
    backEnd->SetCollectionEnabled(false);
    backEnd->LogEvent("ad_impression", {{"value", 0.6}});
    EXPECT_EQ(backEnd->Log().Records("event").size(), 1u);
    EXPECT_EQ(backEnd->DroppedCount(), 1);
}

TEST_F(AnalyticsVendorsTest, TheGameSdkSubmitsOnlyOnceInitialisedAndWhileSubmissionIsOn)
{
    const auto game = AnalyticsVendors::GameAnalytics();
    game->AddDesignEvent("BeforeInitialise");
    game->Initialise("key", "secret");
    game->AddProgressionEvent(e_GameAnalyticsProgressionStatus::Start, "Tutorial", std::string("0.Started"));
    // Without a second part the key is left out of the record altogether, not written as null.
    game->AddProgressionEvent(e_GameAnalyticsProgressionStatus::Fail, "Ch_A", std::nullopt);
    game->SetEnabledEventSubmission(false);
    game->AddDesignEvent("WhileOff", 2.0f);
    game->SetEnabledEventSubmission(true);
    game->AddDesignEvent("BackOn", 2.0f);

    const auto progression = game->Log().Records("progression");
    ASSERT_EQ(progression.size(), 2u);
    EXPECT_EQ(progression[0]["status"], "Start");
    EXPECT_EQ(progression[0]["progression02"], "0.Started");
    EXPECT_EQ(progression[1]["status"], "Fail");
    EXPECT_FALSE(progression[1].contains("progression02"));
    const auto design = game->Log().Records("design");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0]["eventId"], "BackOn");
    // The two drops are the event before Initialise and the one sent while submission was off.
    // Dropped events are not queued, so turning submission back on brings back neither.
    EXPECT_EQ(game->DroppedCount(), 2);
}

TEST_F(AnalyticsVendorsTest, TheAttributionSdkSendsOnlyWhileTracking)
{
    const auto attribution = AnalyticsVendors::Attribution();
    attribution->Create("ABCDEFGHIJKLMNOPQ", "0123456789abcdef0123456789ABCDEF");
    attribution->LogEvent("BeforeStart");
    attribution->ResumeTracking(); // not initialised yet: ignored
    attribution->Initialise();
    attribution->OptIn();
    // The earlier call was ignored rather than remembered, so tracking has to be resumed again
    // after Initialise.
    attribution->ResumeTracking();
    attribution->LogEvent("Tracked");
    attribution->StopTracking();
    attribution->LogEvent("AfterStop");

    const auto events = attribution->Log().Records("event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Tracked");
    // Counts BeforeStart and AfterStop; both were discarded, leaving Tracked as the only event.
    EXPECT_EQ(attribution->DroppedCount(), 2);
    // The verdict on the credentials is stored in the record that Create writes, so it can be read
    // without looking at the log.
    EXPECT_TRUE(attribution->Log().Records("create")[0]["secretValid"].get<bool>());
}


// Every engine of a process creates the one attribution SDK again (each scene's kit start-up, each
// benchmark run): its verdict on the credentials is said once, and unset credentials are said only
// where the records are kept in a file (a host, not a test or a benchmark).
TEST_F(AnalyticsVendorsTest, TheAttributionSdkSaysItsCredentialVerdictOnce)
{
    // Lines is the total logged over five Create calls, not per call. Malformed credentials are
    // reported even in memory, whereas unset ones need a data directory.
    const struct {
        const char* Name;
        bool DataDirectory;
        const char* Key;
        const char* Secret;
        std::size_t Lines;
    } CASES[] = {
        {"UnsetInMemory", false, "", "", 0},
        {"UnsetInAHost", true, "", "", 1},
        {"Malformed", false, "short", "not-hex", 1},
        {"Valid", true, "ABCDEFGHIJKLMNOPQ", "0123456789abcdef0123456789ABCDEF", 0},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.Name);
        KavTest::TempDir dir;
        AnalyticsVendors::SetDataDirectory(c.DataDirectory ? dir.Path() / "data" : std::filesystem::path());
        // Each case needs fresh back-ends, or the create records of earlier cases would add to the
        // five expected below.
        AnalyticsVendors::ResetForTests();
        AnalyticsVendors::SetDataDirectory(c.DataDirectory ? dir.Path() / "data" : std::filesystem::path());
        Eng::CaptureLogSink log;
        {
            const Eng::ScopedLogSink scope(log);
            // Five rounds stand for five engines in one process, all creating the same SDK.
            for (int engine = 0; engine < 5; ++engine)
                AnalyticsVendors::Attribution()->Create(c.Key, c.Secret);
        }
        EXPECT_EQ(log.Entries().size(), c.Lines);
        // Only the log message is limited to once; every Create still leaves its record.
        EXPECT_EQ(AnalyticsVendors::Attribution()->Log().Records("create").size(), 5u);
        // Lets go of the directory before the temporary folder's object is destroyed at the end of
        // the round.
        AnalyticsVendors::SetDataDirectory({});
    }
}

} // namespace
