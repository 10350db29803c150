// kav-sim's batch of seeds as a user runs it: each seed on its own fresh save in worker processes,
// a report that does not depend on the number of workers, the files of --report, and the bad
// values of the batch options, which stop it with one line.

#include "app/host/HostStartUp.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using RunResult = KavTest::ProgramRun;

// Runs the simulator through the shell and captures its output. With standard error merged in, a
// test sees messages and progress too; without it, Output holds standard output alone, which is
// needed where it is parsed as JSON or compared between runs.
RunResult RunSim(const std::string& arguments, bool withStandardError = true)
{
    return KavTest::RunProgram(std::string("'") + KAV_SIM_PATH + "' " + arguments +
                               (withStandardError ? " 2>&1" : " 2>/dev/null"));
}

// A file that cannot be opened gives an empty string, not an error, so callers have to rule out an
// empty text themselves.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Quick runs: few frames per game second.
const std::string SHORT_RUNS = "--speed 5 --step 0.05 ";

class SimBatchTest : public ::testing::Test {
protected:
    // Seeds 1 to 4, two runs each, with the given workers; the report's folder is kept.
    RunResult Batch(int jobs, const KavTest::TempDir& dir)
    {
        // Standard error is left out, so the output can be compared between batches with different
        // numbers of workers.
        return RunSim(SHORT_RUNS + "--seeds 1..4 --runs 2 --jobs " + std::to_string(jobs) + " --report '" +
                          dir.Path().string() + "'",
                      false);
    }
};

TEST_F(SimBatchTest, OneWorkerAndFourWorkersWriteTheSameReport)
{
    // Each batch writes to its own folder, or the second would overwrite the files the first is
    // compared with.
    KavTest::TempDir one, four;
    const RunResult serial = Batch(1, one);
    const RunResult parallel = Batch(4, four);
    ASSERT_EQ(serial.ExitCode, 0) << serial.Output;
    ASSERT_EQ(parallel.ExitCode, 0) << parallel.Output;
    const std::string report = ReadFile(one / "report.json");
    // Without this, two missing reports would both read as empty and pass as equal.
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report, ReadFile(four / "report.json"));
    EXPECT_EQ(ReadFile(one / "report.svg"), ReadFile(four / "report.svg"));
    EXPECT_EQ(serial.Output, parallel.Output); // the table

    // The wall clock's figures are kept apart, with the workers used.
    const nlohmann::json timing = nlohmann::json::parse(ReadFile(four / "timing.json"), nullptr, false);
    // Parsing is told not to throw, so a missing or broken file arrives as a discarded value and
    // fails here with a plain assertion.
    ASSERT_TRUE(timing.is_object());
    EXPECT_EQ(timing["jobs"], 4);
    EXPECT_EQ(timing["seeds"].size(), 4u);
    // Measured times differ from run to run, so one of them in the report would break the equality
    // checked above.
    EXPECT_EQ(report.find("wallSeconds"), std::string::npos);
}

TEST_F(SimBatchTest, EachSeedPlaysAsTheSimulatorPlaysItAloneOnAFreshSave)
{
    KavTest::TempDir dir;
    // Three workers for four seeds, so the work does not divide evenly and some worker has to play
    // more than one seed.
    const RunResult batch = Batch(3, dir);
    ASSERT_EQ(batch.ExitCode, 0) << batch.Output;
    const nlohmann::json report = nlohmann::json::parse(ReadFile(dir / "report.json"), nullptr, false);
    ASSERT_TRUE(report.is_object());
    ASSERT_EQ(report["seeds"].size(), 4u);
    EXPECT_EQ(report["options"]["firstSeed"], 1);
    EXPECT_EQ(report["options"]["runs"], 2);
    // The summary has one entry per run number, not per seed: two runs give two entries, and the
    // second still covers all four seeds.
    ASSERT_EQ(report["summary"].size(), 2u);
    EXPECT_EQ(report["summary"][1]["seeds"], 4);
    EXPECT_EQ(report["summary"][0]["chaptersCleared"].size(), report["chapters"].size());

    std::map<std::string, int> economyTotals;
    std::size_t skillUses = 0;
    // Two of the four seeds are replayed as a sample. The batch starts at seed 1, so seed 3 is
    // found at index 2 of the report.
    for (int seed : {1, 3}) {
        const RunResult alone = RunSim(SHORT_RUNS + "--memory-save --json --runs 2 --seed " + std::to_string(seed), false);
        ASSERT_EQ(alone.ExitCode, 0) << alone.Output;
        const nlohmann::json runs = nlohmann::json::parse(alone.Output)["runs"];
        const nlohmann::json& played = report["seeds"][seed - 1];
        EXPECT_EQ(played["seed"], seed);
        ASSERT_EQ(played["runs"].size(), 2u);
        for (std::size_t run = 0; run < 2; ++run) {
            // Every figure of the seed's own output, economy included, except those of the wall clock.
            const nlohmann::json& reported = played["runs"][run];
            std::size_t gameFigures = 0;
            for (const auto& [field, value] : runs[run].items()) {
                // Fields with a wall-clock figure must be absent from the report; the others are
                // counted and compared.
                if (field.find("Wall") != std::string::npos || field.find("wall") != std::string::npos) {
                    EXPECT_FALSE(reported.contains(field)) << field;
                    continue;
                }
                ++gameFigures;
                // A field missing from the report reads as null and so fails as a difference, with
                // the seed, run and field named, instead of throwing.
                EXPECT_EQ(reported.value(field, nlohmann::json()), value)
                    << "seed " << seed << " run " << run + 1 << " " << field;
            }
            // The loop above goes through the fields of the lone run, so it cannot notice extra
            // ones in the report. Equal counts close that gap.
            EXPECT_EQ(reported.size(), gameFigures) << reported.dump();
            // Summed over both seeds and both runs, because a single run may well have none of one
            // kind.
            for (const char* field : {"questsClaimed", "gemsEarned", "chestsOpened"})
                economyTotals[field] += runs[run].value(field, 0);
            // Adds the number of entries in the object, so a skill used several times in one run
            // counts once for that run.
            skillUses += runs[run].value("skillsUsed", nlohmann::json::object()).size();
        }
    }
    // The seeds earn and spend, so a figure the workers dropped would show as a difference above.
    for (const auto& [field, total] : economyTotals)
        EXPECT_GT(total, 0) << field;
    EXPECT_GT(skillUses, 0u);
}

