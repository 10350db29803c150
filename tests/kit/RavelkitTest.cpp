// The kit facade: its start-up order, the advert-loading loop on real time, the interstitial
// blocks, the banner that must stay hidden, the survey offer rules, the online registration, the
// support e-mail and what its destruction leaves behind.

#include "kit/InvalidOperationError.h"
#include "kit/ab/AbHelper.h"
#include "kit/analytics/AnalyticsHelper.h"
#include "kit/facade/ArgumentNullError.h"
#include "kit/offline/OfflineHelper.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/privacy/PrivacyScreen.h"
#include "kit/save/SaveGameHelper.h"
#include "kit/survey/SurveyHelper.h"
#include "kit/util/DayHelper.h"
#include "kit/util/IdHelper.h"
#include "kit/util/InitialiserHelper.h"
#include "kit/webview/WebView.h"
#include "vendors/webview/WebViewPluginStandIn.h"
#include "RavelkitFixture.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using Kestrova::Ravelkit;
using KestrovaHelper::AdvertHelper;
using KestrovaHelper::AnalyticsHelper;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Carries the tests without parameters. The parameterised suites below derive from the same
// fixture separately, because each adds its own parameter type.
class RavelkitTest : public KavTest::RavelkitFixture {};

// What Start runs, in order, up to handing the advert SDK its initialisation.
const std::vector<std::string> START_UP_TO_ADVERTS = {
    "Ravelkit.LoadConfiguration",      "AbHelper.Initialise",        "OfflineHelper.SetLimits",
    "AdvertisingIdentifierHelper.RequestPermission", "PrivacyHelper.Initialise", "AnalyticsHelper.Initialise",
    "AbHelper.ReportMode",             "AdvertHelper.Initialise",
};

TEST_F(RavelkitTest, StartUpBringsTheServicesUpInTheFixedOrderAndOnlyThenLoadsAdverts)
{
    // What the other services look like at the moment the advert SDK is asked to start.
    struct AtAdvertStart {
        // Each default is the opposite of what the test expects, so a field that was not really
        // read can't pass by accident. That is why ConsentApplied alone starts as true.
        bool AbInitialised = false;
        bool PrivacyInitialised = false;
        bool AnalyticsInitialised = false;
        bool ConsentApplied = true;
    };
    std::optional<AtAdvertStart> seen;
    Adverts->OnInitialise = [&seen] {
        seen = AtAdvertStart{KestrovaHelper::AbHelper::IsInitialised(), KestrovaHelper::PrivacyHelper::IsInitialised(),
                             AnalyticsHelper::IsInitialised(), AnalyticsHelper::IsConsentApplied()};
    };
    // The completion stays stored in the script until CompleteInitialisation is called, which
    // freezes start-up between the SDK request and the welcome step.
    Adverts->HoldInitialisation = true;

    StartKit();
    // Thirty idle frames show that start-up is waiting for the SDK and not merely for more frames.
    Frames(30);

    EXPECT_THAT(Steps, ElementsAreArray(START_UP_TO_ADVERTS));
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->AbInitialised);
    EXPECT_TRUE(seen->PrivacyInitialised) << "the privacy state comes before the advert mediation";
    EXPECT_TRUE(seen->AnalyticsInitialised);
    EXPECT_FALSE(seen->ConsentApplied) << "analytics cache until the consent step";
    EXPECT_FALSE(Ravelkit::IsRunning());
    EXPECT_EQ(Adverts->BannerRequests, 0) << "no loading before the advert SDK is up";
    Ravelkit::LogDesignEvent({"Menu", "Opened"});
    EXPECT_EQ(AnalyticsHelper::CachedDesignEventCount(), 1u) << "the facade's design events wait for consent too";

    // The completion fires here, outside a frame; the frames after it let the facade take the
    // answer up and run its first loading pass.
    AdvertPlatform->CompleteInitialisation();
    Frames(2);

    std::vector<std::string> whole = START_UP_TO_ADVERTS;
    whole.insert(whole.end(), {"Ravelkit.ShowWelcome", "Ravelkit.UpdateConsent", "Ravelkit.AdvertLoadingPass"});
    EXPECT_THAT(Steps, ElementsAreArray(whole));
    EXPECT_TRUE(AnalyticsHelper::IsConsentApplied());
    EXPECT_GT(Adverts->ConsentUpdates, 0) << "the answers reach the advert SDK";
    EXPECT_TRUE(Ravelkit::IsRunning());
    EXPECT_EQ(Adverts->Initialisations, 1);
    // A loading pass asks for one advert of each kind, so one request each means exactly one pass
    // has run.
    EXPECT_EQ(Adverts->BannerRequests, 1);
    EXPECT_EQ(Adverts->RewardedRequests, 1);
    EXPECT_EQ(Adverts->InterstitialRequests, 1);
}

