// The clamped interpolation the kit's timers use.

#include "kit/util/MathfHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using KestrovaHelper::MathfHelper;

namespace {

// Checks the small maths helpers at the edges of their ranges: factors outside 0 to 1, infinity,
// NaN, and values of both float and double size.
TEST(MathfHelperTest, LerpClampsTheFactorToZeroToOne)
{
    const struct {
        double A, B, T, Expected;
    } CASES[] = {
        {10.0, 20.0, 0.0, 10.0}, {10.0, 20.0, 0.25, 12.5}, {10.0, 20.0, 1.0, 20.0},
        {10.0, 20.0, -3.0, 10.0}, {10.0, 20.0, 7.0, 20.0}, {20.0, 10.0, 0.5, 15.0},
    };
    for (const auto& entry : CASES)
        EXPECT_DOUBLE_EQ(MathfHelper::Lerp(entry.A, entry.B, entry.T), entry.Expected) << entry.T;
}

TEST(MathfHelperTest, Clamp01KeepsValuesInsideAndPassesNaNThrough)
{
    EXPECT_EQ(MathfHelper::Clamp01(-0.5), 0.0);
    EXPECT_EQ(MathfHelper::Clamp01(0.3), 0.3);
    EXPECT_EQ(MathfHelper::Clamp01(std::numeric_limits<double>::infinity()), 1.0);
    // NaN compares unequal to everything, itself included, so it needs isnan in place of
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(MathfHelper::Clamp01(std::numeric_limits<double>::quiet_NaN())));
}

TEST(MathfHelperTest, MinMaxAndAbsInBothPrecisions)
{
    EXPECT_EQ(MathfHelper::Max(1.5f, -2.0f), 1.5f);
    EXPECT_EQ(MathfHelper::Min(1.5f, -2.0f), -2.0f);
    // Values near 1e300 are far beyond the range of float, so a detour through float would turn
    // them into infinity and fail here.
    EXPECT_EQ(MathfHelper::Max(1e300, 1e299), 1e300);
    EXPECT_EQ(MathfHelper::Min(-1e300, 1.0), -1e300);
    EXPECT_EQ(MathfHelper::Abs(-0.25), 0.25);
    EXPECT_EQ(MathfHelper::Abs(3.0), 3.0);
}

} // namespace
