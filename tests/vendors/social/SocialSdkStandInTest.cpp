// The social SDK stand-in's three ways of answering a start, its callbacks for later starts, the
// recorded tracking flag, and a reset that drops an answer still on its way.

#include "vendors/social/SocialSdkStandIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Vendors::e_SocialAnswer;
using Vendors::SocialSdkStandIn;

TEST(SocialSdkStandInTest, ImmediateAnswersInsideTheCallAndLaterStartsAnswerAtOnce)
{
    SocialSdkStandIn sdk;
    // A plain int is enough here, because the callback runs inside Initialize() on the test's own
    // thread.
    int answers = 0;
    sdk.Initialize([&] { ++answers; });
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(sdk.IsInitialized());
    // The SDK is already initialised, yet the new callback is still answered, and the call is
    // counted like the first.
    sdk.Initialize([&] { ++answers; });
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(sdk.InitializeCalls(), 2);
}

TEST(SocialSdkStandInTest, DelayedAnswersEveryWaitingStartFromItsOwnThread)
{
    SocialSdkStandIn sdk;
    sdk.SetAnswer(e_SocialAnswer::Delayed);
    sdk.SetAnswerDelay(std::chrono::milliseconds(10));
    std::atomic<int> answers{0};
    std::atomic<bool> offMainThread{true};
    const auto main = std::this_thread::get_id();
    auto onInitialized = [&] {
        offMainThread = offMainThread && std::this_thread::get_id() != main;
        ++answers;
    };
    sdk.Initialize(onInitialized);
    // Made before the first answer is due, so both callbacks wait together and the count goes from
    // 0 straight to 2 answers by the end of the wait.
    sdk.Initialize(onInitialized);
    EXPECT_EQ(answers.load(), 0);
    ASSERT_TRUE(sdk.WaitForPendingCallbacks());
    EXPECT_EQ(answers.load(), 2);
    EXPECT_TRUE(offMainThread.load());
    EXPECT_TRUE(sdk.IsInitialized());
}

TEST(SocialSdkStandInTest, HeldAnswersOnlyWhenReleasedAndReleasingTwiceDoesNothing)
{
    SocialSdkStandIn sdk;
    sdk.SetAnswer(e_SocialAnswer::Held);
    int answers = 0;
    // Nothing is held yet, so this must neither fail nor release the start that follows.
    sdk.ReleaseHeld();
    sdk.Initialize([&] { ++answers; });
    EXPECT_TRUE(sdk.HasHeldStart());
    // A held start does not count as initialised; that changes only with the release.
    EXPECT_FALSE(sdk.IsInitialized());
    sdk.ReleaseHeld();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(sdk.IsInitialized());
    sdk.ReleaseHeld();
    EXPECT_EQ(answers, 1);
}

TEST(SocialSdkStandInTest, RecordsTheTrackingFlag)
{
    SocialSdkStandIn sdk;
    // Three states are kept apart: never set, set to false and set to true.
    EXPECT_EQ(sdk.AdvertiserTrackingEnabled(), std::nullopt);
    sdk.SetAdvertiserTrackingEnabled(false);
    EXPECT_EQ(sdk.AdvertiserTrackingEnabled(), false);
    sdk.SetAdvertiserTrackingEnabled(true);
    EXPECT_EQ(sdk.AdvertiserTrackingEnabled(), true);
}

TEST(SocialSdkStandInTest, ResetDropsADelayedAnswerAndStartsFresh)
{
    SocialSdkStandIn sdk;
    sdk.SetAnswer(e_SocialAnswer::Delayed);
    sdk.SetAnswerDelay(std::chrono::milliseconds(20));
    std::atomic<int> answers{0};
    sdk.Initialize([&] { ++answers; });
    sdk.SetAdvertiserTrackingEnabled(true);
    // Comes well within the 20 ms delay, while the answer is still pending. Waiting afterwards
    // gives a wrongly kept callback the chance to show up in the count.
    sdk.Reset();
    ASSERT_TRUE(sdk.WaitForPendingCallbacks());
    EXPECT_EQ(answers.load(), 0);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_EQ(sdk.AdvertiserTrackingEnabled(), std::nullopt);
    // The reset also puts the answer mode back from Delayed to its default, along with the
    // tracking flag.
    EXPECT_EQ(sdk.Answer(), e_SocialAnswer::Immediate);
}

} // namespace
