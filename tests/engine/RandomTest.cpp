/*
 * Draws many numbers from seeded generators and checks that a seed fixes the sequence, that
 * integer ranges leave out their upper bound and that float ranges stay within both bounds.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(RandomTest, TheSameSeedDrawsTheSameNumbersAndReseedingReplays)
{
    Eng::Random a(42);
    Eng::Random b(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        const int value = a.Range(0, 1000);
        EXPECT_EQ(value, b.Range(0, 1000));
        first.push_back(value);
    }
    a.InitState(42);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.Range(0, 1000), first[i]);
    Eng::Random c(43);
    int same = 0;
    for (int i = 0; i < 100; ++i)
        same += c.Range(0, 1000) == first[i];
    // With 1000 possible values, 100 draws match by chance about 0.1 times, so a limit of 10 still
    // catches a seed that is ignored.
    EXPECT_LT(same, 10);
}

TEST(RandomTest, IntegerDrawsCoverLowUpToButNotIncludingHigh)
{
    Eng::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // An empty or reversed range gives its low bound.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 1), 5);
    // The full int range does not overflow.
    const int wide = random.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, FloatDrawsStayWithinBothBounds)
{
    Eng::Random random(9);
    // Both start at the opposite end, so the draws must move them. Of 100,000 even draws about 100
    // fall below 0.001.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float value = random.Range(0.0f, 1.0f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

} // namespace