TEST_F(RavelkitTest, AnAdvertSdkThatDoesNotStartStillGetsTheWelcomeAndConsentButNoLoadingLoop)
{
    // Initialise then returns false before it stores a completion, so no later callback can start
    // the loop. The facade has to carry on from the return value alone.
    Adverts->InitialiseStarts = false;

    StartKit();
    // Thirty seconds would cover several passes at the default interval of 10 s, so zero requests
    // means the loop is off and not just late.
    Advance(30.0);

    std::vector<std::string> expected = START_UP_TO_ADVERTS;
    expected.insert(expected.end(), {"Ravelkit.ShowWelcome", "Ravelkit.UpdateConsent"});
    EXPECT_THAT(Steps, ElementsAreArray(expected));
    EXPECT_TRUE(AnalyticsHelper::IsConsentApplied());
    EXPECT_FALSE(Ravelkit::IsRunning());
    ASSERT_NE(Ravelkit::Instance(), nullptr);
    EXPECT_FALSE(Ravelkit::Instance()->Enabled());
    EXPECT_EQ(Adverts->BannerRequests + Adverts->RewardedRequests + Adverts->InterstitialRequests, 0);
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Exception), 0u) << ::testing::PrintToString(Log().Lines(Eng::e_LogLevel::Exception));
}

TEST_F(RavelkitTest, TheFacadeObjectSurvivesSceneLoadsAndIsCreatedOnce)
{
    Engine().RegisterScene(0, [](Eng::Engine& engine) { engine.CreateGameObject("SceneObject"); });
    // Created before the configuration is handed over. StartKit calls Create again and must get
    // the same object, and the configuration still arrives in time because it is read at start.
    Ravelkit& first = Ravelkit::Create();
    EXPECT_EQ(&Ravelkit::Create(), &first);
    StartKit();
    Engine().LoadScene(0);
    Frames(2);
    EXPECT_EQ(Ravelkit::Instance(), &first);
    EXPECT_NE(Engine().Find(Ravelkit::OBJECT_NAME), nullptr);
}

// Region and ConsentStoredBefore are the inputs; WaitsForThePlayer is the expected result. Only a
// region that needs consent with no stored answer holds the start-up back.
struct WelcomeCase {
    const char* Name;
    const char* Region;
    bool ConsentStoredBefore;
    bool WaitsForThePlayer;
};

class WelcomeTest : public KavTest::RavelkitFixture, public ::testing::WithParamInterface<WelcomeCase> {};

