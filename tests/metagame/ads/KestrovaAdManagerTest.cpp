// The game's rewarded adverts and per-placement caps: caps counted on the saved capped-ad records
// (surviving a reload of the save) within the window after the latest counted advert, and shows
// through the real advert kit on a scripted mediation stand-in, answered once on the main thread.

#include "kit/adverts/AdvertHelper.h"
#include "kit/adverts/MediationAdapter.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/queue/ExecutionHelper.h"
#include "kit/save/PauseHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/PlayerDataFixture.h"
#include "vendors/mediation/MediationSdkStandIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Kav::Metagame::KestrovaAdManager;
using Kav::Metagame::MonetizationData;
using Kav::Metagame::PlayerCloudData;
using KestrovaHelper::AdvertHelper;
using Vendors::MediationSdkStandIn;

class KestrovaAdManagerTest : public KavTest::PlayerDataFixture {
protected:
    std::shared_ptr<MediationSdkStandIn> Sdk = std::make_shared<MediationSdkStandIn>();

    void SetUp() override
    {
        // The reset has to come first: it clears what an earlier test left in the static helpers,
        // and the adapter installed next must outlast it.
        ResetKit();
        AdvertHelper::SetPlatform(std::make_unique<AdvertHelper::MediationAdapter>(Sdk));
        PlayerCloudData::LoadLocalData();
    }
    void TearDown() override { ResetKit(); }

    static void ResetKit()
    {
        AdvertHelper::ResetForTests();
        KestrovaHelper::PrivacyHelper::ResetForTests();
        KestrovaHelper::ExecutionHelper::ResetForTests();
        KestrovaHelper::SaveGameHelper::ResetForTests();
        KestrovaHelper::PauseHelper::ResetForTests();
    }

    void Settle(int rounds = 3)
    {
        for (int i = 0; i < rounds; ++i) {
            ASSERT_TRUE(Sdk->WaitForIdle());
            Frames(1);
        }
    }

    // Brings the kit from nothing to one loaded rewarded advert. Privacy is initialised before the
    // adverts, and both the start and the load are settled because their results arrive later, not
    // from the call itself.
    void ReadyRewarded()
    {
        KestrovaHelper::PrivacyHelper::Initialise();
        ASSERT_TRUE(AdvertHelper::Initialise("banner", "interstitial", "rewarded", {}));
        Settle();
        ASSERT_TRUE(AdvertHelper::RequestRewarded());
        Settle();
        ASSERT_TRUE(KestrovaAdManager::IsRewardedVideoAvailable());
    }

    // Wall-clock seconds pass (the engine's frames are not needed for the caps).
    void Wait(double seconds) { Headless.Clock().Advance(seconds); }

    // Two counters rather than a flag, so that a repeated answer, or one of both kinds, shows up
    // in the sum.
    struct Answers {
        int Completed = 0;
        int Failed = 0;
    };
    // The callbacks hold a reference to the caller's counters, so these must outlive the show.
    // Tests settle before their local Answers goes out of scope.
    static void Show(Answers& answers)
    {
        KestrovaAdManager::ShowRewardedVideo([&answers] { ++answers.Completed; }, [&answers] { ++answers.Failed; });
    }
};

// --- Caps ---------------------------------------------------------------------------------------------

struct CapCase {
    // Also the stem of the save keys: "SuperSpeed" is stored under "SuperSpeedCap" and
    // "SuperSpeedCapTime".
    const char* Placement;
    int Cap;
};

class KestrovaAdManagerCapTest : public KestrovaAdManagerTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(KestrovaAdManagerCapTest, CapAllowsItsCountWithinTheWindowAndResetsAfterIt)
{
    const std::string placement = GetParam().Placement;
    const int cap = GetParam().Cap;
    // Asks before it counts, so counts from 0 up to cap - 1 are seen as not capped, and the check
    // after the loop sees a count equal to the cap as capped.
    for (int counted = 0; counted < cap; ++counted) {
        EXPECT_FALSE(KestrovaAdManager::IsRewardedVideoCapped(placement, cap)) << counted << " counted";
        KestrovaAdManager::AddRewardedVideoCap(placement);
        // The wait also runs after the last counted advert, which leaves 10 seconds of the window
        // used up when the loop ends. With a cap of 2, adverts are counted at 0 and 10 seconds and
        // the checks below run at 20.
        Wait(10.0);
    }
    EXPECT_TRUE(KestrovaAdManager::IsRewardedVideoCapped(placement, cap));
    EXPECT_EQ(KestrovaAdManager::GetRewardedVideoCap(placement), cap);
    EXPECT_EQ(Store().GetInt(placement + "Cap"), cap);

