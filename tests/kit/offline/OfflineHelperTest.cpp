// The offline clock: away time from the wall and steady clocks, across pauses and restarts, and
// the total time played.

#include "kit/analytics/AnalyticsHelper.h"
#include "kit/offline/OfflineHelper.h"
#include "kit/save/PauseHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "kit/util/KitUtilFixture.h"
#include "vendors/analytics/AnalyticsVendors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using KestrovaHelper::AnalyticsHelper;
using KestrovaHelper::OfflineHelper;
using KestrovaHelper::PauseHelper;
using KestrovaHelper::SaveGameHelper;

namespace {

// Runs the helper on clocks set by hand and gathers each reported absence in Reported. The
// services keep their state between tests, so they are reset before and after each one, inside the
// base fixture's own set-up and tear-down.
class OfflineHelperTest : public KitTest::KitUtilFixture {
protected:
    void SetUp() override
    {
        KitUtilFixture::SetUp();
        ResetServices();
        // Added after the reset; Restart likewise adds it again after its own reset.
        OfflineHelper::OfflineHasEnded.Add(m_Listener);
    }
    void TearDown() override
    {
        ResetServices();
        KitUtilFixture::TearDown();
    }

    static void ResetServices()
    {
        OfflineHelper::ResetForTests();
        PauseHelper::ResetForTests();
        AnalyticsHelper::ResetForTests();
        Vendors::AnalyticsVendors::ResetForTests();
    }

    // Both clocks in seconds: the wall clock since the epoch, the steady clock since boot.
    void SetClocks(double wall, double steady)
    {
        // The cast goes through a floating-point duration, so fractions such as 1234.5 seconds are
        // kept.
        Headless.Clock().Set(Platform::UtcTime{} + std::chrono::duration_cast<Platform::UtcTime::duration>(
                                                       std::chrono::duration<double>(wall)));
        // The system clock counts whole milliseconds: 60.25 seconds becomes 60250.
        Os.SetElapsedRealtimeMilliseconds(static_cast<int64_t>(steady * 1000.0));
    }
    void Pause() { Engine().NotifyApplicationPause(true); }
    void Resume() { Engine().NotifyApplicationPause(false); }

    // The process ends and starts again over the same preference store. The engine's pause
    // notifier stays; a new process starts unpaused.
    void Restart()
    {
        // Saving comes first so that the store holds what the old process knew. The resets then
        // drop the state in memory, and the next Activate has to work from the store.
        SaveGameHelper::Save();
        SaveGameHelper::ResetForTests();
        OfflineHelper::ResetForTests();
        // This has to follow the reset of OfflineHelper; before it, the old instance would treat
        // the call as a return and measure the absence itself.
        Resume(); // nobody listens any more
        OfflineHelper::OfflineHasEnded.Add(m_Listener);
    }