TEST_P(WelcomeTest, EveryLaunchRunsTheSameOrderAndTheLoopWaitsForAnOpenConsentScreen)
{
    const WelcomeCase& launch = GetParam();
    Region.SetCountryCode(std::string(launch.Region));
    if (launch.ConsentStoredBefore)
        KestrovaHelper::PrivacyHelper::SetGdprComplete(true);
    // The fixture clears the screen name, so this suite sets it again, together with the directory
    // the screen's template is loaded from. Both must be in place before the kit starts.
    Section().privacyScreen = "PrivacyScreen";
    Ravelkit::SetTemplateDirectory(KAV_CONTENT_DIR);

    StartKitAndSettle();
    ASSERT_TRUE(Ravelkit::HasPrivacyScreen());
    // The open screen, the unapplied consent and the stopped loop go together: while the screen
    // waits, the other two must not move on.
    EXPECT_EQ(Ravelkit::PrivacyScreenInstance()->IsShowing(), launch.WaitsForThePlayer);
    EXPECT_EQ(AnalyticsHelper::IsConsentApplied(), !launch.WaitsForThePlayer);
    EXPECT_EQ(Ravelkit::IsRunning(), !launch.WaitsForThePlayer);
    if (launch.WaitsForThePlayer) {
        Advance(5.0);
        EXPECT_EQ(Adverts->BannerRequests, 0) << "no advert loads before the player answered";
        // Stands for the player's tap on accept. One frame later consent is applied and the loop
        // has made its first pass, so the steps below are the same as for a launch that didn't
        // wait.
        Ravelkit::PrivacyScreenInstance()->OnAccept();
        Frames(1);
    }

    std::vector<std::string> expected = START_UP_TO_ADVERTS;
    // Index 3 puts the screen's creation right after OfflineHelper.SetLimits and before the
    // advertising permission request. PrivacyScreen.ShowWelcome is expected in all three cases,
    // even where the screen doesn't stay open.
    expected.insert(expected.begin() + 3, "PrivacyScreen.Create");
    expected.insert(expected.end(), {"Ravelkit.ShowWelcome", "PrivacyScreen.ShowWelcome", "Ravelkit.UpdateConsent",
                                     "Ravelkit.AdvertLoadingPass"});
    EXPECT_THAT(Steps, ElementsAreArray(expected));
    EXPECT_TRUE(AnalyticsHelper::IsConsentApplied());
    EXPECT_TRUE(Ravelkit::IsRunning());
    EXPECT_EQ(Adverts->BannerRequests, 1);
}

