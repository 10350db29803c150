// The advert facade over the mediation adapter and the scripted stand-in: set-up order, loading and
// availability, showing with its mutual exclusion, failures, revenue, banners and consent. The
// stand-in reports on its own thread; everything a caller sees must arrive on the main thread.

#include "kit/adverts/AdvertHelperFixture.h"

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using KavTest::AdvertHelperFixture;
using KestrovaHelper::AdvertHelper;
using KestrovaHelper::AdvertType;
using KestrovaHelper::PrivacyHelper;
using KestrovaHelper::RevenueData;
using Vendors::MediationSdkStandIn;

class AdvertHelperTest : public AdvertHelperFixture {
protected:
    // What the callbacks of one show or request reported, and on which threads.
    struct Outcome {
        int Completed = 0;
        std::vector<std::string> Failures;
        std::vector<std::pair<std::string, double>> Rewards;
        bool OffMainThread = false;

        void Check()
        {
            // Once true it stays true, so a single call on a wrong thread still shows at the end
            // of the test, whatever came after it.
            OffMainThread = OffMainThread || std::this_thread::get_id() != KestrovaHelper::ExecutionHelper::MainThreadId();
        }
    };

    AdvertHelper::CompleteCallback Completes(Outcome& outcome)
    {
        // The lambda holds a reference, so the Outcome has to live until the callback has run or
        // been dropped. Running frames after its scope has ended, with the callback still queued,
        // would write to a dead object.
        return [&outcome] {
            outcome.Check();
            ++outcome.Completed;
        };
    }
    AdvertHelper::FailedCallback Fails(Outcome& outcome)
    {
        return [&outcome](const std::string& error) {
            outcome.Check();
            // Appended rather than overwritten, so a comparison with a one-element vector checks
            // the text and also that the failure was reported just once.
            outcome.Failures.push_back(error);
        };
    }
    AdvertHelper::RewardCallback Rewards(Outcome& outcome)
    {
        return [&outcome](const std::string& label, double amount) {
            outcome.Check();
            outcome.Rewards.emplace_back(label, amount);
        };
    }
};

// --- Set-up order ---------------------------------------------------------------------------------

TEST_F(AdvertHelperTest, OutOfOrderCallsFailWithTheirMessages)
{
    EXPECT_EQ(InvalidOperationMessage([] { AdvertHelper::Initialise("b", "i", "r", {}); }),
              "The PrivacyHelper must be initialised first");
    EXPECT_EQ(InvalidOperationMessage([] { AdvertHelper::UpdateConsent(); }), "Not yet initialised");

    PrivacyHelper::Initialise();
    ASSERT_TRUE(AdvertHelper::Initialise(BANNER_UNIT, INTERSTITIAL_UNIT, REWARDED_UNIT, {}));
    // Nothing has settled yet, so this is the state between the accepted call and the SDK's
    // report. A second Initialise is already refused here, with the same message as after
    // completion.
    EXPECT_TRUE(AdvertHelper::IsInitialising());
    EXPECT_EQ(InvalidOperationMessage([] { AdvertHelper::Initialise("b", "i", "r", {}); }), "Already initialised");

    Settle();
    EXPECT_FALSE(AdvertHelper::IsInitialising());
    EXPECT_EQ(InvalidOperationMessage([] { AdvertHelper::Initialise("b", "i", "r", {}); }), "Already initialised");
    // The refusal depends on the state and not on the argument: even a null platform gets this
    // message once adverts have started.
    EXPECT_EQ(InvalidOperationMessage([] { AdvertHelper::SetPlatform(nullptr); }), "Already initialised");
    // The privacy state can no longer be set up once adverts have started.
    EXPECT_THROW(PrivacyHelper::Initialise(), Kestrova::InvalidOperationError);
}

TEST_F(AdvertHelperTest, ConsentCannotBePassedWhileTheSdkHasNotReportedItsStart)
{
    // Far longer than the test: the SDK's start stays pending (its thread drops it when it goes).
    Sdk->SetInitialiseDelay(3600.0);
    PrivacyHelper::Initialise();
    ASSERT_TRUE(AdvertHelper::Initialise(BANNER_UNIT, INTERSTITIAL_UNIT, REWARDED_UNIT, {}));
    Frames(2);
    EXPECT_TRUE(AdvertHelper::IsInitialising());
    // An accepted Initialise is not enough: UpdateConsent gives the same message as it does before
    // any Initialise, until the SDK's start has been reported and the queue has run.
    EXPECT_EQ(InvalidOperationMessage([] { AdvertHelper::UpdateConsent(); }), "Not yet initialised");
}

TEST_F(AdvertHelperTest, InitialisationCompletesOnTheMainThreadAFrameAfterTheSdk)
{
    Sdk->SetInitialiseDelay(0.0);
    Outcome outcome;
    PrivacyHelper::Initialise();
    ASSERT_TRUE(AdvertHelper::Initialise(BANNER_UNIT, INTERSTITIAL_UNIT, REWARDED_UNIT, Completes(outcome)));
    ASSERT_TRUE(Sdk->WaitForIdle());
    // The SDK has reported; the queue has not run yet.
    EXPECT_TRUE(AdvertHelper::IsInitialising());
    EXPECT_EQ(outcome.Completed, 0);

    // A single frame does both things: it moves the state on to initialised and calls the
    // completion callback. The thread check at the end proves that the callback came from the
    // queue and not straight from the SDK's thread.
    Frames(1);
    EXPECT_FALSE(AdvertHelper::IsInitialising());
    EXPECT_TRUE(AdvertHelper::IsInitialised());
    EXPECT_EQ(outcome.Completed, 1);
    EXPECT_FALSE(outcome.OffMainThread);
}