    // A new launch reads the same records.
    ReloadFromStore();
    EXPECT_TRUE(KestrovaAdManager::IsRewardedVideoCapped(placement, cap));
    EXPECT_EQ(KestrovaAdManager::GetRewardedVideoCapTimeInSeconds(placement), KavTest::TEST_AD_CAP_TIME - 10);

    // The window runs from the latest counted advert.
    Wait(KavTest::TEST_AD_CAP_TIME - 10 - 1);
    // One second before the end the cap still holds; the remaining time reads 1.
    EXPECT_TRUE(KestrovaAdManager::IsRewardedVideoCapped(placement, cap));
    EXPECT_EQ(KestrovaAdManager::GetRewardedVideoCapTimeInSeconds(placement), 1);
    // Kept to show below that the end of the window clears the count but leaves the saved time as
    // it was.
    const std::string windowEnd = Store().GetString(placement + "CapTime");

    // Now exactly nothing remains, and that already counts as over: the boundary second belongs to
    // the time after the window.
    Wait(1.0);
    EXPECT_FALSE(KestrovaAdManager::IsRewardedVideoCapped(placement, cap));
    EXPECT_EQ(KestrovaAdManager::GetRewardedVideoCap(placement), 0);
    EXPECT_EQ(Store().GetInt(placement + "Cap"), 0);
    EXPECT_EQ(Store().GetString(placement + "CapTime"), windowEnd);
    // Reloading proves that the zero comes from the save and not just from memory.
    ReloadFromStore();
    EXPECT_EQ(KestrovaAdManager::GetRewardedVideoCap(placement), 0);
}

// The placement doubles as the test's name suffix, so it must be unique and made of letters,
// digits or underscores. The cap of 1 covers the case where the first counted advert both opens
// the window and fills it.
INSTANTIATE_TEST_SUITE_P(Placements, KestrovaAdManagerCapTest,
                         ::testing::Values(CapCase{"SuperSpeed", 2}, CapCase{"ExpBlessingAd", 3},
                                           CapCase{"DmgBlessingAd", 1}),
                         [](const auto& info) { return std::string(info.param.Placement); });

TEST_F(KestrovaAdManagerTest, AnAdvertCountedLateInTheWindowExtendsIt)
{
    KestrovaAdManager::AddRewardedVideoCap("SuperSpeed");
    Wait(KavTest::TEST_AD_CAP_TIME - 100);
    KestrovaAdManager::AddRewardedVideoCap("SuperSpeed");
    // This is 100 seconds past the end of the first advert's own window, yet both adverts still
    // count, because the second one moved the end. 200 seconds have gone since that second advert,
    // hence the remainder checked below.
    Wait(200);
    EXPECT_TRUE(KestrovaAdManager::IsRewardedVideoCapped("SuperSpeed", 2));
    EXPECT_EQ(KestrovaAdManager::GetRewardedVideoCapTimeInSeconds("SuperSpeed"), KavTest::TEST_AD_CAP_TIME - 200);
}

TEST_F(KestrovaAdManagerTest, CountsMarkTheSectionForTheCloudAndEndedWindowsNegative)
{
    MonetizationData& monetization = *PlayerCloudData::Monetization();
    // Cleared by hand so that the flag tells only about the calls that follow.
    monetization.HasChanged = false;
    // Nothing counted: checking writes nothing.
    EXPECT_FALSE(KestrovaAdManager::IsRewardedVideoCapped("ExpBlessingAd", 1));
    EXPECT_FALSE(monetization.HasChanged);

    KestrovaAdManager::AddRewardedVideoCap("ExpBlessingAd");
    EXPECT_TRUE(monetization.HasChanged);
    Wait(KavTest::TEST_AD_CAP_TIME + 30);
    // The remaining time is not clamped at zero: 30 seconds past the end reads as -30.
    EXPECT_EQ(KestrovaAdManager::GetRewardedVideoCapTimeInSeconds("ExpBlessingAd"), -30);
}