INSTANTIATE_TEST_SUITE_P(Launches, WelcomeTest,
                         ::testing::Values(WelcomeCase{"FirstLaunchInEurope", "GB", false, true},
                                           WelcomeCase{"LaterLaunchInEurope", "GB", true, false},
                                           WelcomeCase{"OutsideBothRegimes", "JP", false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct LoopCase {
    const char* Name;
    float TimeScale;
};

class AdvertLoopTest : public KavTest::RavelkitFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(AdvertLoopTest, PassesRunAtTheFirstEnabledFrameThenEveryIntervalOfRealTime)
{
    // The interval must not follow the game speed. Counted in game time, 10 s would pass in 2 real
    // seconds at speed 5 and take 10000 at speed 0.001, and the checkpoints would fail.
    Engine().SetTimeScale(GetParam().TimeScale);
    Section().advertRequestInterval = 10.0f;
    StartKitAndSettle();
    ASSERT_TRUE(Ravelkit::IsRunning());
    EXPECT_EQ(Adverts->BannerRequests, 1) << "the first pass runs on the frame the loop came on";

    // AdvanceSeconds is a step from the previous checkpoint, while Passes is the running total.
    // The steps add up to 9.8, 10.1, 19.7, 20.1 and 50.1 s; with passes at 0, 10, 20, 30, 40 and
    // 50 s that gives 1, 2, 2, 3 and 6.
    struct Checkpoint {
        double AdvanceSeconds;
        int Passes;
    };
    // Real seconds after the first pass (which ran less than 0.1 s after start-up).
    const Checkpoint checkpoints[] = {{9.8, 1}, {0.3, 2}, {9.6, 2}, {0.4, 3}, {30.0, 6}};
    for (const auto& [seconds, passes] : checkpoints) {
        Advance(seconds);
        EXPECT_EQ(Adverts->BannerRequests, passes) << "after " << Engine().RealTime() << " s";
    }
    EXPECT_EQ(Adverts->RewardedRequests, Adverts->BannerRequests);
    EXPECT_EQ(Adverts->InterstitialRequests, Adverts->BannerRequests);
}

INSTANTIATE_TEST_SUITE_P(GameSpeeds, AdvertLoopTest,
                         ::testing::Values(LoopCase{"NormalSpeed", 1.0f}, LoopCase{"FiveTimes", 5.0f},
                                           LoopCase{"Paused", 0.001f}),
                         [](const auto& info) { return std::string(info.param.Name); });

class LoopOffTest : public KavTest::RavelkitFixture, public ::testing::WithParamInterface<float> {};

TEST_P(LoopOffTest, AnIntervalOfZeroOrLessSwitchesTheLoopOff)
{
    // Zero or less disables only the loading passes: the facade still counts as running. The 25 s
    // below would hold further passes at the default interval of 10 s.
    Section().advertRequestInterval = GetParam();
    StartKitAndSettle();
    Advance(25.0);
    EXPECT_TRUE(Ravelkit::IsRunning());
    EXPECT_EQ(Adverts->BannerRequests + Adverts->RewardedRequests + Adverts->InterstitialRequests, 0);
}

INSTANTIATE_TEST_SUITE_P(Intervals, LoopOffTest, ::testing::Values(0.0f, -1.0f),
                         [](const auto& info) { return info.param == 0.0f ? std::string("Zero") : std::string("Negative"); });

TEST_F(RavelkitTest, InterstitialsAreBlockedForTheInitialTimeAfterStartUp)
{
    Adverts->Interstitial = true;
    StartKitAndSettle();
    bool done = false;

    // Advances to 59 s of engine time whatever start-up has used, just inside the initial block of
    // 60 s. The 1.1 s further down brings it to 60.1 s, just past it.
    Advance(59.0 - Engine().RealTime());
    EXPECT_FALSE(Ravelkit::InterstitialAllowed());
    EXPECT_FALSE(Ravelkit::CanShowInterstitial());
    EXPECT_FALSE(Ravelkit::ShowInterstitialAdvert([&done] { done = true; }));
    EXPECT_FALSE(Adverts->PendingShowComplete) << "nothing was shown";

    Advance(1.1);
    EXPECT_TRUE(Ravelkit::CanShowInterstitial());
    EXPECT_TRUE(Ravelkit::ShowInterstitialAdvert([&done] { done = true; }));
    // A shown advert is used up, so the script stops offering one before the completion runs.
    Adverts->Interstitial = false;
    // Plays the SDK reporting the end of the advert. The exchange empties the slot before the
    // call, so the completion can't be fired twice and a new one stored during the call isn't
    // lost.
    std::exchange(Adverts->PendingShowComplete, nullptr)();
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(Ravelkit::InterstitialAllowed()) << "each interstitial blocks the next";
}

TEST_F(RavelkitTest, ACompletedRewardedAdvertBlocksInterstitialsAndLoadsOnTheNextFrame)
{
    StartKitAndSettle();
    // Moves past the initial block of 60 s; otherwise interstitials would already be blocked and
    // the check after the advert would prove nothing.
    Advance(61.0);
    ASSERT_TRUE(Ravelkit::InterstitialAllowed());
    const int passesBefore = Adverts->BannerRequests;
    Adverts->Rewarded = true;
    ASSERT_TRUE(Ravelkit::CanShowRewardedVideo());

    int done = 0;
    std::vector<std::pair<std::string, double>> rewards;
    ASSERT_TRUE(Ravelkit::ShowRewardedVideo([&done] { ++done; },
                                            [&rewards](const std::string& label, double amount) {
                                                rewards.emplace_back(label, amount);
                                            }));
    Adverts->Rewarded = false;
    // Completion does two things, seen after one frame: it starts the interstitial block and sets
    // the request timer to zero. The pass that reloads the used advert follows on the frame after
    // that.
    std::exchange(Adverts->PendingShowComplete, nullptr)();
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Ravelkit::InterstitialAllowed());
    EXPECT_EQ(Ravelkit::AdvertRequestTimer(), 0.0f) << "the next frame runs a loading pass";
    Frames(1);
    EXPECT_EQ(Adverts->BannerRequests, passesBefore + 1);

    // The block was renewed by the rewarded advert and uses the shorter time of 30 s, not the
    // initial 60 s: 29 s is still inside it, and a further 1.1 s ends it.
    Advance(29.0);
    EXPECT_FALSE(Ravelkit::InterstitialAllowed());
    Advance(1.1);
    EXPECT_TRUE(Ravelkit::InterstitialAllowed()) << "the block after an advert is 30 s";
}

TEST_F(RavelkitTest, AFailedRewardedAdvertCallsDoneButKeepsTheTimers)
{
    StartKitAndSettle();
    Advance(61.0);
    Adverts->Rewarded = true;
    int done = 0;
    ASSERT_TRUE(Ravelkit::ShowRewardedVideo([&done] { ++done; }, nullptr));
    // done tells the caller that the advert is over, not that it was watched, so it also runs on
    // failure. The interstitial block starts only on completion, which is why interstitials stay
    // allowed here.
    std::exchange(Adverts->PendingShowFailed, nullptr)("no fill");
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Ravelkit::InterstitialAllowed());
}

TEST_F(RavelkitTest, NothingToShowStartsNothingAndCallsNothing)
{
    StartKitAndSettle();
    // With the initial block over, the missing advert is the only reason left for the interstitial
    // to be refused.
    Advance(61.0);
    bool done = false;
    EXPECT_FALSE(Ravelkit::ShowRewardedVideo([&done] { done = true; }, nullptr));
    EXPECT_FALSE(Ravelkit::ShowInterstitialAdvert([&done] { done = true; }));
    Frames(2);
    EXPECT_FALSE(done);
}

struct BannerCase {
    const char* Name;
    bool Hiding;
    bool ShownAfterLoad;
};

class BannerLoadTest : public KavTest::RavelkitFixture, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerLoadTest, ABannerThatFinishesLoadingFollowsHidingBanner)
{
    // Called before the facade is created: the wish to hide has to be remembered and applied to a
    // banner that loads later.
    if (GetParam().Hiding)
        Ravelkit::HideBanner();
    EXPECT_EQ(Ravelkit::HidingBanner(), GetParam().Hiding);
    StartKitAndSettle();
    ASSERT_TRUE(Adverts->PendingBannerLoad);