// Keeps standard error in the output, as the progress bar is expected there beside the table. No
// --runs is given, so the "1 run each" it looks for also fixes the default.
TEST(SimBatchOutputTest, PrintsTheTableAndAProgressBar)
{
    const RunResult run = RunSim(SHORT_RUNS + "--seeds 7..8 --jobs 2");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("kav-sim: [------------------------------] 0/2 seeds"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("kav-sim: [##############################] 2/2 seeds"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("seeds 7..8, 1 run each"), std::string::npos) << run.Output;
    // The leading newline ties the 1 to the start of a line, so a digit inside the progress text
    // or the heading cannot match.
    EXPECT_NE(run.Output.find("\n1     "), std::string::npos) << run.Output;
}

// Name becomes part of the test's name, so it may hold only letters, digits and underscores.
// ExpectedLine leaves out the program's prefix and the newline, which the test adds.
struct BadBatchCase {
    const char* Name;
    std::string Arguments;
    std::string ExpectedLine;
};

class SimBatchUsageTest : public ::testing::TestWithParam<BadBatchCase> {};

TEST_P(SimBatchUsageTest, StopsWithOneLine)
{
    const RunResult run = RunSim(GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, Kav::App::USAGE_EXIT_CODE);
    // Compares the whole output, standard error included, so a second line or any progress before
    // the refusal fails the test.
    EXPECT_EQ(run.Output, "kav-sim: " + GetParam().ExpectedLine + "\n");
}

// The beginning shared by the range errors; each case appends the rejected value in quotes. The
// upper limit is the largest unsigned 32-bit number.
const std::string RANGE_EXPECTED = "option '--seeds' expects A..B, two whole numbers from 0 to 4294967295 with A <= B, got ";

// Both ends of a range count: 0..4000000 has valid ends but covers 4000001 seeds, so it meets the
// limit on the number of seeds instead of the range error. The last two cases use values that are
// fine on their own and are refused only in combination.
INSTANTIATE_TEST_SUITE_P(
    Options, SimBatchUsageTest,
    ::testing::Values(
        BadBatchCase{"RangeBackwards", "--seeds 5..1", RANGE_EXPECTED + "'5..1'"},
        BadBatchCase{"RangeWithoutEnd", "--seeds 3..", RANGE_EXPECTED + "'3..'"},
        BadBatchCase{"OneSeed", "--seeds 3", RANGE_EXPECTED + "'3'"},
        BadBatchCase{"NegativeSeed", "--seeds -1..4", RANGE_EXPECTED + "'-1..4'"},
        BadBatchCase{"TooManySeeds", "--seeds 0..4000000",
                     "option '--seeds' covers at most 1000000 seeds, got '0..4000000'"},
        BadBatchCase{"NoJobs", "--seeds 1..2 --jobs 0", "option '--jobs' expects a whole number from 1 to 1024, got '0'"},
        BadBatchCase{"JobsNotANumber", "--jobs many", "option '--jobs' expects a whole number from 1 to 1024, got 'many'"},
        BadBatchCase{"SeedAndSeeds", "--seed 2 --seeds 1..3", "option '--seeds' replaces '--seed': give one of them"},
        BadBatchCase{"SavedData", "--seeds 1..3 --data-dir somewhere",
                     "option '--data-dir' cannot go with '--seeds', '--jobs' or '--report': every seed plays a fresh "
                     "save in memory"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
