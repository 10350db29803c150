// The game's social SDK over the vendor stand-in: the start task in each of the stand-in's answer
// modes (a sequence awaiting it resumes on the main thread), one pending start shared, and the same
// SDK reached by the kit's privacy set-up, which sets its tracking flag.

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/privacy/RegionHelper.h"
#include "kit/privacy/ScriptedRegionSource.h"
#include "kit/privacy/SocialPlatform.h"
#include "kit/adverts/AdvertHelper.h"
#include "kit/save/PauseHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "metagame/privacy/SocialSdk.h"
#include "support/HeadlessEngine.h"
#include "vendors/social/SocialSdkStandIn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using Kav::Metagame::Privacy::SocialSdk;
using Vendors::e_SocialAnswer;

// Awaits the SDK's start as the menu's start-up does and notes where it resumed.
class StartAwaiter final : public Eng::Behaviour {
public:
    // Stays empty until the sequence has got past its co_await, so the tests read an empty value
    // as "not resumed yet".
    std::optional<std::thread::id> ResumedOn;

protected:
    void Start() override { StartSequence(AwaitStart(), "AwaitSocialStart"); }

private:
    Eng::Sequence AwaitStart()
    {
        co_await SocialSdk::Initialize();
        // Runs on whichever thread resumed the sequence, so the id tells a resume inside the SDK's
        // callback from one on the main thread.
        ResumedOn = std::this_thread::get_id();
    }
};

class SocialSdkTest : public KavTest::EngineFixture {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll()
    {
        // The SDK and the helpers are reached through static calls, so their state outlives a
        // test. Resetting before and after keeps a held answer or a tracking flag from reaching
        // the next one.
        SocialSdk::ResetStandIn();
        KestrovaHelper::PrivacyHelper::ResetForTests();
        KestrovaHelper::AdvertHelper::ResetForTests();
        KestrovaHelper::SaveGameHelper::ResetForTests();
        KestrovaHelper::PauseHelper::ResetForTests();
    }

    StartAwaiter& AwaitStart() { return *Engine().CreateGameObject("Awaiter")->AddComponent<StartAwaiter>(); }
};

TEST_F(SocialSdkTest, ByDefaultTheStartIsAnsweredInsideTheCall)
{
    EXPECT_FALSE(SocialSdk::IsInitialized());
    Eng::Task<void> start = SocialSdk::Initialize();
    EXPECT_TRUE(start.IsCompleted());
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(KestrovaHelper::SocialPlatform::SocialSdk(), &SocialSdk::StandIn());
}

TEST_F(SocialSdkTest, AHeldStartIsOnePendingTaskUntilCompleted)
{
    SocialSdk::SetHoldAnswers(true);
    StartAwaiter& awaiter = AwaitStart();
    Frames(3);
    // The awaiter asks for the start as well, yet the call count below stays at 1: a call made
    // while a start is pending joins it.
    Eng::Task<void> again = SocialSdk::Initialize();
    EXPECT_FALSE(again.IsCompleted());
    EXPECT_FALSE(awaiter.ResumedOn.has_value());
    EXPECT_EQ(SocialSdk::StandIn().InitializeCalls(), 1) << "a pending start is not started twice";

    SocialSdk::CompleteHeldInitialization();
    EXPECT_TRUE(again.IsCompleted());
    Frames(1);
    ASSERT_TRUE(awaiter.ResumedOn.has_value());
    EXPECT_EQ(*awaiter.ResumedOn, std::this_thread::get_id());
    EXPECT_TRUE(SocialSdk::IsInitialized());
}

TEST_F(SocialSdkTest, ADelayedAnswerFromTheSdkThreadResumesTheAwaiterOnTheMainThread)
{
    SocialSdk::StandIn().SetAnswer(e_SocialAnswer::Delayed);
    SocialSdk::StandIn().SetAnswerDelay(std::chrono::milliseconds(5));
    StartAwaiter& awaiter = AwaitStart();
    Frames(1);
    // The callback must have arrived before the next check, or an empty ResumedOn would prove
    // nothing. No frame runs in between, so a value there would come from the callback itself.
    ASSERT_TRUE(SocialSdk::StandIn().WaitForPendingCallbacks());
    EXPECT_FALSE(awaiter.ResumedOn.has_value()) << "resumed inside the SDK's callback";
    Frames(1);
    ASSERT_TRUE(awaiter.ResumedOn.has_value());
    EXPECT_EQ(*awaiter.ResumedOn, std::this_thread::get_id());
}

TEST_F(SocialSdkTest, ThePrivacySetUpReachesTheSdkTheGameStarted)
{
    KestrovaHelper::ScriptedRegionSource region(std::string("DE"));
    // The region source is declared first, so it is destroyed after the scope that was given it.
    KestrovaHelper::ScopedRegionSource scope(region);
    KestrovaHelper::PrivacyHelper::SetGdprAcceptedTracking(true);
    // The start comes before the privacy set-up because SocialPlatform holds no SDK after a reset,
    // and the set-up would have nothing to flag.
    SocialSdk::Initialize();
    KestrovaHelper::PrivacyHelper::Initialise();
    EXPECT_EQ(SocialSdk::StandIn().AdvertiserTrackingEnabled(), true);
}

TEST_F(SocialSdkTest, ResetForgetsTheStartAndUninstallsTheStandIn)
{
    SocialSdk::SetHoldAnswers(true);
    Eng::Task<void> held = SocialSdk::Initialize();
    SocialSdk::ResetStandIn();
    EXPECT_EQ(KestrovaHelper::SocialPlatform::SocialSdk(), nullptr);
    EXPECT_FALSE(SocialSdk::IsInitialized());
    // Answering now again, inside the call: the held state went with the reset.
    EXPECT_TRUE(SocialSdk::Initialize().IsCompleted());
    // The reset drops the pending start without completing it, and the new start has a task of its
    // own: whoever still holds the old task sees it stay uncompleted.
    EXPECT_FALSE(held.IsCompleted());
}

} // namespace