    std::exchange(Adverts->PendingBannerLoad, nullptr)();
    Frames(1);

    EXPECT_EQ(Ravelkit::BannerVisible(), GetParam().ShownAfterLoad);
    EXPECT_EQ(Adverts->BannerHides > 0, GetParam().Hiding);
}

INSTANTIATE_TEST_SUITE_P(Hiding, BannerLoadTest,
                         ::testing::Values(BannerCase{"Hidden", true, false}, BannerCase{"Shown", false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RavelkitTest, ShowingTheBannerAgainClearsHidingBanner)
{
    StartKitAndSettle();
    std::exchange(Adverts->PendingBannerLoad, nullptr)();
    Frames(1);
    // Hiding is a lasting state and not a single action, so ShowBanner must both clear the flag
    // and bring the loaded banner back.
    Ravelkit::HideBanner();
    EXPECT_FALSE(Ravelkit::BannerVisible());
    Ravelkit::ShowBanner();
    EXPECT_FALSE(Ravelkit::HidingBanner());
    EXPECT_TRUE(Ravelkit::BannerVisible());
}

// A survey page and a key of the length the survey's cipher needs.
constexpr const char* SURVEY_URL = "https://survey.kav.example/form?";
constexpr const char* SURVEY_KEY = "0123456789abcdef0123456789abcdef";

struct SurveyCase {
    const char* Name;
    bool Configured;
    bool RewardGiven;
    // Relative to today; nullopt: never seen.
    std::optional<int> SeenDayOffset;
    int SeenCount;
    bool CanShow;
};

class SurveyOfferTest : public KavTest::RavelkitFixture, public ::testing::WithParamInterface<SurveyCase> {};

TEST_P(SurveyOfferTest, IsOfferedOncePerDayAtMostThreeTimesUntilRewarded)
{
    const SurveyCase& survey = GetParam();
    if (survey.Configured) {
        Section().surveyUrl = SURVEY_URL;
        Section().surveyKey = SURVEY_KEY;
    }
    StartKitAndSettle();
    // Offsets are applied to the kit's own day number, so -1 is yesterday and 1 is tomorrow. A
    // case without an offset leaves the stored day untouched.
    const int today = KestrovaHelper::DayHelper::CurrentDay();
    if (survey.RewardGiven)
        KestrovaHelper::SaveGameHelper::SetBoolean(KestrovaHelper::SurveyHelper::REWARD_GIVEN_KEY, true);
    if (survey.SeenDayOffset)
        Ravelkit::SetSurveySeenDay(today + *survey.SeenDayOffset);
    Ravelkit::SetSurveySeenCount(survey.SeenCount);

    EXPECT_EQ(Ravelkit::HasSurvey(), survey.Configured);
    EXPECT_EQ(Ravelkit::CanShowSurvey(), survey.CanShow);
    // A stored day later than today also counts as seen today, so setting the device clock back
    // doesn't bring the offer up again.
    EXPECT_EQ(Ravelkit::SurveySeenToday(), survey.SeenDayOffset.has_value() && *survey.SeenDayOffset >= 0);
}

// Each refusal has one cause. SeenThreeTimes was last seen five days ago, so only the count of 3
// stops it, while SeenYesterday with a count of 2 is still offered.
INSTANTIATE_TEST_SUITE_P(
    Rules, SurveyOfferTest,
    ::testing::Values(SurveyCase{"NeverSeen", true, false, std::nullopt, 0, true},
                      SurveyCase{"SeenYesterday", true, false, -1, 2, true},
                      SurveyCase{"SeenToday", true, false, 0, 1, false},
                      SurveyCase{"SeenOnALaterDay", true, false, 1, 1, false},
                      SurveyCase{"SeenThreeTimes", true, false, -5, 3, false},
                      SurveyCase{"AlreadyRewarded", true, true, std::nullopt, 0, false},
                      SurveyCase{"NotConfigured", false, false, std::nullopt, 0, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RavelkitTest, SurveySeenValuesAreKeptInTheKitStore)
{
    StartKitAndSettle();
    EXPECT_EQ(Ravelkit::SurveySeenDay(), 0);
    EXPECT_EQ(Ravelkit::SurveySeenCount(), 0);
    Ravelkit::SetSurveySeenDay(20500);
    Ravelkit::SetSurveySeenCount(2);
    // The keys are written out because players' saved values depend on them: renaming one would
    // make the kit forget what it had stored.
    EXPECT_EQ(KestrovaHelper::SaveGameHelper::GetInt("Ravelkit_SurveySeenDay"), 20500);
    EXPECT_EQ(KestrovaHelper::SaveGameHelper::GetInt("Ravelkit_SurveySeenCount"), 2);
}

TEST_F(RavelkitTest, WithoutASurveyItDoesNotOpen)
{
    StartKitAndSettle();
    bool rewarded = false;
    EXPECT_FALSE(Ravelkit::OpenSurvey([&rewarded] { rewarded = true; }));
    EXPECT_FALSE(rewarded);
}

struct OpenSurveyCase {
    const char* Name;
    bool ViewOpens;
    bool ClosedBeforeCompletion;
    bool Opened;
    bool Rewarded;
};

// The base constructor resets the kit before the plugin is set here. The destructor takes the
// plugin away while the member still exists, so the kit isn't left with a dangling pointer.
class OpenSurveyTest : public KavTest::RavelkitFixture, public ::testing::WithParamInterface<OpenSurveyCase> {
protected:
    Vendors::WebViewPluginStandIn WebViewPlugin;

    OpenSurveyTest() { KestrovaHelper::WebView::SetPlugin(&WebViewPlugin); }
    ~OpenSurveyTest() override { KestrovaHelper::WebView::SetPlugin(nullptr); }

    void SettleWebView()
    {
        // A failed ASSERT leaves only this helper, not the calling test, and it compiles only in a
        // function that returns void. The same holds for CompleteSurvey.
        ASSERT_TRUE(WebViewPlugin.WaitForIdle());
        Frames(2);
    }
    // The link the survey page sends the player back with when it is done.
    static void CompleteSurvey()
    {
        // The token is derived from the player id and the survey key, so the link is one the kit
        // accepts as a real completion for this player.
        const std::string playerId = KestrovaHelper::IdHelper::PlayerId();
        const auto token = KestrovaHelper::SurveyHelper::ExpectedToken(playerId, SURVEY_KEY);
        ASSERT_TRUE(token.has_value());
        KestrovaHelper::InitialiserHelper::DeliverDeepLink(KestrovaHelper::IdHelper::DeepLinkId() +
                                                           "://survey/complete?token=" + *token);
    }
};

TEST_P(OpenSurveyTest, TheRewardListenerLivesWhileTheSurveyIsOpen)
{
    const OpenSurveyCase& survey = GetParam();
    Section().surveyUrl = SURVEY_URL;
    Section().surveyKey = SURVEY_KEY;
    WebViewPlugin.SetShowSucceeds(survey.ViewOpens);
    StartKitAndSettle();
    // Counted before opening, since other listeners may already be attached; the later check
    // compares with this number and not with zero.
    const std::size_t listenersBefore = KestrovaHelper::SurveyHelper::SurveyHasCompleted.Count();

    int rewards = 0;
    EXPECT_EQ(Ravelkit::OpenSurvey([&rewards] { ++rewards; }), survey.Opened);
    SettleWebView();
    if (survey.ClosedBeforeCompletion) {
        WebViewPlugin.UserCloses();
        SettleWebView();
        EXPECT_EQ(KestrovaHelper::SurveyHelper::SurveyHasCompleted.Count(), listenersBefore)
            << "closing the survey unsubscribes the reward";
    }
    // The completion link is sent in all three cases, even when the view was closed or didn't
    // open. The number of rewards therefore depends only on whether the listener was still
    // attached.
    CompleteSurvey();
    SettleWebView();

    EXPECT_EQ(rewards, survey.Rewarded ? 1 : 0);
    EXPECT_EQ(KestrovaHelper::SurveyHelper::SurveyRewardGiven(), true) << "the survey's own reward is granted either way";
    EXPECT_FALSE(Ravelkit::CanShowSurvey());
}

INSTANTIATE_TEST_SUITE_P(Sessions, OpenSurveyTest,
                         ::testing::Values(OpenSurveyCase{"CompletedWhileOpen", true, false, true, true},
                                           OpenSurveyCase{"ClosedFirst", true, true, true, false},
                                           OpenSurveyCase{"ViewDoesNotOpen", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RavelkitTest, TheOnlineActionRegistersOnceAndRefusesNone)
{
    StartKitAndSettle();
    std::vector<double> first;
    Ravelkit::RegisterOnline([&first](double duration) { first.push_back(duration); });
    EXPECT_TRUE(KestrovaHelper::OfflineHelper::IsActivated());

    // The message is checked as well as the type. An exception of another type isn't caught here
    // and fails the test.
    try {
        Ravelkit::RegisterOnline([](double) {});
        FAIL() << "a second registration was accepted";
    } catch (const Kestrova::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "The online action can only be registered once");
    }
    // Frees the slot first, so the null action is the only reason left for the next refusal.
    Ravelkit::UnregisterOnline();
    try {
        Ravelkit::RegisterOnline(nullptr);
        FAIL() << "a null action was accepted";
    } catch (const Kestrova::ArgumentNullError& error) {
        EXPECT_EQ(error.ParameterName(), "onOnline");
    }

    std::vector<double> second;
    Ravelkit::RegisterOnline([&second](double duration) { second.push_back(duration); });
    Ravelkit::OnOnline(42.0);
    EXPECT_TRUE(first.empty()) << "the unregistered action is not called";
    EXPECT_THAT(second, ElementsAre(42.0));
}

struct OfflineCase {
    const char* Name;
    double AwaySeconds;
    bool Reported;
};

class ReturnOnlineTest : public KavTest::RavelkitFixture, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(ReturnOnlineTest, TheRegisteredActionHearsOfAwayTimesFromTheConfiguredMinimum)
{
    Section().minimumOfflineDuration = 600.0;
    Section().maximumOfflineDuration = 3600.0;
    StartKitAndSettle();
    std::vector<double> durations;
    Ravelkit::RegisterOnline([&durations](double duration) { durations.push_back(duration); });

    const double away = GetParam().AwaySeconds;
    // Plays a trip to the background: pause, time passes, resume. The engine clock and the OS's
    // elapsed time must move by the same amount so that they agree; the OS counts milliseconds, so
    // 600 s becomes 600000.
    Engine().NotifyApplicationPause(true);
    Headless.Clock().Advance(away);
    Os.AdvanceElapsedRealtime(static_cast<int64_t>(away * 1000.0));
    Engine().NotifyApplicationPause(false);

    // The minimum is inclusive and the maximum caps the value: 300 s isn't reported, 600 s is
    // reported as 600, and 7200 s is reported as 3600.
    if (GetParam().Reported)
        EXPECT_THAT(durations, ElementsAre(std::min(away, 3600.0)));
    else
        EXPECT_TRUE(durations.empty());
}

INSTANTIATE_TEST_SUITE_P(AwayTimes, ReturnOnlineTest,
                         ::testing::Values(OfflineCase{"BelowMinimum", 300.0, false},
                                           OfflineCase{"AtMinimum", 600.0, true},
                                           OfflineCase{"CappedAtMaximum", 7200.0, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// OpenedUrls is the complete list expected from the OS, so the empty list for a blank address
// means that no mail link is opened at all. Spaces in the subject and body are expected as %20.
struct SupportEmailCase {
    const char* Name;
    std::string Address;
    std::vector<std::string> OpenedUrls;
};

class SupportEmailTest : public KavTest::RavelkitFixture, public ::testing::WithParamInterface<SupportEmailCase> {};

TEST_P(SupportEmailTest, GoesToTheConfiguredAddressOnly)
{
    Section().supportEmailAddress = GetParam().Address;
    StartKitAndSettle();
    Ravelkit::SendSupportEmail("My tower vanished");
    EXPECT_EQ(Os.OpenedUrls(), GetParam().OpenedUrls);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SupportEmailTest,
    ::testing::Values(SupportEmailCase{"Configured",
                                       "help@kav.example",
                                       {"mailto:help@kav.example?subject=Help%20with%20Kav&body=My%20tower%20vanished"}},
                      SupportEmailCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RavelkitTest, BeforeStartThereIsNoConfigurationAndNothingIsAllowed)
{
    // Create isn't called, so no start ever reads the configuration. The queries below must answer
    // with false or an empty optional instead of failing.
    Ravelkit::SetConfiguration(Configuration);
    EXPECT_FALSE(Ravelkit::HasConfiguration()) << "handed over, but read only at start";
    EXPECT_FALSE(Ravelkit::InterstitialAllowed());
    EXPECT_FALSE(Ravelkit::SupportEmailAddress().has_value());
    EXPECT_FALSE(Ravelkit::HasSurvey());
    EXPECT_FALSE(Ravelkit::ShowRateDialog(nullptr));
    EXPECT_FALSE(Ravelkit::ShowPrivacySettings(nullptr));
    EXPECT_FALSE(Ravelkit::CanShowPrivacySettings());
}

TEST_F(RavelkitTest, AHostThatHandsNothingOverRunsOnAFreshAsset)
{
    // No SetConfiguration call here, so the facade has to fall back to default values. The support
    // address is then an empty string, unlike the empty optional seen before start.
    Ravelkit::Create();
    Frames(3);
    ASSERT_TRUE(Ravelkit::HasConfiguration());
    EXPECT_EQ(Ravelkit::AdvertRequestInterval(), 10.0f);
    EXPECT_EQ(Ravelkit::InitialInterstitialBlockTime(), 60.0f);
    EXPECT_EQ(Ravelkit::SupportEmailAddress(), std::string());
    EXPECT_TRUE(Ravelkit::IsRunning());
}

TEST_F(RavelkitTest, DestructionStopsTheRevenueLoggingAndTheOnlineListening)
{
    // Counted before start-up, so the checks measure only what the facade adds and removes,
    // whatever else listens.
    const std::size_t revenueListeners = AdvertHelper::AdvertRevenueHasPaid.Count();
    StartKitAndSettle();
    EXPECT_EQ(AdvertHelper::AdvertRevenueHasPaid.Count(), revenueListeners + 1);
    Ravelkit::RegisterOnline([](double) {});
    // Taken after registration, so this count already includes the facade's own listener; that is
    // why one fewer is expected at the end.
    const std::size_t onlineListeners = KestrovaHelper::OfflineHelper::OfflineHasEnded.Count();

    Engine().Destroy(&Ravelkit::Instance()->GetGameObject());
    Frames(1);

    EXPECT_EQ(Ravelkit::Instance(), nullptr);
    EXPECT_EQ(AdvertHelper::AdvertRevenueHasPaid.Count(), revenueListeners);
    EXPECT_EQ(KestrovaHelper::OfflineHelper::OfflineHasEnded.Count(), onlineListeners - 1);
}

} // namespace
