// The balance report's arithmetic on small hand-made tables: percentiles interpolated between
// ranks, and the summary by run number (spreads, cleared chapters, median gold) over seeds.

#include "app/sim/BalanceReport.h"
#include "app/sim/BalanceSummary.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Kav::App::Sim::BalanceReport;
using Kav::App::Sim::BalanceSummary;
using Kav::App::Sim::SimRunResult;
using Kav::App::Sim::SimSeedResult;

struct PercentileCase {
    const char* Name;
    std::vector<double> Values;
    double Fraction;
    double Expected;
};

class PercentileTest : public ::testing::TestWithParam<PercentileCase> {};

TEST_P(PercentileTest, InterpolatesBetweenTheNearestRanks)
{
    EXPECT_DOUBLE_EQ(BalanceSummary::Percentile(GetParam().Values, GetParam().Fraction), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PercentileTest,
    ::testing::Values(PercentileCase{"MedianOfAnEvenCount", {4, 1, 3, 2}, 0.5, 2.5},
                      PercentileCase{"MedianOfAnOddCount", {9, 1, 5}, 0.5, 5.0},
                      PercentileCase{"TenthBetweenTheFirstTwo", {40, 10, 30, 20}, 0.1, 13.0},
                      PercentileCase{"NinetiethBetweenTheLastTwo", {40, 10, 30, 20}, 0.9, 37.0},
                      PercentileCase{"TenthOfElevenIsTheSecond", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.1, 1.0},
                      PercentileCase{"OneValue", {7}, 0.9, 7.0},
                      PercentileCase{"Repeated", {3, 3, 3, 8}, 0.5, 3.0},
                      PercentileCase{"Minimum", {5, 2, 9}, 0.0, 2.0},
                      PercentileCase{"Maximum", {5, 2, 9}, 1.0, 9.0},
                      PercentileCase{"NoValues", {}, 0.5, 0.0}),
    [](const auto& info) { return std::string(info.param.Name); });

// A seed's runs as (level reached, best level, gold banked).
SimSeedResult Seed(uint32_t seed, const std::vector<std::array<int32_t, 3>>& runs)
{
    SimSeedResult result;
    result.Seed = seed;
    for (const auto& [level, best, gold] : runs) {
        SimRunResult run;
        run.Run = static_cast<int32_t>(result.Runs.size()) + 1;
        run.LevelReached = level;
        run.MaxLevelReached = best;
        run.GoldBanked = gold;
        result.Runs.push_back(run);
    }
    return result;
}

// Two chapters of 10 and 5 levels: the first ends at level 10, the second at 15.
const std::vector<int32_t> CHAPTER_LEVELS = {10, 5};

class BalanceByRunTest : public ::testing::Test {
protected:
    // Seed 2's second run falls short of its first; seed 4 stopped after one run.
    std::vector<SimSeedResult> m_Seeds = {
        Seed(1, {{5, 5, 100}, {8, 8, 160}}),
        Seed(2, {{11, 11, 300}, {9, 11, 200}}),
        Seed(3, {{10, 10, 250}, {16, 16, 500}}),
        Seed(4, {{2, 2, 40}}),
    };
};

TEST_F(BalanceByRunTest, SpreadsAndGoldAreOverTheSeedsThatPlayedTheRun)
{
    const auto summary = BalanceSummary::ByRun(m_Seeds, CHAPTER_LEVELS, 2);
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_EQ(summary[0].Run, 1);
    EXPECT_EQ(summary[0].Seeds, 4);
    // Levels 2, 5, 10, 11.
    EXPECT_DOUBLE_EQ(summary[0].LevelReached.Median, 7.5);
    EXPECT_DOUBLE_EQ(summary[0].LevelReached.P10, 2.9);
    EXPECT_DOUBLE_EQ(summary[0].LevelReached.P90, 10.7);
    EXPECT_DOUBLE_EQ(summary[0].GoldBankedMedian, 175.0);

    EXPECT_EQ(summary[1].Seeds, 3);
    // Levels 8, 9, 16; best levels 8, 11, 16.
    EXPECT_DOUBLE_EQ(summary[1].LevelReached.Median, 9.0);
    EXPECT_DOUBLE_EQ(summary[1].MaxLevelReached.Median, 11.0);
    EXPECT_DOUBLE_EQ(summary[1].MaxLevelReached.P90, 15.0);
    EXPECT_DOUBLE_EQ(summary[1].GoldBankedMedian, 200.0);
}

TEST_F(BalanceByRunTest, AChapterIsClearedPastItsLastLevelAndStaysCleared)
{
    const auto summary = BalanceSummary::ByRun(m_Seeds, CHAPTER_LEVELS, 2);
    ASSERT_EQ(summary.size(), 2u);
    ASSERT_EQ(summary[0].ChaptersCleared.size(), 2u);
    // Run 1: only seed 2 went beyond level 10; seed 3 stopped on it.
    EXPECT_DOUBLE_EQ(summary[0].ChaptersCleared[0], 0.25);
    EXPECT_DOUBLE_EQ(summary[0].ChaptersCleared[1], 0.0);
    // Run 2: seed 2 keeps its clear from run 1 despite its shorter run, seed 3 passes both ends.
    EXPECT_DOUBLE_EQ(summary[1].ChaptersCleared[0], 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(summary[1].ChaptersCleared[1], 1.0 / 3.0);
}

TEST_F(BalanceByRunTest, RunsNobodyPlayedAreEmptyRows)
{
    const auto summary = BalanceSummary::ByRun(m_Seeds, CHAPTER_LEVELS, 3);
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[2].Seeds, 0);
    EXPECT_DOUBLE_EQ(summary[2].MaxLevelReached.Median, 0.0);
    EXPECT_EQ(summary[2].ChaptersCleared, (std::vector<double>{0.0, 0.0}));
}

TEST_F(BalanceByRunTest, TheTableHasARowPerRunAndNamesTheChapters)
{
    Kav::App::Sim::SimBatch::Options options;
    options.FirstSeed = 1;
    options.LastSeed = 4;
    options.Runs = 2;
    const BalanceReport report(options, {{"A", "Green Field", 10}, {"B", "Old Keep", 5}}, m_Seeds);
    const std::string table = report.Table();
    EXPECT_NE(table.find("\n1       2.9   7.5  10.7     2.9   7.5  10.7    25%    0%  175\n"), std::string::npos)
        << table;
    EXPECT_NE(table.find("\n2       8.2   9.0  14.6     8.6  11.0  15.0    67%   33%  200\n"), std::string::npos)
        << table;
    EXPECT_NE(table.find("ch1 Green Field (levels 1-10), ch2 Old Keep (levels 11-15)"), std::string::npos) << table;

    // The chart: the band and two median lines, and one line per chapter, with its name.
    const std::string chart = report.Chart();
    EXPECT_EQ(chart.rfind("<svg ", 0), 0u);
    EXPECT_EQ(chart.find("</svg>\n"), chart.size() - 7);
    std::size_t lines = 0;
    for (std::size_t at = chart.find("<polyline"); at != std::string::npos; at = chart.find("<polyline", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u + 2u);
    EXPECT_NE(chart.find("<polygon"), std::string::npos);
    EXPECT_NE(chart.find(">2 Old Keep</text>"), std::string::npos);
}

} // namespace
