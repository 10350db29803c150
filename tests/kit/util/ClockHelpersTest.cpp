// Day numbers from the wall clock and the steady clock from the OS service.

#include "KitUtilFixture.h"
#include "kit/InvalidOperationError.h"
#include "kit/util/DayHelper.h"
#include "kit/util/SteadyTime.h"

#include <gtest/gtest.h>

using KestrovaHelper::DayHelper;
using KestrovaHelper::SteadyTime;

namespace {

// Sets the scripted wall clock and the OS's elapsed time by hand and checks the day number and the
// seconds read from them.
class ClockHelpersTest : public KitTest::KitUtilFixture {};

TEST_F(ClockHelpersTest, CurrentDayCountsWholeUtcDaysSinceTheEpoch)
{
    // For 2026 the count is 56 years of 365 days plus 14 leap days, 20440 + 14 = 20454. Noon on 30
    // December 1969 is 1.5 days before the epoch and truncates to -1, so day 0 spans almost two
    // days.
    const struct {
        Platform::UtcTime Now;
        int Expected;
    } CASES[] = {
        {Eng::MakeUtcTime(1970, 1, 1), 0},
        {Eng::MakeUtcTime(1970, 1, 1, 23, 59, 59), 0},
        {Eng::MakeUtcTime(1970, 1, 2), 1},
        {Eng::MakeUtcTime(2026, 1, 1, 12), 20454},
        // Before the epoch the count is truncated towards zero.
        {Eng::MakeUtcTime(1969, 12, 31, 12), 0},
        {Eng::MakeUtcTime(1969, 12, 30, 12), -1},
    };
    for (const auto& entry : CASES) {
        Headless.Clock().Set(entry.Now);
        EXPECT_EQ(DayHelper::CurrentDay(), entry.Expected);
    }
}

TEST_F(ClockHelpersTest, TheDayChangesWithTheWallClockAsFramesRun)
{
    Headless.Clock().Set(Eng::MakeUtcTime(2026, 1, 1, 23, 59, 30));
    const int before = DayHelper::CurrentDay();
    // Sixty seconds from 23:59:30 ends at 00:00:30, past midnight once.
    Advance(60.0, 1.0);
    EXPECT_EQ(DayHelper::CurrentDay(), before + 1);
}

TEST_F(ClockHelpersTest, SteadyTimeIsTheElapsedRealtimeInSeconds)
{
    Os.SetElapsedRealtimeMilliseconds(86'400'123);
    EXPECT_DOUBLE_EQ(SteadyTime::Now(), 86400.123);
    // 86,400,123 + 877 makes 86,401,000 milliseconds, a whole number of seconds.
    Os.AdvanceElapsedRealtime(877);
    EXPECT_DOUBLE_EQ(SteadyTime::Now(), 86401.0);
}

TEST(OsPlatformTest, ReadingTheOsWithoutOneInstalledFails)
{
    // SetOs returns the OS it replaces, which is put back below so that later tests find it.
    // EXPECT_THROW does not end the test on failure, so the restore still runs.
    Platform::IOs* previous = KestrovaHelper::OsPlatform::SetOs(nullptr);
    EXPECT_THROW(SteadyTime::Now(), Kestrova::InvalidOperationError);
    KestrovaHelper::OsPlatform::SetOs(previous);
}

} // namespace
