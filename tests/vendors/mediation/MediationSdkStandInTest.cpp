// The mediation SDK stand-in as the adapter relies on it: notifications from its own thread, loads
// that take a while and can fail, one paid impression per show, held shows, and the desktop's
// countdown overlay, which a finger can watch to the end or close early.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "support/HeadlessEngine.h"
#include "support/UiFinger.h"
#include "vendors/mediation/AdvertOverlay.h"
#include "vendors/mediation/MediationSdkStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Vendors::MediationSdkStandIn;

// What the stand-in raised, in order, and whether any of it came on the test's thread.
class Recorder {
public:
    // Every handler captures this recorder and nothing here removes it again, so no notification
    // may be raised once the recorder is gone. The handlers run on whichever thread raises them
    // and turn each notification into one line of text, so a test can compare a whole run as a
    // list of strings.
    explicit Recorder(MediationSdkStandIn& sdk)
    {
        sdk.Initialised().Add([this](const Platform::MediationSdkConfiguration&) { Note("initialised"); });
        Platform::MediationAdNotifications& rewarded = sdk.Rewarded();
        rewarded.Loaded.Add([this](const std::string& unit, const Platform::MediationAdInfo&) { Note("loaded " + unit); });
        rewarded.LoadFailed.Add([this](const std::string& unit, const Platform::MediationError& error) {
            Note("load failed " + unit + ": " + error.Message);
        });
        rewarded.Displayed.Add([this](const std::string& unit, const Platform::MediationAdInfo&) { Note("displayed " + unit); });
        rewarded.DisplayFailed.Add([this](const std::string& unit, const Platform::MediationError& error,
                                          const Platform::MediationAdInfo&) {
            Note("display failed " + unit + ": " + error.Message);
        });
        rewarded.RewardReceived.Add([this](const std::string& unit, const Platform::MediationReward& reward,
                                           const Platform::MediationAdInfo&) {
            Note("reward " + unit + ": " + reward.Label + " " + std::to_string(reward.Amount));
        });
        rewarded.RevenuePaid.Add([this](const std::string& unit, const Platform::MediationAdInfo& info) {
            Note("paid " + unit + " " + info.Format);
        });
        rewarded.Hidden.Add([this](const std::string& unit, const Platform::MediationAdInfo&) { Note("hidden " + unit); });
    }

    std::vector<std::string> Events() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Events;
    }
    bool OnTestThread() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_OnTestThread;
    }
    // Drops the events only. The thread flag is kept, so a notification that came on the test's
    // thread before a clear still shows afterwards.
    void Clear()
    {
        const std::lock_guard lock(m_Mutex);
        m_Events.clear();
    }

private:
    void Note(std::string event)
    {
        const std::lock_guard lock(m_Mutex);
        // The flag only ever goes from false to true, so one notification on the test's thread is
        // enough to fail a later check, however many came from elsewhere.
        m_OnTestThread = m_OnTestThread || std::this_thread::get_id() == m_TestThread;
        m_Events.push_back(std::move(event));
    }

    mutable std::mutex m_Mutex;
    // Taken when the recorder is built, so the recorder has to be constructed on the thread that
    // runs the test, as a fixture member is.
    std::thread::id m_TestThread = std::this_thread::get_id();
    std::vector<std::string> m_Events;
    bool m_OnTestThread = false;
};

using Events = std::vector<std::string>;

class MediationSdkStandInTest : public ::testing::Test {
protected:
    MediationSdkStandIn Sdk;
    Recorder Record{Sdk};

    void Initialise()
    {
        Sdk.InitialiseSdk();
        ASSERT_TRUE(Sdk.WaitForIdle());
        ASSERT_TRUE(Sdk.IsInitialised());
        Record.Clear();
    }
    // Needs Initialise() first, since a load before that is answered with a failure. It leaves the
    // advert "r" ready and the record empty.
    void Load()
    {
        Sdk.LoadRewardedAd("r");
        ASSERT_TRUE(Sdk.WaitForIdle());
        ASSERT_TRUE(Sdk.IsRewardedAdReady("r"));
        Record.Clear();
    }
};

