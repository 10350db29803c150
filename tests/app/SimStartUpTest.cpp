// kav-sim as a user runs it: its start-up stops with one clear line and a non-zero exit when the
// content or the save is bad, and leaves the bad save untouched; its runs are reported per run or
// as JSON, carry one save from run to run, and repeat exactly for a seed.

#include "app/host/HostStartUp.h"
#include "engine/SqlitePreferenceStore.h"
#include "kit/save/SaveGameHelper.h"
#include "metagame/data/GameData.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using RunResult = KavTest::ProgramRun;

// Standard error joins the output unless it is dropped (for the JSON of standard output alone).
RunResult RunSim(const std::string& arguments, bool withStandardError = true)
{
    return KavTest::RunProgram(std::string("'") + KAV_SIM_PATH + "' " + arguments +
                               (withStandardError ? " 2>&1" : " 2>/dev/null"));
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Short runs: the cap ends a run that the tower would survive longer.
const std::string SHORT_RUNS = "--speed 5 --step 0.05 --max-game-seconds 400 ";

TEST(SimStartUpTest, RunsOnTheShippedContentAndAFreshSave)
{
    KavTest::TempDir data;
    const RunResult run = RunSim(SHORT_RUNS + "--data-dir '" + (data / "save").string() + "'");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("run 1: level "), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("kav-sim: run 1/1, level "), std::string::npos) << run.Output; // the progress line
    EXPECT_TRUE(std::filesystem::exists(data / "save" / "prefs.sqlite3"));
}

nlohmann::json RunSimJson(const std::string& arguments)
{
    const RunResult run = RunSim(SHORT_RUNS + "--json " + arguments, false);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    return nlohmann::json::parse(run.Output, nullptr, false);
}

TEST(SimRunsTest, JsonHasOneObjectPerRunWithItsFigures)
{
    const nlohmann::json out = RunSimJson("--memory-save --runs 2 --seed 3");
    ASSERT_TRUE(out.is_object()) << out;
    EXPECT_EQ(out["seed"], 3);
    // A fresh save's menu sends the player straight into the first run.
    ASSERT_TRUE(out["menuBeforeFirstRun"].is_object()) << out;
    EXPECT_EQ(out["menuBeforeFirstRun"]["goldSpent"], 0);
    ASSERT_TRUE(out["runs"].is_array());
    ASSERT_EQ(out["runs"].size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const nlohmann::json& run = out["runs"][i];
        EXPECT_EQ(run["run"], i + 1);
        EXPECT_GE(run["levelReached"].get<int>(), 1) << run;
        for (const char* field : {"kills", "bosses", "collectedGold", "collectedExp", "gameSeconds", "wallSeconds",
                                  "maxLevelReached", "chapterReached", "startingUpgradeLevels", "goldBanked",
                                  "goldSpent", "rewardsClaimed", "rewardGold", "permanentUpgradesBought",
                                  "locksBought", "panelPurchases", "goldAfterMenu", "menuGameSeconds"})
            EXPECT_TRUE(run[field].is_number()) << field << " in " << run;
        EXPECT_TRUE(run["finished"].is_boolean());
        EXPECT_TRUE(run["superSpeed"].is_boolean());
        // The best level so far, after the run; a run cut at the cap records nothing.
        if (run["finished"].get<bool>()) {
            EXPECT_GE(run["maxLevelReached"].get<int>(), run["levelReached"].get<int>()) << run;
        }
        EXPECT_GT(run["gameSeconds"].get<double>(), 0.0);
    }
}

// What a seed decides; the wall clock's figures vary from machine to machine.
nlohmann::json WithoutWallTimes(nlohmann::json out)
{
    for (auto& run : out["runs"]) {
        run.erase("wallSeconds");
        run.erase("gameSecondsPerWallSecond");
        run.erase("menuWallSeconds");
    }
    out["menuBeforeFirstRun"].erase("menuWallSeconds");
    return out;
}

TEST(SimRunsTest, TheSameSeedPlaysTheSameRunsAndMenuVisits)
{
    const nlohmann::json first = WithoutWallTimes(RunSimJson("--memory-save --runs 3 --seed 11"));
    const nlohmann::json second = WithoutWallTimes(RunSimJson("--memory-save --runs 3 --seed 11"));
    ASSERT_EQ(first["runs"].size(), 3u);
    // The menu between the runs was played, not skipped.
    EXPECT_GT(first["runs"][0]["goldSpent"].get<int>(), 0) << first;
    EXPECT_GT(first["runs"][1]["startingUpgradeLevels"].get<int>(), first["runs"][0]["startingUpgradeLevels"].get<int>());
    EXPECT_EQ(first, second);
}