TEST_F(AdvertHelperTest, EmptyIdsTakeTheConfiguredOnesAndTheKeyGoesToTheSdkUnlogged)
{
    const std::string key(86, 'k');
    Kestrova::AdvertConfiguration configuration;
    configuration.androidIdSet = {"cfg-banner", "cfg-interstitial", "cfg-rewarded", ""};
    configuration.iosIdSet = {"ios-banner", "ios-interstitial", "ios-rewarded", ""};
    configuration.mediationSdkKey = key;
    AdvertHelper::SetConfiguration(configuration);

    // Each id is decided by itself: banner and rewarded are empty and fall back to the
    // configuration, while the given interstitial wins over cfg-interstitial. The Android and iOS
    // sets hold different names, so the checks below also show which set was taken.
    InitialiseAdverts("", "given-interstitial", "");
    EXPECT_TRUE(Sdk->SdkKeyMatches(key));
    for (auto level : {Eng::e_LogLevel::Info, Eng::e_LogLevel::Warning, Eng::e_LogLevel::Error})
        EXPECT_FALSE(Log().Contains(level, key));

    // The return values are not looked at here; what counts is which unit the SDK holds as ready
    // after settling.
    AdvertHelper::RequestRewarded();
    AdvertHelper::RequestInterstitial();
    AdvertHelper::RequestBanner(Kestrova::BannerPosition::Bottom);
    Settle();
    EXPECT_TRUE(Sdk->IsRewardedAdReady("cfg-rewarded"));
    EXPECT_TRUE(Sdk->IsInterstitialReady("given-interstitial"));
    EXPECT_FALSE(Sdk->IsInterstitialReady("cfg-interstitial"));
    EXPECT_TRUE(AdvertHelper::HasBanner());
}

// --- Loading and availability ------------------------------------------------------------------------

TEST_F(AdvertHelperTest, AvailabilityEventsArriveOnTheMainThreadOnlyWhenAvailabilityFlips)
{
    // Comes before the handlers are added, so anything raised during set-up is not part of the
    // counts.
    InitialiseAdverts();
    int rewardedChanges = 0;
    int interstitialChanges = 0;
    bool offMain = false;
    const auto onMain = [&offMain] {
        offMain = offMain || std::this_thread::get_id() != KestrovaHelper::ExecutionHelper::MainThreadId();
    };
    AdvertHelper::RewardedAvailabilityHasChanged.Add([&] {
        onMain();
        ++rewardedChanges;
    });
    AdvertHelper::InterstitialAvailabilityHasChanged.Add([&] {
        onMain();
        ++interstitialChanges;
    });

    // The first failure is reported (nothing was reported before); a second one changes nothing.
    Sdk->FailLoads(MediationSdkStandIn::e_Kind::Rewarded, 2);
    AdvertHelper::RequestRewarded();
    Settle();
    EXPECT_EQ(rewardedChanges, 1);
    AdvertHelper::RequestRewarded();
    Settle();
    EXPECT_EQ(rewardedChanges, 1);

    // The two failures ordered above are used up, so this load succeeds and flips rewarded from
    // unavailable to available: the count goes from 1 to 2. Interstitials have their own event, so
    // loading one leaves the rewarded count alone.
    LoadRewarded();
    EXPECT_EQ(rewardedChanges, 2);
    LoadInterstitial();
    EXPECT_EQ(interstitialChanges, 1);
    EXPECT_EQ(rewardedChanges, 2);

    // Displaying uses the advert up.
    ASSERT_TRUE(AdvertHelper::ShowRewarded({}, {}, {}));
    Settle();
    EXPECT_EQ(rewardedChanges, 3);
    EXPECT_FALSE(AdvertHelper::HasRewarded());
    EXPECT_FALSE(offMain);
}

TEST_F(AdvertHelperTest, RequestsAreRefusedWhileLoadedOrShowing)
{
    // Before Initialise a request is answered with false and not with an exception, and none of it
    // reaches the SDK, as the count of 0 shows.
    EXPECT_FALSE(AdvertHelper::RequestRewarded());
    EXPECT_FALSE(AdvertHelper::RequestInterstitial());
    EXPECT_FALSE(AdvertHelper::RequestBanner(Kestrova::BannerPosition::Bottom));
    EXPECT_EQ(Sdk->LoadRequests(MediationSdkStandIn::e_Kind::Rewarded), 0);

    InitialiseAdverts();
    LoadRewarded();
    EXPECT_FALSE(AdvertHelper::RequestRewarded());

    // Holding the advert on screen separates the two reasons for a refusal: it is no longer
    // loaded, so the refusal that follows can only come from the show in progress.
    Sdk->SetShowOutcome(MediationSdkStandIn::e_ShowOutcome::Hold);
    ASSERT_TRUE(AdvertHelper::ShowRewarded({}, {}, {}));
    Settle();
    EXPECT_FALSE(AdvertHelper::HasRewarded());
    EXPECT_FALSE(AdvertHelper::RequestRewarded());
    // Only the request made by LoadRewarded got through; the refused ones stop before the SDK.
    EXPECT_EQ(Sdk->LoadRequests(MediationSdkStandIn::e_Kind::Rewarded), 1);
}