TEST_F(MediationSdkStandInTest, NotificationsComeFromItsOwnThread)
{
    Sdk.InitialiseSdk();
    Sdk.LoadRewardedAd("r");
    ASSERT_TRUE(Sdk.WaitForIdle());
    Sdk.ShowRewardedAd("r", {}, {});
    ASSERT_TRUE(Sdk.WaitForIdle());
    // The whole list is compared, so a missing, repeated or reordered notification fails. The
    // payment comes right after the display and before the reward.
    EXPECT_EQ(Record.Events(), (Events{"initialised", "loaded r", "displayed r", "paid r REWARDED", "reward r: Reward 1",
                                       "hidden r"}));
    EXPECT_FALSE(Record.OnTestThread());
}

TEST_F(MediationSdkStandInTest, LoadsBeforeInitialisationFail)
{
    Sdk.LoadRewardedAd("r");
    ASSERT_TRUE(Sdk.WaitForIdle());
    EXPECT_EQ(Record.Events(), Events{"load failed r: The SDK is not initialised"});
    EXPECT_FALSE(Sdk.IsRewardedAdReady("r"));
}

TEST_F(MediationSdkStandInTest, DelayedLoadIsNotReadyUntilItsTime)
{
    Initialise();
    // An hour, far longer than the test runs, so the load is certain to be outstanding during the
    // checks below.
    Sdk.SetLoadDelay(3600.0);
    Sdk.LoadRewardedAd("r");
    // A second load while loading does nothing.
    Sdk.LoadRewardedAd("r");
    ASSERT_TRUE(Sdk.WaitForIdle());
    EXPECT_TRUE(Record.Events().empty());
    EXPECT_FALSE(Sdk.IsRewardedAdReady("r"));
    // Both calls are counted, including the one that started nothing: this is the number of
    // requests, not of loads under way.
    EXPECT_EQ(Sdk.LoadRequests(MediationSdkStandIn::e_Kind::Rewarded), 2);
    // Destroying the stand-in with the load outstanding joins its thread without waiting for it.
}

TEST_F(MediationSdkStandInTest, ScriptedFailuresComeFirstThenLoadsSucceed)
{
    Initialise();
    Sdk.FailLoads(MediationSdkStandIn::e_Kind::Rewarded, 2, "No fill");
    // With two failures scripted, rounds 0 and 1 fail with "No fill" and round 2 loads. Each round
    // waits for its answer, because a request made during a running load would be ignored and
    // would not use up a scripted failure.
    for (int i = 0; i < 3; ++i) {
        Sdk.LoadRewardedAd("r");
        ASSERT_TRUE(Sdk.WaitForIdle());
    }
    EXPECT_EQ(Record.Events(), (Events{"load failed r: No fill", "load failed r: No fill", "loaded r"}));
}

TEST_F(MediationSdkStandInTest, AShownAdvertIsUsedUpAndPaysOnce)
{
    Initialise();
    Load();
    Sdk.ShowRewardedAd("r", {}, {});
    // Made without waiting for the first show. One loaded advert serves one show, so this one is
    // answered with a display failure and pays nothing.
    Sdk.ShowRewardedAd("r", {}, {});
    ASSERT_TRUE(Sdk.WaitForIdle());
    const Events events = Record.Events();
    // Counts are checked instead of the whole list, so the test does not depend on where the
    // second show's failure falls among the first show's events.
    EXPECT_EQ(std::count(events.begin(), events.end(), "paid r REWARDED"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "display failed r: The advert is not ready"), 1);
    EXPECT_EQ(Sdk.PaidImpressions(MediationSdkStandIn::e_Kind::Rewarded), 1);
}

