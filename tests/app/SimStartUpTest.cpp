// kav-sim as a user runs it: its start-up stops with one clear line and a non-zero exit when the
// content or the save is bad, and leaves the bad save untouched.

#include "app/host/HostStartUp.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
    int ExitCode = -1;
    std::string Output; // standard output and standard error together
};

RunResult RunSim(const std::string& arguments)
{
    const std::string command = std::string("'") + KAV_SIM_PATH + "' " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        result.Output += buffer.data();
    const int status = ::pclose(pipe);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SimStartUpTest, RunsOnTheShippedContentAndAFreshSave)
{
    KavTest::TempDir data;
    const RunResult run = RunSim("--frames 50 --data-dir '" + (data / "save").string() + "'");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("frames 50"), std::string::npos) << run.Output;
    EXPECT_TRUE(std::filesystem::exists(data / "save" / "prefs.sqlite3"));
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
    EXPECT_EQ(run.Output, "kav-sim: " + GetParam().ExpectedLine + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SimBadContentTest,
    ::testing::Values(
        BadContentCase{"WrongType", R"({"Swipe": {"TimeThreshold": "fast", "ScreenPercentage": 0.15}})",
                       "content/core.json: Swipe.TimeThreshold: expected a number greater than 0"},
        BadContentCase{"OutOfRange", R"({"Swipe": {"TimeThreshold": 0.5, "ScreenPercentage": 1.5}})",
                       "content/core.json: Swipe.ScreenPercentage: expected a number from 0 to 1"},
        BadContentCase{"Missing", R"({"Swipe": {"TimeThreshold": 0.5}})",
                       "content/core.json: Swipe.ScreenPercentage: expected a number from 0 to 1 (missing)"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SimStartUpTest, AMissingContentFileStopsStartUp)
{
    KavTest::TempDir dir;
    const RunResult run = RunSim("--memory-save --content '" + dir.Path().string() + "'");
    EXPECT_EQ(run.ExitCode, Kav::App::START_UP_FAILED_EXIT_CODE);
    EXPECT_NE(run.Output.find("content/core.json: cannot read the file"), std::string::npos) << run.Output;
}

TEST(SimStartUpTest, ASaveThatIsNotADatabaseStopsStartUpAndIsLeftAsItWas)
{
    KavTest::TempDir data;
    const auto save = data.WriteFile("prefs.sqlite3", "not a database, but somebody's progress");
    const RunResult run = RunSim("--data-dir '" + data.Path().string() + "'");
    EXPECT_EQ(run.ExitCode, Kav::App::START_UP_FAILED_EXIT_CODE);
    EXPECT_NE(run.Output.find(save.string()), std::string::npos) << run.Output;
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
                      UsageCase{"NotANumber", "--frames ten", "'--frames' expects a whole number"},
                      UsageCase{"NegativeSeed", "--seed -1", "'--seed' expects a whole number from 0"},
                      UsageCase{"MissingValue", "--step", "option '--step' needs SECONDS"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