    std::vector<double> Reported;

private:
    Eng::Delegate<double> m_Listener{[this](double duration) { Reported.push_back(duration); }};
};

TEST_F(OfflineHelperTest, TheAwayTimeTrustsTheSteadyClockOnlyWhenItSaysLess)
{
    // The absence is the smaller of the two gaps, kept between 0 and 28800 seconds. In the first
    // case the wall clock gives 4000 and the steady clock 1000, so 1000 counts. If the steady
    // clock reads less than at the pause, as in 90000 to 100, it began again and the wall gap of
    // 3600 is used alone. A wall clock that moved back gives 0.
    const struct {
        const char* Name;
        double PauseWall, PauseSteady;
        double ResumeWall, ResumeSteady;
        bool RestartBetween;
        double Expected;
    } CASES[] = {
        {"steady gap smaller than the wall gap", 1000, 50, 5000, 1050, false, 1000},
        {"wall clock set forward a day", 1000, 50, 1000 + 86400, 50 + 700, false, 700},
        {"steady gap larger than the wall gap", 1000, 50, 1700, 50 + 5000, false, 700},
        {"wall clock moved back", 5000, 50, 4000, 50 + 2000, false, 0},
        {"device restarted (steady clock began again)", 1000, 90000, 1000 + 3600, 100, true, 3600},
        {"away for two days hits the maximum", 1000, 50, 1000 + 172800, 50 + 172800, false, 28800},
        {"restart with the wall clock moved back", 9000, 90000, 8000, 100, true, 0},
    };
    for (const auto& entry : CASES) {
        SCOPED_TRACE(entry.Name);
        SetClocks(entry.PauseWall - 10, entry.PauseSteady - 10);
        OfflineHelper::Activate();
        SetClocks(entry.PauseWall, entry.PauseSteady);
        Pause();
        SetClocks(entry.ResumeWall, entry.ResumeSteady);
        Reported.clear();
        // After a restart there is no resume to react to, so Activate must work out the absence
        // from the stored times.
        if (entry.RestartBetween) {
            Restart();
            OfflineHelper::Activate();
        } else {
            Resume();
        }
        EXPECT_DOUBLE_EQ(OfflineHelper::OfflineDuration(), entry.Expected);
        // A report is due only from the minimum upwards, so the cases that expect 0 must leave the
        // list empty.
        if (entry.Expected >= OfflineHelper::MinimumOfflineDuration())
            EXPECT_EQ(Reported, std::vector<double>{entry.Expected});
        else
            EXPECT_TRUE(Reported.empty());
        // The restart saves, so the deletion has to come after it; the other way round, the next
        // case could start with this one's pause time.
        Restart();
        SaveGameHelper::DeleteAll();
    }
}

TEST_F(OfflineHelperTest, AShortAbsenceIsMeasuredButNotReported)
{
    OfflineHelper::SetMinimumOfflineDuration(600);
    SetClocks(1000, 50);
    OfflineHelper::Activate();
    Pause();
    // Both clocks move on by 599 seconds, one short of the minimum.
    SetClocks(1599, 649);
    Resume();
    EXPECT_DOUBLE_EQ(OfflineHelper::OfflineDuration(), 599);
    EXPECT_TRUE(Reported.empty());

    Pause();
    // The new absence counts from the second pause at 1599. Counted from the first pause at 1000
    // it would come to 1199 instead of 600.
    SetClocks(1599 + 600, 649 + 600);
    Resume();
    EXPECT_EQ(Reported, std::vector<double>{600}) << "the minimum itself is reported";
}

TEST_F(OfflineHelperTest, TheLimitsComeFromTheCaller)
{
    OfflineHelper::SetMinimumOfflineDuration(60);
    OfflineHelper::SetMaximumOfflineDuration(120);
    SetClocks(1000, 50);
    OfflineHelper::Activate();
    Pause();
    // Both gaps are 300 seconds, above the minimum of 60, so the return is reported, but with the
    // maximum of 120 as its length.
    SetClocks(1300, 350);
    Resume();
    EXPECT_EQ(Reported, std::vector<double>{120});
}

TEST_F(OfflineHelperTest, TheFirstLaunchReportsNothing)
{
    // With no stored pause the duration must be 0, and not the whole wall time since the epoch.
    SetClocks(1'700'000'000, 12345);
    OfflineHelper::Activate();
    EXPECT_DOUBLE_EQ(OfflineHelper::OfflineDuration(), 0);
    EXPECT_TRUE(Reported.empty());
    OfflineHelper::Activate();
    Pause();
    Resume();
    EXPECT_TRUE(Reported.empty()) << "a second activation adds no second listener either";
}

TEST_F(OfflineHelperTest, ThePauseStoresBothClocksForTheNextLaunch)
{
    SetClocks(1000, 50);
    OfflineHelper::Activate();
    SetClocks(1234.5, 60.25);
    Pause();
    EXPECT_DOUBLE_EQ(SaveGameHelper::GetDouble(OfflineHelper::OFFLINE_EPOCH_TIME_KEY), 1234.5);
    EXPECT_DOUBLE_EQ(SaveGameHelper::GetDouble(OfflineHelper::OFFLINE_STEADY_TIME_KEY), 60.25);
    // Asks the preference store itself and not SaveGameHelper, because a paused process may end
    // without ever resuming and the times must already be there.
    const std::string saved = Headless.Store().GetString(std::string(SaveGameHelper::SAVE_GAME_KEY));
    EXPECT_NE(saved.find(std::string(OfflineHelper::OFFLINE_EPOCH_TIME_KEY)), std::string::npos)
        << "written through to the preference store at the pause";
}

// A stretch runs from activation or resume to the next pause and adds the smaller of its two clock
// gaps, so time spent away adds nothing. The stretches here add 200, 100 and 500 seconds, and the
// event is sent when the total reaches 300.
TEST_F(OfflineHelperTest, PlayTimeAddsTheShorterClockOfEachStretchAndMarksFiveMinutesOnce)
{
    AnalyticsHelper::Initialise(); // caches custom events until consent
    SetClocks(1000, 50);
    OfflineHelper::Activate();

    SetClocks(1200, 250); // 200 s played
    Pause();
    EXPECT_DOUBLE_EQ(OfflineHelper::OnlineTotalTime(), 200);
    EXPECT_EQ(AnalyticsHelper::CachedCustomEventCount(), 0u);

    // The 3800 wall seconds and 50 steady seconds since the pause are time away and stay out of
    // the total.
    SetClocks(5000, 300);
    Resume();
    SetClocks(5000 + 3600, 400); // the wall clock jumps an hour; the steady clock says 100 s
    Pause();
    EXPECT_DOUBLE_EQ(OfflineHelper::OnlineTotalTime(), 300);
    EXPECT_EQ(AnalyticsHelper::CachedCustomEventCount(), 1u) << "five minutes reached exactly";

    SetClocks(9000, 500);
    Resume();
    SetClocks(9500, 1000);
    Pause();
    EXPECT_DOUBLE_EQ(OfflineHelper::OnlineTotalTime(), 800);
    EXPECT_EQ(AnalyticsHelper::CachedCustomEventCount(), 1u) << "the mark is passed only once";
}

TEST_F(OfflineHelperTest, TheTotalPlayedSurvivesARestart)
{
    SetClocks(1000, 50);
    OfflineHelper::Activate();
    SetClocks(1100, 150);
    Pause();
    Restart();
    // The steady clock starts lower than it stood before, at 10 after 150, as on a restarted
    // device. The total must still be the stored 100 seconds plus the 50 of the new stretch.
    SetClocks(2000, 10);
    OfflineHelper::Activate();
    SetClocks(2050, 60);
    Pause();
    EXPECT_DOUBLE_EQ(OfflineHelper::OnlineTotalTime(), 150);
}

} // namespace