// One way of ending a held show. Fail is looked at first, and Watched matters only when Fail is
// false, so its value in the "Failed" row has no effect.
struct HeldCase {
    const char* Name;
    bool Watched;
    bool Fail;
    // Only what is raised after the ending is chosen; the display and the payment are checked and
    // cleared before that.
    Events After;
};

class MediationSdkStandInHeldTest : public MediationSdkStandInTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(MediationSdkStandInHeldTest, HeldShowEndsAsTheTestSays)
{
    Initialise();
    Load();
    // Has to be set before the show, which then stops after its display and payment until the test
    // picks an ending.
    Sdk.SetShowOutcome(MediationSdkStandIn::e_ShowOutcome::Hold);
    Sdk.ShowRewardedAd("r", {}, {});
    ASSERT_TRUE(Sdk.WaitForIdle());
    EXPECT_TRUE(Sdk.HasHeldShow());
    // The impression is paid as soon as the advert is displayed, before the ending is known. All
    // three endings therefore start from the same two events, and even the failed one has already
    // paid.
    EXPECT_EQ(Record.Events(), (Events{"displayed r", "paid r REWARDED"}));
    Record.Clear();

    if (GetParam().Fail)
        Sdk.FailHeldShow("Gone");
    else
        Sdk.FinishHeldShow(GetParam().Watched);
    ASSERT_TRUE(Sdk.WaitForIdle());
    EXPECT_FALSE(Sdk.HasHeldShow());
    EXPECT_EQ(Record.Events(), GetParam().After);
}

