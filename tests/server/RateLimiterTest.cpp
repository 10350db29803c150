// The token buckets behind the rate limits: a burst, its refill over time, names apart, no limit
// at rate 0, and a bounded number of remembered names.

#include "server/RateLimiter.h"

#include <gtest/gtest.h>

namespace {

using Kav::Server::RateLimiter;

TEST(RateLimiterTest, ABurstIsSpentAndRefillsAtTheRate)
{
    RateLimiter limiter(120.0, 3.0);  // two a second
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(limiter.Allow("a", 10.0)) << i;
    }
    EXPECT_FALSE(limiter.Allow("a", 10.0));
    EXPECT_TRUE(limiter.Allow("b", 10.0)) << "names have their own buckets";
    EXPECT_FALSE(limiter.Allow("a", 10.4));
    EXPECT_TRUE(limiter.Allow("a", 10.5));
    EXPECT_FALSE(limiter.Allow("a", 10.5));
    // A long pause refills up to the burst, no further.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(limiter.Allow("a", 1000.0)) << i;
    }
    EXPECT_FALSE(limiter.Allow("a", 1000.0));
}

TEST(RateLimiterTest, AClockGoingBackwardsGivesNothingBack)
{
    RateLimiter limiter(60.0, 1.0);
    EXPECT_TRUE(limiter.Allow("a", 100.0));
    EXPECT_FALSE(limiter.Allow("a", 50.0));
    EXPECT_FALSE(limiter.Allow("a", 100.5));
    EXPECT_TRUE(limiter.Allow("a", 101.0));
}

TEST(RateLimiterTest, RateZeroMeansNoLimit)
{
    RateLimiter limiter(0.0, 1.0);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(limiter.Allow("a", 0.0));
    }
}

TEST(RateLimiterTest, RememberedNamesAreBoundedWithoutFreeingABusyName)
{
    RateLimiter limiter(60.0, 2.0, 100);
    ASSERT_TRUE(limiter.Allow("busy", 0.0));
    ASSERT_TRUE(limiter.Allow("busy", 0.0));
    for (int i = 0; i < 99; ++i) {
        limiter.Allow("idle" + std::to_string(i), 0.0);
    }
    ASSERT_EQ(limiter.TrackedNames(), 100u);
    // Later the idle names have refilled and are forgotten; the busy one has not.
    EXPECT_TRUE(limiter.Allow("new", 1.5));
    EXPECT_EQ(limiter.TrackedNames(), 2u);
    EXPECT_TRUE(limiter.Allow("busy", 1.5));
    EXPECT_FALSE(limiter.Allow("busy", 1.5)) << "the busy name kept its bucket";
}

}  // namespace