TEST_F(KestrovaAdManagerTest, UnknownPlacementIsNeverCappedAndKeepsNothing)
{
    KestrovaAdManager::AddRewardedVideoCap("ShopGems");
    // A count of 0 would reach a cap of 0 if the numbers alone decided, so the false here comes
    // from the placement being unknown.
    EXPECT_FALSE(KestrovaAdManager::IsRewardedVideoCapped("ShopGems", 0));
    EXPECT_EQ(KestrovaAdManager::GetRewardedVideoCap("ShopGems"), 0);
    EXPECT_EQ(KestrovaAdManager::GetRewardedVideoCapTimeInSeconds("ShopGems"), 0);
    EXPECT_FALSE(Store().HasKey("ShopGemsCap"));
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "Unknown advert placement: ShopGems"));
}

// --- Showing ------------------------------------------------------------------------------------------

struct ShowCase {
    const char* Name;
    MediationSdkStandIn::e_ShowOutcome Outcome;
    int Completed;
    int Failed;
};

class KestrovaAdManagerShowTest : public KestrovaAdManagerTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(KestrovaAdManagerShowTest, ShowAnswersOnceAndLoadsTheNextAdvert)
{
    ReadyRewarded();
    Sdk->SetShowOutcome(GetParam().Outcome);
    Answers answers;
    Show(answers);
    // Nothing is answered inside the call: the SDK reports on its own thread.
    EXPECT_EQ(answers.Completed + answers.Failed, 0);
    Settle();
    EXPECT_EQ(answers.Completed, GetParam().Completed);
    EXPECT_EQ(answers.Failed, GetParam().Failed);
    // A second settling gives a late or repeated answer the chance to arrive before the total is
    // checked.
    Settle();
    EXPECT_EQ(answers.Completed + answers.Failed, 1);
    EXPECT_FALSE(AdvertHelper::ShowingRewarded());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, KestrovaAdManagerShowTest,
    ::testing::Values(ShowCase{"Watched", MediationSdkStandIn::e_ShowOutcome::Watch, 1, 0},
                      ShowCase{"ClosedEarly", MediationSdkStandIn::e_ShowOutcome::CloseEarly, 0, 1},
                      ShowCase{"DisplayFailed", MediationSdkStandIn::e_ShowOutcome::FailToDisplay, 0, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(KestrovaAdManagerTest, WatchedAdvertIsFollowedByTheNextLoad)
{
    ReadyRewarded();
    Answers answers;
    Show(answers);
    Settle();
    ASSERT_EQ(answers.Completed, 1);
    EXPECT_TRUE(KestrovaAdManager::IsRewardedVideoAvailable());
    // One load was requested by ReadyRewarded; the other was started after the show without the
    // test asking for it.
    EXPECT_EQ(Sdk->LoadRequests(MediationSdkStandIn::e_Kind::Rewarded), 2);
}

TEST_F(KestrovaAdManagerTest, NoAdvertToShowFailsAtOnce)
{
    Answers beforeKit;
    // The kit has not been initialised at this point. The failure is checked without settling, so
    // it must be answered inside the call.
    Show(beforeKit);
    EXPECT_EQ(beforeKit.Failed, 1);

    ReadyRewarded();
    // Hold keeps the first advert open until FinishHeldShow, which makes the overlap with the
    // second call certain instead of a matter of timing.
    Sdk->SetShowOutcome(MediationSdkStandIn::e_ShowOutcome::Hold);
    Answers first;
    Show(first);
    Answers second;
    Show(second);
    // The second comes while the first is on screen.
    EXPECT_EQ(second.Failed, 1);
    EXPECT_EQ(second.Completed, 0);

    Sdk->FinishHeldShow(true);
    Settle();
    EXPECT_EQ(first.Completed, 1);
    EXPECT_EQ(first.Failed, 0);
    // The refused second call did not reach the SDK, and it did not disturb the first one's answer
    // either.
    EXPECT_EQ(Sdk->ShowRequests(MediationSdkStandIn::e_Kind::Rewarded), 1);
}

} // namespace