// The last argument names each case after its Name field. GoogleTest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Endings, MediationSdkStandInHeldTest,
                         ::testing::Values(HeldCase{"Watched", true, false, {"reward r: Reward 1", "hidden r"}},
                                           HeldCase{"Closed", false, false, {"hidden r"}},
                                           HeldCase{"Failed", false, true, {"display failed r: Gone"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MediationSdkStandInTest, MalformedKeyIsReportedWithoutShowingIt)
{
    Eng::CaptureLogSink log;
    // Declared after the sink it refers to, so it is destroyed first and the sink outlives its
    // use.
    const Eng::ScopedLogSink scope(log);
    const std::string shortKey = "abc123-secret";
    Sdk.SetSdkKey(shortKey);
    EXPECT_TRUE(log.Contains(Eng::e_LogLevel::Warning, "The mediation SDK key is malformed"));
    EXPECT_FALSE(log.Contains(Eng::e_LogLevel::Warning, shortKey));
    EXPECT_TRUE(Sdk.SdkKeyMatches(shortKey));

    log.Clear();
    // 43 + 43 = 86 characters, which passes without a warning. The log is cleared first so that
    // the count covers this key alone.
    Sdk.SetSdkKey(std::string(43, 'a') + std::string(43, '_'));
    EXPECT_EQ(log.Count(Eng::e_LogLevel::Warning), 0u);
}

// --- The desktop overlay -----------------------------------------------------------------------------

class AdvertOverlayTest : public KavTest::EngineFixture {
protected:
    static constexpr double SECONDS = 3.0;

    MediationSdkStandIn Sdk;
    Recorder Record{Sdk};
    Vendors::AdvertOverlayPresenter Presenter{SECONDS};

    // Leaves every test with the presenter attached, the advert "r" loaded and an empty record, so
    // the first event a test sees comes from its own show.
    void SetUp() override
    {
        Sdk.SetPresenter(&Presenter);
        Sdk.InitialiseSdk();
        Sdk.LoadRewardedAd("r");
        ASSERT_TRUE(Sdk.WaitForIdle());
        Record.Clear();
    }
    // The stand-in's thread may still be raising the end of a show into the recorder, which goes
    // before the stand-in does.
    void TearDown() override
    {
        // An EXPECT and not an ASSERT: a failed wait is reported, but the presenter is still
        // detached on the next line.
        EXPECT_TRUE(Sdk.WaitForIdle());
        Sdk.SetPresenter(nullptr);
    }

    // Gives readable text instead of failing on a null pointer when the overlay is not there, so a
    // mismatch shows what was wrong.
    std::string Countdown()
    {
        const auto* text = Eng::FindComponent<Eng::Text>(Engine(), Vendors::AdvertOverlay::COUNTDOWN_PATH);
        return text ? text->GetText() : "<no overlay>";
    }
};

TEST_F(AdvertOverlayTest, WatchingTheCountdownToItsEndRewards)
{
    Sdk.ShowRewardedAd("r", {}, {});
    Frames(1);
    EXPECT_EQ(Countdown(), "Reward in 3 s");
    // 3.0 - 1.0 = 2 seconds pass, which leaves 1 on the countdown. Nothing beyond the display and
    // the payment may have been raised yet.
    Advance(SECONDS - 1.0);
    EXPECT_EQ(Countdown(), "Reward in 1 s");
    ASSERT_TRUE(Sdk.WaitForIdle());
    EXPECT_EQ(Record.Events(), (Events{"displayed r", "paid r REWARDED"}));

    // 2.0 + 1.1 = 3.1 seconds in all, just past the 3-second countdown, so the end does not hang
    // on an exact frame time.
    Advance(1.1);
    ASSERT_TRUE(Sdk.WaitForIdle());
    EXPECT_EQ(Record.Events(), (Events{"displayed r", "paid r REWARDED", "reward r: Reward 1", "hidden r"}));
    EXPECT_EQ(Engine().Find(Vendors::AdvertOverlay::OBJECT_NAME), nullptr);
}

TEST_F(AdvertOverlayTest, ClosingEarlyEndsWithoutReward)
{
    Sdk.ShowRewardedAd("r", {}, {});
    Frames(1);
    ASSERT_TRUE(KavTest::Tap(Engine(), Vendors::AdvertOverlay::CLOSE_BUTTON_PATH));
    ASSERT_TRUE(Sdk.WaitForIdle());
    // The payment belongs to the display and stays; only the reward is missing compared with a
    // watched countdown.
    EXPECT_EQ(Record.Events(), (Events{"displayed r", "paid r REWARDED", "hidden r"}));
    // The overlay's object is looked for only after another frame, so its removal need not happen
    // inside the tap itself.
    Frames(1);
    EXPECT_EQ(Engine().Find(Vendors::AdvertOverlay::OBJECT_NAME), nullptr);
    // Time running on after the close changes nothing.
    Advance(SECONDS);
    ASSERT_TRUE(Sdk.WaitForIdle());
    EXPECT_EQ(Record.Events().size(), 3u);
}

TEST_F(AdvertOverlayTest, OverlayTakesTheTouchesMeantForWhatIsBelow)
{
    Eng::Canvas& below = Eng::CreateCanvasObject(Engine(), "Game");
    Eng::RectTransform& buttonRect = Eng::CreateUiObject(Engine(), "Button", below.GetGameObject());
    buttonRect.SetSizeDelta({400.0f, 400.0f});
    buttonRect.GetGameObject().AddComponent<Eng::Image>();
    int presses = 0;
    buttonRect.GetGameObject().AddComponent<Eng::Button>()->OnClick().Add([&presses] { ++presses; });

    Sdk.ShowRewardedAd("r", {}, {});
    Frames(1);
    // The tap itself succeeds although the overlay takes it, so its result does not say whether
    // the button was pressed. The counter does.
    ASSERT_TRUE(KavTest::Tap(Engine(), "Game/Button"));
    EXPECT_EQ(presses, 0);
    // Runs 3.1 seconds, past the end of the countdown. The same tap then reaches the button, which
    // shows that the overlay, and not the button's setup, kept the first one away.
    Advance(SECONDS + 0.1);
    ASSERT_TRUE(KavTest::Tap(Engine(), "Game/Button"));
    EXPECT_EQ(presses, 1);
}

} // namespace