// One set of unit ids with exactly one of them empty, which names the kind that must stay off
// while the other two work. The ids are dereferenced by the test, so they may be empty but never
// null.
struct EmptyUnitCase {
    const char* Name;
    const char* Banner;
    const char* Interstitial;
    const char* Rewarded;
};

// AdvertHelperTest already derives from gtest's Test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class AdvertHelperEmptyUnitTest : public AdvertHelperTest, public ::testing::WithParamInterface<EmptyUnitCase> {};

TEST_P(AdvertHelperEmptyUnitTest, AnEmptyUnitSwitchesItsKindOff)
{
    // No advert configuration is set by this test, so an empty id has nothing to fall back on,
    // unlike in the test of configured ids.
    InitialiseAdverts(GetParam().Banner, GetParam().Interstitial, GetParam().Rewarded);
    const bool rewardedOn = *GetParam().Rewarded != '\0';
    const bool interstitialOn = *GetParam().Interstitial != '\0';
    const bool bannerOn = *GetParam().Banner != '\0';

    EXPECT_EQ(AdvertHelper::RequestRewarded(), rewardedOn);
    EXPECT_EQ(AdvertHelper::RequestInterstitial(), interstitialOn);
    EXPECT_EQ(AdvertHelper::RequestBanner(Kestrova::BannerPosition::Top), bannerOn);
    Settle();
    EXPECT_EQ(AdvertHelper::HasRewarded(), rewardedOn);
    EXPECT_EQ(AdvertHelper::HasInterstitial(), interstitialOn);
    EXPECT_EQ(AdvertHelper::HasBanner(), bannerOn);
    EXPECT_EQ(AdvertHelper::ShowBanner(), bannerOn);
    EXPECT_EQ(Sdk->LoadRequests(MediationSdkStandIn::e_Kind::Rewarded), rewardedOn ? 1 : 0);
    EXPECT_EQ(Sdk->LoadRequests(MediationSdkStandIn::e_Kind::Interstitial), interstitialOn ? 1 : 0);
    EXPECT_EQ(Sdk->BannerCreated(), bannerOn);
    // Kept for last because a show uses the advert up: placed earlier, it would turn the
    // HasRewarded check above false for the kinds that are on.
    EXPECT_EQ(AdvertHelper::ShowRewarded({}, {}, {}), rewardedOn);
}