TEST(SimRunsTest, ARunCutAtTheCapOnAFreshSaveIsFollowedByAWholeRun)
{
    // The save is still fresh after a cut first run: its menu goes straight into the next run,
    // which must be played by the player and counted, not run out in the menu visit.
    const nlohmann::json out = RunSimJson("--memory-save --runs 2 --seed 2 --max-game-seconds 100");
    ASSERT_EQ(out["runs"].size(), 2u) << out;
    for (const auto& run : out["runs"]) {
        EXPECT_FALSE(run["finished"].get<bool>()) << run;
        EXPECT_GE(run["gameSeconds"].get<double>(), 100.0) << run;
        EXPECT_LT(run["menuGameSeconds"].get<double>(), 5.0) << run;
    }
}

TEST(SimRunsTest, TheSaveIsCarriedFromRunToRunAndAcrossInvocations)
{
    KavTest::TempDir data;
    const std::string dir = "--data-dir '" + data.Path().string() + "'";
    const nlohmann::json first = RunSimJson(dir + " --runs 2");
    const nlohmann::json second = RunSimJson(dir);
    ASSERT_EQ(first["runs"].size(), 2u);
    int finished = 0;
    for (const auto* out : {&first, &second})
        for (const auto& run : (*out)["runs"])
            finished += run["finished"].get<bool>() ? 1 : 0;

    std::string error;
    auto save = Eng::SqlitePreferenceStore::Open(data / "prefs.sqlite3", error);
    ASSERT_TRUE(save) << error;
    // Every run that reached its results counted one game played on the one save.
    EXPECT_EQ(save->GetInt(Kav::Metagame::GameData::GAMES_PLAYED_KEY, 0), finished);
}

TEST(SimRunsTest, TheKitsStoreReachesTheSaveWhenTheSimulatorEnds)
{
    KavTest::TempDir dir;
    const auto data = dir / "save";
    ASSERT_EQ(RunSim("--seed 4 --speed 5 --data-dir " + data.string()).ExitCode, 0);
    std::string error;
    auto save = Eng::SqlitePreferenceStore::Open(data / "prefs.sqlite3", error);
    ASSERT_TRUE(save) << error;
    // The kit keeps its answers (A/B mode, consent) in one value written at pause or quit.
    EXPECT_FALSE(save->GetString(KestrovaHelper::SaveGameHelper::SAVE_GAME_KEY, "").empty());
}

struct BadContentCase {
    const char* Name;
    std::string CoreJson;
    std::string ExpectedLine;
};

class SimBadContentTest : public ::testing::TestWithParam<BadContentCase> {};

