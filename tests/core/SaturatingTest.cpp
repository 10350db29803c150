// Game values turned into whole numbers saturate at the ends of the range instead of overflowing:
// a gold gain far above the 32-bit range pays the most gold there is, and sums stop at the end.

#include "core/systems/Saturating.h"
#include "gameplay/towers/TowerStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace Kav::Core::Systems;

constexpr int32_t INT32_HIGHEST = std::numeric_limits<int32_t>::max();
constexpr int32_t INT32_LOWEST = std::numeric_limits<int32_t>::min();
constexpr int64_t INT64_HIGHEST = std::numeric_limits<int64_t>::max();
constexpr int64_t INT64_LOWEST = std::numeric_limits<int64_t>::min();

struct ConversionCase {
    double Value;
    int32_t Truncated32;
    int32_t Rounded32;
    int64_t Rounded64;
};

TEST(SaturatingTest, ConversionsKeepInRangeValuesAndCapTheRest)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const ConversionCase cases[] = {
        {2.5, 2, 2, 2},
        {3.5, 3, 4, 4},
        {-2.7, -2, -3, -3},
        {2147483647.0, INT32_HIGHEST, INT32_HIGHEST, 2147483647},
        {2147483648.0, INT32_HIGHEST, INT32_HIGHEST, 2147483648},
        {-2147483649.0, INT32_LOWEST, INT32_LOWEST, -2147483649},
        {1e20, INT32_HIGHEST, INT32_HIGHEST, INT64_HIGHEST},
        {-1e20, INT32_LOWEST, INT32_LOWEST, INT64_LOWEST},
        {9223372036854775807.0, INT32_HIGHEST, INT32_HIGHEST, INT64_HIGHEST}, // 2^63 as a double
        {infinity, INT32_HIGHEST, INT32_HIGHEST, INT64_HIGHEST},
        {-infinity, INT32_LOWEST, INT32_LOWEST, INT64_LOWEST},
        {std::nan(""), 0, 0, 0},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(SaturatingInt32(c.Value), c.Truncated32) << c.Value;
        EXPECT_EQ(RoundToInt32(c.Value), c.Rounded32) << c.Value;
        EXPECT_EQ(RoundToInt64(c.Value), c.Rounded64) << c.Value;
    }
}

TEST(SaturatingTest, SumsStopAtTheEndsOfTheRange)
{
    EXPECT_EQ(SaturatingAdd(INT32_HIGHEST - 5, 3), INT32_HIGHEST - 2);
    EXPECT_EQ(SaturatingAdd(INT32_HIGHEST - 5, 24), INT32_HIGHEST);
    EXPECT_EQ(SaturatingAdd(INT32_LOWEST + 1, -2), INT32_LOWEST);
    EXPECT_EQ(SaturatingAdd(INT32_HIGHEST, INT32_LOWEST), -1);
    EXPECT_EQ(SaturatingAdd(INT64_HIGHEST, int64_t{1}), INT64_HIGHEST);
    EXPECT_EQ(SaturatingAdd(INT64_LOWEST, int64_t{-1}), INT64_LOWEST);
}

// The reported fault: a gold gain above the 32-bit range reached a plain cast and the run paid a
// wrapped amount.
TEST(SaturatingTest, AHugeGoldGainPaysTheMostGoldThereIs)
{
    Kav::Metagame::Towers::TowerStats stats;
    stats.GoldGain.BaseValue = 1e10f;
    stats.GoldGain.Calculation = Kav::Core::Stats::AdvancedStat::e_Calculation::Add;
    stats.GoldGain.CalculateLeveledValue(1);
    EXPECT_EQ(stats.GetRealGold(3), INT32_HIGHEST);
    stats.GoldGain.BaseValue = 1.5f;
    stats.GoldGain.CalculateLeveledValue(1);
    EXPECT_EQ(stats.GetRealGold(3), 4);
}

} // namespace