// gtest builds the test names from Name, so these must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Units, AdvertHelperEmptyUnitTest,
                         ::testing::Values(EmptyUnitCase{"NoRewarded", "b", "i", ""},
                                           EmptyUnitCase{"NoInterstitial", "b", "", "r"},
                                           EmptyUnitCase{"NoBanner", "", "i", "r"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AdvertHelperTest, InterstitialIsAvailableOnceLoadedAndUntilShown)
{
    InitialiseAdverts();
    EXPECT_FALSE(AdvertHelper::HasInterstitial());
    Outcome load;
    ASSERT_TRUE(AdvertHelper::RequestInterstitial(Completes(load), Fails(load)));
    // Loaded on the SDK's thread, reported at the next frame.
    ASSERT_TRUE(Sdk->WaitForIdle());
    EXPECT_EQ(load.Completed, 0);
    Frames(1);
    EXPECT_EQ(load.Completed, 1);
    EXPECT_TRUE(AdvertHelper::HasInterstitial());

    Outcome show;
    ASSERT_TRUE(AdvertHelper::ShowInterstitial(Completes(show), Fails(show)));
    // Checked before any settling: the advert stops being available as soon as the show is
    // accepted, without waiting for the SDK to report that it is displayed.
    EXPECT_FALSE(AdvertHelper::HasInterstitial());
    Settle();
    EXPECT_EQ(show.Completed, 1);
    EXPECT_TRUE(show.Failures.empty());
    EXPECT_FALSE(AdvertHelper::ShowingInterstitial());
    // The earlier show is over, so this refusal comes from having nothing loaded. One load is good
    // for one show.
    EXPECT_FALSE(AdvertHelper::ShowInterstitial({}, {}));
    EXPECT_FALSE(show.OffMainThread || load.OffMainThread);
}

// --- Showing ------------------------------------------------------------------------------------------

TEST_F(AdvertHelperTest, WatchedRewardedAdvertRewardsThenCompletesOnTheMainThread)
{
    InitialiseAdverts();
    LoadRewarded();
    Sdk->SetReward("Gold", 25);
    Outcome outcome;
    ASSERT_TRUE(AdvertHelper::ShowRewarded(Completes(outcome), Fails(outcome), Rewards(outcome)));
    // The flag is up as soon as ShowRewarded returns, before a frame has run, so a second show in
    // the same frame can be refused.
    EXPECT_TRUE(AdvertHelper::ShowingRewarded());
    Settle();
    EXPECT_EQ(outcome.Completed, 1);
    ASSERT_EQ(outcome.Rewards.size(), 1u);
    // The amount is set as the integer 25 and reaches the callback as a double, hence the 25.0 in
    // the expected pair.
    EXPECT_EQ(outcome.Rewards[0], (std::pair<std::string, double>("Gold", 25.0)));
    EXPECT_TRUE(outcome.Failures.empty());
    EXPECT_FALSE(outcome.OffMainThread);
    EXPECT_FALSE(AdvertHelper::ShowingRewarded());
}

// FirstRewarded picks the kind that goes on screen first; the other kind is then the one that has
// to wait. Both directions are run because the exclusion must work either way round.
struct ExclusionCase {
    const char* Name;
    bool FirstRewarded;
};

class AdvertHelperExclusionTest : public AdvertHelperTest, public ::testing::WithParamInterface<ExclusionCase> {};

TEST_P(AdvertHelperExclusionTest, NothingShowsWhileAnAdvertIsOnScreenUntilTheQueueHasRun)
{
    InitialiseAdverts();
    // Both kinds are loaded before the first show, so a refusal of the second kind cannot be put
    // down to a missing advert.
    LoadRewarded();
    LoadInterstitial();
    Sdk->SetShowOutcome(MediationSdkStandIn::e_ShowOutcome::Hold);
    Outcome first;
    if (GetParam().FirstRewarded)
        ASSERT_TRUE(AdvertHelper::ShowRewarded(Completes(first), Fails(first), {}));
    else
        ASSERT_TRUE(AdvertHelper::ShowInterstitial(Completes(first), Fails(first)));
    Settle();

    // A refused show speaks only through its return value. This Outcome is shared by all refused
    // calls and has to stay empty to the end.
    Outcome refused;
    const auto tryBoth = [&] {
        // Both results are stored before they are combined. With the calls written directly around
        // ||, a rewarded show that was wrongly accepted would keep the interstitial from being
        // tried at all.
        const bool rewarded = AdvertHelper::ShowRewarded(Completes(refused), Fails(refused), {});
        const bool interstitial = AdvertHelper::ShowInterstitial(Completes(refused), Fails(refused));
        return rewarded || interstitial;
    };
    // The other kind is still loaded, but nothing may start on top of the advert.
    EXPECT_FALSE(tryBoth());

    // Hidden on the SDK's thread; the flag stays until the queue's pass.
    Sdk->FinishHeldShow(true);
    ASSERT_TRUE(Sdk->WaitForIdle());
    // The SDK is already done with the advert, but callers have not been told yet. Dropping the
    // flag here would let a new show start before the completion callback of the first one has
    // run.
    EXPECT_TRUE(GetParam().FirstRewarded ? AdvertHelper::ShowingRewarded() : AdvertHelper::ShowingInterstitial());
    EXPECT_FALSE(tryBoth());

    Frames(1);
    EXPECT_EQ(first.Completed, 1);
    Settle();
    EXPECT_EQ(refused.Completed, 0);
    EXPECT_TRUE(refused.Failures.empty());
    // tryBoth made four refused calls in its two rounds, yet the SDK saw one show in total, the
    // first. The sum over both kinds makes the check fit either parameter.
    EXPECT_EQ(Sdk->ShowRequests(MediationSdkStandIn::e_Kind::Rewarded) +
                  Sdk->ShowRequests(MediationSdkStandIn::e_Kind::Interstitial),
              1);
    // The other kind shows now.
    Sdk->SetShowOutcome(MediationSdkStandIn::e_ShowOutcome::Watch);
    // Also shows that the refusals did not use up the second advert: it is shown without a new
    // load.
    EXPECT_TRUE(GetParam().FirstRewarded ? AdvertHelper::ShowInterstitial({}, {}) : AdvertHelper::ShowRewarded({}, {}, {}));
}

INSTANTIATE_TEST_SUITE_P(First, AdvertHelperExclusionTest,
                         ::testing::Values(ExclusionCase{"Rewarded", true}, ExclusionCase{"Interstitial", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AdvertHelperTest, ShowWithNothingLoadedIsRefusedAndCallsNothing)
{
    Outcome outcome;
    // Tried once before initialisation and again after it with nothing loaded. Both cases answer
    // false, without throwing and without touching the callbacks.
    EXPECT_FALSE(AdvertHelper::ShowRewarded(Completes(outcome), Fails(outcome), Rewards(outcome)));
    InitialiseAdverts();
    EXPECT_FALSE(AdvertHelper::ShowRewarded(Completes(outcome), Fails(outcome), Rewards(outcome)));
    EXPECT_FALSE(AdvertHelper::ShowInterstitial(Completes(outcome), Fails(outcome)));
    Settle();
    EXPECT_EQ(outcome.Completed, 0);
    EXPECT_TRUE(outcome.Failures.empty());
    EXPECT_FALSE(AdvertHelper::ShowingRewarded());
    EXPECT_EQ(Sdk->ShowRequests(MediationSdkStandIn::e_Kind::Rewarded), 0);
}

// --- Failures ---------------------------------------------------------------------------------------

TEST_F(AdvertHelperTest, LoadFailureReachesOnlyTheFailureCallbackWithTheSdkText)
{
    InitialiseAdverts();
    Sdk->FailLoads(MediationSdkStandIn::e_Kind::Rewarded, 1, "No fill for you");
    Outcome outcome;
    // True means only that the request was accepted. That the load failed is learnt later, through
    // the failure callback.
    ASSERT_TRUE(AdvertHelper::RequestRewarded(Completes(outcome), Fails(outcome)));
    Settle();
    EXPECT_EQ(outcome.Completed, 0);
    EXPECT_EQ(outcome.Failures, std::vector<std::string>{"No fill for you"});
    EXPECT_FALSE(AdvertHelper::HasRewarded());

    // The next pass tries again, and its listeners are the only ones left.
    Outcome retry;
    // Both callbacks of the first request must be gone by now, including the completion callback
    // that never fired. If it were still attached, this successful load would raise
    // outcome.Completed to 1.
    ASSERT_TRUE(AdvertHelper::RequestRewarded(Completes(retry), Fails(retry)));
    Settle();
    EXPECT_EQ(retry.Completed, 1);
    EXPECT_EQ(outcome.Completed, 0);
    EXPECT_EQ(outcome.Failures.size(), 1u);
}

// A display failure can come at two moments, and both must end in the same report. With FailLater
// false the advert never appears; with it true the advert is held on screen first and then fails.
struct ShowFailureCase {
    const char* Name;
    bool Rewarded;
    bool FailLater; // displayed first, then the display fails
};

class AdvertHelperShowFailureTest : public AdvertHelperTest, public ::testing::WithParamInterface<ShowFailureCase> {};

TEST_P(AdvertHelperShowFailureTest, DisplayFailureIsReportedAsAFailureAndEndsTheShow)
{
    InitialiseAdverts();
    GetParam().Rewarded ? LoadRewarded() : LoadInterstitial();
    // This text is used when the display fails at once, while FailHeldShow brings its own. Both
    // are the same so that one expectation fits all four cases.
    Sdk->SetDisplayFailureMessage("Renderer crashed");
    Sdk->SetShowOutcome(GetParam().FailLater ? MediationSdkStandIn::e_ShowOutcome::Hold
                                             : MediationSdkStandIn::e_ShowOutcome::FailToDisplay);
    Outcome outcome;
    ASSERT_TRUE(GetParam().Rewarded ? AdvertHelper::ShowRewarded(Completes(outcome), Fails(outcome), Rewards(outcome))
                                    : AdvertHelper::ShowInterstitial(Completes(outcome), Fails(outcome)));
    // Lets a held advert reach the screen before it is made to fail. For the immediate failure
    // everything has arrived by now, and the second Settle would reveal a callback that came
    // twice.
    Settle();
    if (GetParam().FailLater)
        Sdk->FailHeldShow("Renderer crashed");
    Settle();

    EXPECT_EQ(outcome.Completed, 0);
    EXPECT_TRUE(outcome.Rewards.empty());
    EXPECT_EQ(outcome.Failures, std::vector<std::string>{"Renderer crashed"});
    EXPECT_FALSE(AdvertHelper::ShowingRewarded());
    EXPECT_FALSE(AdvertHelper::ShowingInterstitial());
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdvertHelperShowFailureTest,
                         ::testing::Values(ShowFailureCase{"RewardedAtOnce", true, false},
                                           ShowFailureCase{"RewardedWhileShown", true, true},
                                           ShowFailureCase{"InterstitialAtOnce", false, false},
                                           ShowFailureCase{"InterstitialWhileShown", false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AdvertHelperTest, ClosingEarlyCompletesWithoutReward)
{
    InitialiseAdverts();
    LoadRewarded();
    Sdk->SetShowOutcome(MediationSdkStandIn::e_ShowOutcome::CloseEarly);
    Outcome outcome;
    ASSERT_TRUE(AdvertHelper::ShowRewarded(Completes(outcome), Fails(outcome), Rewards(outcome)));
    Settle();
    // Closing early is a normal end and not a failure. Completion alone therefore does not mean
    // that a reward was earned; only the reward callback says so.
    EXPECT_EQ(outcome.Completed, 1);
    EXPECT_TRUE(outcome.Rewards.empty());
    EXPECT_TRUE(outcome.Failures.empty());
}

// --- Revenue ------------------------------------------------------------------------------------------

struct RevenueCase {
    // Kind selects the calls that produce an impression, while Type and Unit are what the revenue
    // report must carry for it.
    const char* Name;
    MediationSdkStandIn::e_Kind Kind;
    AdvertType Type;
    const char* Unit;
};

class AdvertHelperRevenueTest : public AdvertHelperTest, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(AdvertHelperRevenueTest, EachImpressionPaysOnceOnTheMainThread)
{
    InitialiseAdverts();
    std::vector<RevenueData> paid;
    bool offMain = false;
    AdvertHelper::AdvertRevenueHasPaid.Add([&](const RevenueData& revenue) {
        offMain = offMain || std::this_thread::get_id() != KestrovaHelper::ExecutionHelper::MainThreadId();
        paid.push_back(revenue);
    });
    Sdk->SetRevenue(0.0375);
    Sdk->SetNetworkName("Example Network");

    // Two rounds show that the revenue listener outlasts the first impression, unlike the
    // callbacks of a single show. The size check after each round expects 1 and then 2, so both a
    // lost and a doubled report would fail.
    for (int impression = 1; impression <= 2; ++impression) {
        switch (GetParam().Kind) {
        case MediationSdkStandIn::e_Kind::Rewarded:
            LoadRewarded();
            ASSERT_TRUE(AdvertHelper::ShowRewarded({}, {}, {}));
            break;
        case MediationSdkStandIn::e_Kind::Interstitial:
            LoadInterstitial();
            ASSERT_TRUE(AdvertHelper::ShowInterstitial({}, {}));
            break;
        case MediationSdkStandIn::e_Kind::Banner:
            // A banner stays loaded after it has been shown and hidden, so it is requested in the
            // first round only; a second request would be refused and fail the assertion.
            if (impression == 1) {
                ASSERT_TRUE(AdvertHelper::RequestBanner(Kestrova::BannerPosition::Bottom));
                Settle();
            }
            ASSERT_TRUE(AdvertHelper::ShowBanner());
            // Showing a banner that is already in view is no new impression.
            ASSERT_TRUE(AdvertHelper::ShowBanner());
            break;
        }
        Settle();
        ASSERT_EQ(paid.size(), static_cast<size_t>(impression));
        // Hiding is what makes the next ShowBanner a new impression. If the banner stayed in view,
        // the second round would pay nothing and the list would stop at 1.
        if (GetParam().Kind == MediationSdkStandIn::e_Kind::Banner) {
            ASSERT_TRUE(AdvertHelper::HideBanner());
        }
    }

    const RevenueData& revenue = paid.back();
    EXPECT_EQ(revenue.AdvertType, GetParam().Type);
    EXPECT_EQ(revenue.AdvertPlatform, "AppLovin");
    EXPECT_EQ(revenue.Currency, "USD");
    EXPECT_DOUBLE_EQ(revenue.Revenue, 0.0375);
    // Unit and network name are optional in the report, so the comparison with a filled optional
    // checks that they are present as well as their text.
    EXPECT_EQ(revenue.AdUnitId, std::optional<std::string>(GetParam().Unit));
    EXPECT_EQ(revenue.NetworkName, std::optional<std::string>("Example Network"));
    EXPECT_FALSE(offMain);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AdvertHelperRevenueTest,
    ::testing::Values(
        RevenueCase{"Rewarded", MediationSdkStandIn::e_Kind::Rewarded, AdvertType::VideoReward, "unit-rewarded"},
        RevenueCase{"Interstitial", MediationSdkStandIn::e_Kind::Interstitial, AdvertType::Interstitial,
                    "unit-interstitial"},
        RevenueCase{"Banner", MediationSdkStandIn::e_Kind::Banner, AdvertType::Banner, "unit-banner"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AdvertHelperTest, FailedDisplayPaysNothing)
{
    InitialiseAdverts();
    int paid = 0;
    AdvertHelper::AdvertRevenueHasPaid.Add([&](const RevenueData&) { ++paid; });
    LoadRewarded();
    Sdk->SetShowOutcome(MediationSdkStandIn::e_ShowOutcome::FailToDisplay);
    // The show is accepted and fails only afterwards, so revenue is tied to an advert that was
    // really displayed and not to a show that was asked for.
    ASSERT_TRUE(AdvertHelper::ShowRewarded({}, {}, {}));
    Settle();
    EXPECT_EQ(paid, 0);
}

// --- Banner -------------------------------------------------------------------------------------------

TEST_F(AdvertHelperTest, LoadingBannerCanNeitherBeRequestedAgainNorShown)
{
    InitialiseAdverts();
    EXPECT_FALSE(AdvertHelper::ShowBanner());
    EXPECT_FALSE(AdvertHelper::HideBanner());

    // Keeps the load pending for the whole test. Settle still returns, because it waits only for
    // notifications that are due by now.
    Sdk->SetLoadDelay(3600.0);
    Outcome load;
    ASSERT_TRUE(AdvertHelper::RequestBanner(Kestrova::BannerPosition::Top, Completes(load), Fails(load)));
    Settle();
    // HasBanner is still false, so it is the pending load itself that blocks a second request; the
    // single load counted at the end confirms it.
    EXPECT_FALSE(AdvertHelper::RequestBanner(Kestrova::BannerPosition::Top));
    EXPECT_FALSE(AdvertHelper::HasBanner());
    EXPECT_FALSE(AdvertHelper::ShowBanner());
    EXPECT_FALSE(AdvertHelper::BannerVisible());
    // The position is handed over when the banner is requested, so the SDK already knows it while
    // the load is still running. Top becomes TopCenter on the SDK's side.
    EXPECT_EQ(Sdk->BannerPosition(), std::optional(Platform::e_MediationBannerPosition::TopCenter));
    EXPECT_EQ(load.Completed, 0);
    EXPECT_EQ(Sdk->LoadRequests(MediationSdkStandIn::e_Kind::Banner), 1);
}

TEST_F(AdvertHelperTest, LoadedBannerShowsAndHidesAndStaysLoaded)
{
    InitialiseAdverts();
    Outcome load;
    ASSERT_TRUE(AdvertHelper::RequestBanner(Kestrova::BannerPosition::Bottom, Completes(load), Fails(load)));
    Settle();
    EXPECT_EQ(load.Completed, 1);
    EXPECT_TRUE(AdvertHelper::HasBanner());
    // Loading does not put the banner on screen; that takes a separate ShowBanner.
    EXPECT_FALSE(AdvertHelper::BannerVisible());
    EXPECT_FALSE(AdvertHelper::RequestBanner(Kestrova::BannerPosition::Bottom));
    EXPECT_EQ(Sdk->BannerPosition(), std::optional(Platform::e_MediationBannerPosition::BottomCenter));

    EXPECT_TRUE(AdvertHelper::ShowBanner());
    // No Settle stands between these calls and their checks: showing and hiding take effect at
    // once, and the facade's own answer is compared with the SDK's to see that the two agree.
    EXPECT_TRUE(AdvertHelper::BannerVisible());
    EXPECT_TRUE(Sdk->BannerVisible());
    EXPECT_TRUE(AdvertHelper::HideBanner());
    EXPECT_FALSE(AdvertHelper::BannerVisible());
    EXPECT_FALSE(Sdk->BannerVisible());
    // Unlike the full-screen kinds, a banner is not used up by being shown. It stays loaded when
    // hidden, so a new request is refused and the next ShowBanner works without one.
    EXPECT_TRUE(AdvertHelper::HasBanner());
    EXPECT_FALSE(AdvertHelper::RequestBanner(Kestrova::BannerPosition::Bottom));
    EXPECT_TRUE(AdvertHelper::ShowBanner());
    EXPECT_TRUE(Sdk->BannerVisible());
}

TEST_F(AdvertHelperTest, FailedBannerLoadCanBeRequestedAgain)
{
    InitialiseAdverts();
    Sdk->FailLoads(MediationSdkStandIn::e_Kind::Banner, 1, "No banner");
    Outcome first;
    ASSERT_TRUE(AdvertHelper::RequestBanner(Kestrova::BannerPosition::Bottom, Completes(first), Fails(first)));
    Settle();
    EXPECT_EQ(first.Failures, std::vector<std::string>{"No banner"});
    EXPECT_FALSE(AdvertHelper::HasBanner());
    EXPECT_FALSE(AdvertHelper::ShowBanner());

    Outcome second;
    // Accepted only if the failure has ended the pending load. Otherwise this call would be
    // refused, as it is for a banner that is still loading.
    ASSERT_TRUE(AdvertHelper::RequestBanner(Kestrova::BannerPosition::Bottom, Completes(second), Fails(second)));
    Settle();
    EXPECT_EQ(second.Completed, 1);
    EXPECT_TRUE(AdvertHelper::ShowBanner());
}

TEST_F(AdvertHelperTest, UnknownBannerPositionFailsAndLeavesTheBannerRequestable)
{
    InitialiseAdverts();
    try {
        // The cast forces a value that the position mapping does not handle. The error must name
        // the number, so that 7 can be read from the message.
        AdvertHelper::RequestBanner(static_cast<Kestrova::BannerPosition>(7));
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Banner position: 7: has not been implemented");
    }
    // The exception has to come before the SDK creates a banner and without leaving a load marked
    // as pending, or the valid request that follows would be refused.
    EXPECT_FALSE(Sdk->BannerCreated());
    EXPECT_TRUE(AdvertHelper::RequestBanner(Kestrova::BannerPosition::Top));
}

// --- Consent and debugger -------------------------------------------------------------------------------

struct ConsentCase {
    // The first three flags are what the player chose and the last three what the SDK must be
    // told. They differ because a choice counts only in a region whose rules ask for it.
    const char* Name;
    const char* Region;
    bool AgeConfirmed;
    bool AcceptedTracking;
    bool DoNotSell;
    bool ExpectAgeRestricted;
    bool ExpectConsent;
    bool ExpectDoNotSell;
};

class AdvertHelperConsentTest : public AdvertHelperTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AdvertHelperConsentTest, UpdateConsentPassesThePrivacySwitchesToTheSdk)
{
    const ConsentCase& c = GetParam();
    // Set ahead of InitialiseAdverts, which begins by initialising PrivacyHelper, so the privacy
    // set-up already finds the case's region.
    Region.SetCountryCode(std::string(c.Region));
    InitialiseAdverts();
    PrivacyHelper::SetGdprAgeConfirmed(c.AgeConfirmed);
    PrivacyHelper::SetGdprAcceptedTracking(c.AcceptedTracking);
    PrivacyHelper::SetCcpaDoNotSell(c.DoNotSell);
    AdvertHelper::UpdateConsent();
    // The SDK's answers are optionals, so a value that was never passed differs from one passed as
    // false, and the comparison tells the two apart.
    EXPECT_EQ(Sdk->IsAgeRestrictedUser(), std::optional(c.ExpectAgeRestricted));
    EXPECT_EQ(Sdk->HasUserConsent(), std::optional(c.ExpectConsent));
    EXPECT_EQ(Sdk->DoNotSell(), std::optional(c.ExpectDoNotSell));
}

// In DE the unconfirmed age makes the user age restricted and the refused tracking withholds
// consent. The same two answers in US and JP give neither, since the GDPR switches do not count
// there. DoNotSell is true in all four rows but gets through for US alone.
INSTANTIATE_TEST_SUITE_P(Regions, AdvertHelperConsentTest,
                         ::testing::Values(ConsentCase{"GdprDeclined", "DE", false, false, true, true, false, false},
                                           ConsentCase{"GdprAccepted", "GB", true, true, true, false, true, false},
                                           ConsentCase{"CcpaOptOut", "US", false, false, true, false, true, true},
                                           ConsentCase{"Elsewhere", "JP", false, false, true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Expected has three outcomes: true, false, and no value when the SDK itself cannot tell.
struct GdprCase {
    const char* Name;
    Platform::MediationSdkConfiguration::e_ConsentFlowState State;
    std::optional<bool> Expected;
};

class AdvertHelperGdprTest : public AdvertHelperTest, public ::testing::WithParamInterface<GdprCase> {};

TEST_P(AdvertHelperGdprTest, GdprApplicableFollowsTheSdkOnceInitialised)
{
    Sdk->SetConsentFlowState(GetParam().State);
    // Without initialisation the facade gives no value instead of failing. After it, an empty
    // answer means that the SDK reported Unknown.
    EXPECT_EQ(AdvertHelper::GdprApplicable(), std::nullopt);
    InitialiseAdverts();
    EXPECT_EQ(AdvertHelper::GdprApplicable(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, AdvertHelperGdprTest,
    ::testing::Values(GdprCase{"Applies", Platform::MediationSdkConfiguration::e_ConsentFlowState::Applies, true},
                      GdprCase{"DoesNotApply", Platform::MediationSdkConfiguration::e_ConsentFlowState::DoesNotApply, false},
                      GdprCase{"Unknown", Platform::MediationSdkConfiguration::e_ConsentFlowState::Unknown, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AdvertHelperTest, AdapterAsksForGdprOnlyAfterInitialisation)
{
    AdvertHelper::MediationAdapter adapter(std::make_shared<MediationSdkStandIn>());
    EXPECT_EQ(InvalidOperationMessage([&] { adapter.GdprApplicable(); }), "Not yet initialised");
}

TEST_F(AdvertHelperTest, DebuggerOpensOnlyOnceInitialised)
{
    // Too early a call is ignored without an exception, and it is not remembered either: the count
    // after initialisation is 1 and not 2.
    AdvertHelper::ShowDebugger();
    EXPECT_EQ(Sdk->DebuggerOpenings(), 0);
    InitialiseAdverts();
    AdvertHelper::ShowDebugger();
    EXPECT_EQ(Sdk->DebuggerOpenings(), 1);
}

// --- Listener lifetimes --------------------------------------------------------------------------------

TEST_F(AdvertHelperTest, OneShotListenersLeaveWithTheirAnswerAndTheAdapterTakesTheRest)
{
    InitialiseAdverts();
    Platform::MediationAdNotifications& rewarded = Sdk->Rewarded();
    // The counts are taken after initialisation and serve as the baseline, because the adapter may
    // keep listeners of its own for as long as it lives. Later checks compare with these numbers
    // and not with zero.
    const size_t loaded = rewarded.Loaded.Count();
    const size_t loadFailed = rewarded.LoadFailed.Count();
    const size_t hidden = rewarded.Hidden.Count();
    const size_t displayFailed = rewarded.DisplayFailed.Count();
    const size_t rewards = rewarded.RewardReceived.Count();

    LoadRewarded();
    EXPECT_EQ(rewarded.Loaded.Count(), loaded);
    // A successful load must also remove the failure listener that was never called. If it stayed,
    // each request would add one more, and an old caller would hear of a later failure.
    EXPECT_EQ(rewarded.LoadFailed.Count(), loadFailed);
    ASSERT_TRUE(AdvertHelper::ShowRewarded({}, {}, [](const std::string&, double) {}));
    Settle();
    EXPECT_EQ(rewarded.Hidden.Count(), hidden);
    EXPECT_EQ(rewarded.DisplayFailed.Count(), displayFailed);
    EXPECT_EQ(rewarded.RewardReceived.Count(), rewards);

    // The SDK outlives the adapter here: the adapter's end leaves none of its listeners behind.
    AdvertHelper::ResetForTests();
    for (Platform::MediationAdNotifications* kind : {&Sdk->Rewarded(), &Sdk->Interstitial(), &Sdk->Banner()}) {
        // The counts are unsigned and cannot cancel each other out, so a sum of zero means that
        // each list is empty.
        EXPECT_EQ(kind->Loaded.Count() + kind->LoadFailed.Count() + kind->Displayed.Count() +
                      kind->DisplayFailed.Count() + kind->Hidden.Count() + kind->RewardReceived.Count() +
                      kind->RevenuePaid.Count(),
                  0u);
    }
    EXPECT_EQ(Sdk->Initialised().Count(), 0u);
}

// --- Reset --------------------------------------------------------------------------------------------

TEST_F(AdvertHelperTest, ResetDropsCallbacksOfThePlatformBeforeIt)
{
    InitialiseAdverts();
    LoadRewarded();
    Sdk->SetShowOutcome(MediationSdkStandIn::e_ShowOutcome::Hold);
    Outcome outcome;
    ASSERT_TRUE(AdvertHelper::ShowRewarded(Completes(outcome), Fails(outcome), Rewards(outcome)));
    Settle();
    Sdk->FinishHeldShow(true);
    // The show has ended and its answers are waiting in the queue, but no frame has delivered
    // them. The reset has to fall into this gap for the test to mean anything.
    ASSERT_TRUE(Sdk->WaitForIdle());
    AdvertHelper::ResetForTests();
    // Only AdvertHelper was reset and not ExecutionHelper, so these frames still run what was
    // queued. The queued work itself has to notice that its platform is gone and call nothing.
    Frames(2);
    EXPECT_EQ(outcome.Completed, 0);
    EXPECT_TRUE(outcome.Rewards.empty());
    EXPECT_FALSE(AdvertHelper::ShowingRewarded());
    EXPECT_FALSE(AdvertHelper::IsInitialised());
}

} // namespace