TEST_P(SimBadContentTest, StopsStartUpWithOneLineNamingFileFieldAndExpectation)
{
    KavTest::TempDir dir;
    dir.WriteFile("content/core.json", GetParam().CoreJson);
    const RunResult run = RunSim("--memory-save --content '" + (dir / "content").string() + "'");
    EXPECT_EQ(run.ExitCode, Kav::App::START_UP_FAILED_EXIT_CODE);
    // The line names the file under the folder given, not the shipped content's.
    EXPECT_EQ(run.Output, "kav-sim: " + (dir / "content").string() + "/" + GetParam().ExpectedLine + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SimBadContentTest,
    ::testing::Values(
        BadContentCase{"WrongType", R"({"Swipe": {"TimeThreshold": "fast", "ScreenPercentage": 0.15}})",
                       "core.json: Swipe.TimeThreshold: expected a number greater than 0"},
        BadContentCase{"OutOfRange", R"({"Swipe": {"TimeThreshold": 0.5, "ScreenPercentage": 1.5}})",
                       "core.json: Swipe.ScreenPercentage: expected a number from 0 to 1"},
        BadContentCase{"Missing", R"({"Swipe": {"TimeThreshold": 0.5}})",
                       "core.json: Swipe.ScreenPercentage: expected a number from 0 to 1 (missing)"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SimStartUpTest, AMissingContentFileStopsStartUp)
{
    KavTest::TempDir dir;
    const RunResult run = RunSim("--memory-save --content '" + dir.Path().string() + "'");
    EXPECT_EQ(run.ExitCode, Kav::App::START_UP_FAILED_EXIT_CODE);
    EXPECT_NE(run.Output.find((dir.Path() / "core.json").string() + ": cannot read the file"), std::string::npos)
        << run.Output;
}

TEST(SimStartUpTest, ASaveThatIsNotADatabaseStopsStartUpAndIsLeftAsItWas)
{
    KavTest::TempDir data;
    const auto save = data.WriteFile("prefs.sqlite3", "not a database, but somebody's progress");
    const RunResult run = RunSim("--data-dir '" + data.Path().string() + "'");
    EXPECT_EQ(run.ExitCode, Kav::App::START_UP_FAILED_EXIT_CODE);
    EXPECT_NE(run.Output.find(save.string()), std::string::npos) << run.Output;
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
    EXPECT_EQ(ReadFile(save), "not a database, but somebody's progress");
}

struct UsageCase {
    const char* Name;
    std::string Arguments;
    std::string ExpectedText;
};

class SimUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(SimUsageTest, BadOptionsAreUsageErrors)
{
    const RunResult run = RunSim("--memory-save " + GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, Kav::App::USAGE_EXIT_CODE);
    EXPECT_NE(run.Output.find(GetParam().ExpectedText), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("usage: kav-sim"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Options, SimUsageTest,
    ::testing::Values(UsageCase{"Unknown", "--fast", "unknown option '--fast'"},
                      UsageCase{"NotANumber", "--runs ten", "'--runs' expects a whole number"},
                      UsageCase{"NoRuns", "--runs 0", "'--runs' expects a whole number from 1"},
                      UsageCase{"TooFast", "--speed 6", "'--speed' expects a number from 1 to 5"},
                      UsageCase{"TooSlow", "--speed 0.5", "'--speed' expects a number from 1 to 5"},
                      UsageCase{"NegativeSeed", "--seed -1", "'--seed' expects a whole number from 0"},
                      UsageCase{"MissingValue", "--step", "option '--step' needs SECONDS"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

// The files read after the first one: a copy of the shipped content with one file replaced.
struct BadLaterFileCase {
    const char* Name;
    const char* File;
    // Applied to the shipped file's JSON.
    void (*Edit)(nlohmann::json& file);
    std::string ExpectedLine;
};

class SimBadLaterFileTest : public ::testing::TestWithParam<BadLaterFileCase> {};

TEST_P(SimBadLaterFileTest, StopsStartUpWithItsLine)
{
    const BadLaterFileCase& c = GetParam();
    KavTest::TempDir dir;
    const auto content = dir / "content";
    std::filesystem::copy(KAV_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    nlohmann::json file = nlohmann::json::parse(std::ifstream(content / c.File));
    c.Edit(file);
    std::ofstream(content / c.File, std::ios::trunc) << file.dump(2);

    const RunResult run = RunSim("--memory-save --content '" + content.string() + "'");
    EXPECT_EQ(run.ExitCode, Kav::App::START_UP_FAILED_EXIT_CODE);
    EXPECT_EQ(run.Output, "kav-sim: " + content.string() + "/" + c.ExpectedLine + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SimBadLaterFileTest,
    ::testing::Values(
        BadLaterFileCase{"TemplateNameThatIsAPath", "kestrova_configuration.json",
                         [](nlohmann::json& f) { f["RavelkitConfiguration"]["privacyScreen"] = "../../secrets"; },
                         "kestrova_configuration.json: RavelkitConfiguration.privacyScreen: expected a template "
                         "name of letters and digits, or empty for none"},
        BadLaterFileCase{"OfflineLimitsCrossed", "kestrova_configuration.json",
                         [](nlohmann::json& f) { f["RavelkitConfiguration"]["maximumOfflineDuration"] = 10; },
                         "kestrova_configuration.json: RavelkitConfiguration.maximumOfflineDuration: expected a "
                         "number of minimumOfflineDuration or more"},
        BadLaterFileCase{"ConsentScreenOfAnotherName", "layouts/privacy_screen.json",
                         [](nlohmann::json& f) { f["Name"] = 7; },
                         "layouts/privacy_screen.json: Name: expected a string"},
        BadLaterFileCase{"AdvertCapOfNone", "ad_settings.json", [](nlohmann::json& f) { f["DefaultAdCapCount"] = 0; },
                         "ad_settings.json: DefaultAdCapCount: expected a whole number of 1 or more"}),
    [](const auto& info) { return std::string(info.param.Name); });
