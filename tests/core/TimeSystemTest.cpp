/*
 * Pins down how TimeSystem stores moments as text, measures the distance to them and writes
 * durations for display. A stored text is a 64-bit decimal number: the low 62 bits count ticks of
 * 100 nanoseconds since year 1, the top two bits hold the kind. The fixture installs a hand-driven
 * clock, an in-memory store and a log sink, so tests can expect exact texts and count warnings. A
 * difference is now minus the stored time, so past moments read positive and future ones negative.
 */
#include "core/systems/TimeSystem.h"

#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace {

using Kav::Core::Systems::TimeSystem;

// Bit 62 alone puts 01 into the two kind bits. The ticks of 2026 stay below it, so adding the kind
// and or-ing it in give the same number.
constexpr int64_t KIND_UTC = int64_t{1} << 62; // 4611686018427387904
// 2026-01-01T00:00:00Z: 20454 days after 1970-01-01, plus the ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t TICKS_2026 = 20454LL * 86400 * 10000000 + 621355968000000000;
// 20454 days are 1767225600 seconds, or 17672256000000000 ticks, on top of the ticks up to 1970.
static_assert(TICKS_2026 == 639028224000000000);

class TimeSystemTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Install returns the set that was in place, which TearDown puts back while the members
        // pointed to here still exist.
        m_Previous = Eng::Services::Install({.WallClock = &m_Clock, .Preferences = &m_Preferences, .Random = &m_Random});
    }
    void TearDown() override { Eng::Services::Install(m_Previous); }

    Eng::ManualWallClock m_Clock{Eng::MakeUtcTime(2026, 1, 1)};
    Eng::MemoryPreferenceStore m_Preferences;
    Eng::Random m_Random;
    Eng::CaptureLogSink m_Log;
    // Declared after m_Log so that it is destroyed first and does not outlast the sink it refers
    // to.
    Eng::ScopedLogSink m_LogScope{m_Log};

private:
    Eng::Services::Set m_Previous;
};

TEST_F(TimeSystemTest, StoredTextIsUtcTicksWithTheUtcKind)
{
    EXPECT_EQ(TimeSystem::GetCurrentTimeString(), "5250714242427387904");
    EXPECT_EQ(TimeSystem::GetCurrentTimeString(), std::to_string(TICKS_2026 + KIND_UTC));
    EXPECT_EQ(TimeSystem::ToTimeString(Eng::MakeUtcTime(1970, 1, 1)), std::to_string(621355968000000000 + KIND_UTC));
    EXPECT_EQ(TimeSystem::CurrentTime(), Eng::MakeUtcTime(2026, 1, 1));
}

TEST_F(TimeSystemTest, PartsOfATickAreDropped)
{
    // 199 ns is one whole tick of 100 ns and 99 ns more; rounding to the nearest tick would give 2
    // instead of 1.
    m_Clock.Set(Eng::MakeUtcTime(2026, 1, 1) + std::chrono::nanoseconds(199));
    EXPECT_EQ(TimeSystem::GetCurrentTimeString(), std::to_string(TICKS_2026 + 1 + KIND_UTC));
}

TEST_F(TimeSystemTest, FutureTextAddsTheSeconds)
{
    // A second is 10000000 ticks, so 60 seconds add 600000000; a negative count goes back in time.
    EXPECT_EQ(TimeSystem::GetFutureTimeString(60), std::to_string(TICKS_2026 + 600000000 + KIND_UTC));
    EXPECT_EQ(TimeSystem::GetFutureTimeString(-1), std::to_string(TICKS_2026 - 10000000 + KIND_UTC));
}

TEST_F(TimeSystemTest, SavesUnderTheKey)
{
    TimeSystem::SaveCurrentTime("LastSave_1");
    TimeSystem::SaveFutureTime("BoosterEnd_1", 3600);
    EXPECT_EQ(m_Preferences.GetString("LastSave_1"), std::to_string(TICKS_2026 + KIND_UTC));
    EXPECT_EQ(m_Preferences.GetString("BoosterEnd_1"), std::to_string(TICKS_2026 + 36000000000 + KIND_UTC));
}

TEST_F(TimeSystemTest, FutureTimeReadTenSecondsLaterIsFiftySecondsAhead)
{
    TimeSystem::SaveFutureTime("Offer_1", 60);
    m_Clock.Advance(10);
    // Now is 10 seconds past the start and the stored time 60 past it: 10 - 60 = -50.
    EXPECT_EQ(TimeSystem::GetTimeDifferenceInSeconds("Offer_1"), -50);
}

TEST_F(TimeSystemTest, DifferenceDropsFractionsTowardsZero)
{
    TimeSystem::SaveCurrentTime("Past_1");
    TimeSystem::SaveFutureTime("Future_1", 10);
    m_Clock.Advance(90.75);
    EXPECT_EQ(TimeSystem::GetTimeDifferenceInSeconds("Past_1"), 90);
    // Set rather than advanced, so the clock stands half a second after the saves: 0.5 - 10 =
    // -9.5. Rounding down would read -10, so this tells truncation from flooring.
    m_Clock.Set(Eng::MakeUtcTime(2026, 1, 1) + std::chrono::milliseconds(500));
    EXPECT_EQ(TimeSystem::GetTimeDifferenceInSeconds("Future_1"), -9); // -9.5
    // The span itself keeps the half second; only the conversion to whole seconds drops it.
    EXPECT_EQ(TimeSystem::GetTimeDifference(m_Preferences.GetString("Future_1")),
              std::chrono::duration_cast<TimeSystem::TimeSpan>(std::chrono::milliseconds(-9500)));
}

TEST_F(TimeSystemTest, MissingKeyReadsAsNow)
{
    // A key that was not saved is an ordinary state, such as a first start, so it reads as now
    // without a warning.
    EXPECT_EQ(TimeSystem::GetTimeDifferenceInSeconds("Never_1"), 0);
    EXPECT_EQ(m_Log.Count(Eng::e_LogLevel::Warning), 0u);
}

TEST_F(TimeSystemTest, ChangingTheClockMovesEveryDifference)
{
    TimeSystem::SaveCurrentTime("A_1");
    TimeSystem::SaveFutureTime("B_1", 100);
    // Stored times are absolute, so setting the clock back an hour shifts both results by 3600: 0
    // becomes -3600 and -100 becomes -3700.
    m_Clock.Advance(-3600);
    EXPECT_EQ(TimeSystem::GetTimeDifferenceInSeconds("A_1"), -3600);
    EXPECT_EQ(TimeSystem::GetTimeDifferenceInSeconds("B_1"), -3700);
}

TEST_F(TimeSystemTest, HugeDifferencesAreClampedToThirtyTwoBits)
{
    // The kind bit with zero ticks is the first moment of year 1, about 63.9 billion seconds
    // before 2026, far above the 32-bit maximum of 2147483647.
    EXPECT_EQ(TimeSystem::GetTimeDifferenceInSecondsByTimeString(std::to_string(KIND_UTC)), INT32_MAX); // year 1
}

class TimeSystemReading : public TimeSystemTest, public testing::WithParamInterface<std::string> {};

// Every kind reads its low 62 bits as UTC ticks; integer text may carry blanks and a sign.
TEST_P(TimeSystemReading, ReadsTheTicksOfAnyKind)
{
    // The fixture's clock stands at the same moment, so a correct reading also gives a difference
    // of 0. That alone would not prove much, since unreadable text gives 0 too; the exact ticks
    // and the missing warning tell the two apart.
    EXPECT_EQ(TimeSystem::ParseTicks(GetParam()), TICKS_2026);
    EXPECT_EQ(TimeSystem::GetTimeDifferenceInSecondsByTimeString(GetParam()), 0);
    EXPECT_EQ(m_Log.Count(Eng::e_LogLevel::Warning), 0u);
}

// INT64_MIN is bit 63 alone, so the texts of kinds 10 and 11 are negative numbers and the parser
// has to accept a leading minus.
INSTANTIATE_TEST_SUITE_P(Kinds, TimeSystemReading,
                         testing::Values(std::to_string(TICKS_2026 | KIND_UTC),          // 01 UTC
                                         std::to_string(TICKS_2026),                     // 00 unspecified
                                         std::to_string(TICKS_2026 | INT64_MIN),         // 10 local
                                         std::to_string(TICKS_2026 | INT64_MIN | KIND_UTC), // 11
                                         // Literal-first + draws a false GCC 12 -Wrestrict warning.
                                         std::string(" ").append(std::to_string(TICKS_2026 | KIND_UTC)) + "\t",
                                         std::string("+").append(std::to_string(TICKS_2026 | KIND_UTC))));

class TimeSystemUnreadable : public TimeSystemTest, public testing::WithParamInterface<std::string> {};

TEST_P(TimeSystemUnreadable, LogsAWarningAndReadsAsNow)
{
    EXPECT_EQ(TimeSystem::ParseTicks(GetParam()), std::nullopt);
    EXPECT_EQ(TimeSystem::GetTimeDifferenceInSecondsByTimeString(GetParam()), 0);
    // Both calls above together may log only one warning, so parsing and falling back to now must
    // not each report the same text.
    ASSERT_EQ(m_Log.Count(Eng::e_LogLevel::Warning), 1u);
    EXPECT_EQ(m_Log.Lines(Eng::e_LogLevel::Warning).front(),
              "TimeSystem: cannot read the time \"" + GetParam() + "\"; reading it as now");
}

// The row of nines does not fit into 64 bits, while the last value does fit and fails only because
// its ticks lie past the largest date. Two signs in a row are refused although a single one is
// read.
INSTANTIATE_TEST_SUITE_P(Texts, TimeSystemUnreadable,
                         testing::Values("", "   ", "abc", "12x", "1.5", "99999999999999999999", "--1", "+-1",
                                         // ticks past 9999-12-31 23:59:59.9999999
                                         std::to_string(KIND_UTC + TimeSystem::MAX_TICKS + 1)));

TEST_F(TimeSystemTest, UnreadableStoredTimeReadsAsNow)
{
    m_Preferences.SetString("Broken_1", "not a time");
    EXPECT_EQ(TimeSystem::GetTimeDifferenceInSeconds("Broken_1"), 0);
    EXPECT_TRUE(m_Log.Contains(Eng::e_LogLevel::Warning, "\"not a time\""));
}

// The four flags are in the order of GetTimeStringFromSeconds's parameters, as Formats passes them
// straight through.
struct DurationCase {
    int32_t Seconds;
    bool ShowHours, ShowMinutes, ShowSeconds, HideSecondsIfMoreHours;
    const char* Expected;
};

// GoogleTest finds this by argument lookup and uses it to describe a failing case, so it must stay
// in the namespace of DurationCase.
void PrintTo(const DurationCase& c, std::ostream* os)
{
    *os << c.Seconds << " h" << c.ShowHours << " m" << c.ShowMinutes << " s" << c.ShowSeconds << " hide"
        << c.HideSecondsIfMoreHours << " -> \"" << c.Expected << '"';
}

class TimeSystemDurationText : public testing::TestWithParam<DurationCase> {};

TEST_P(TimeSystemDurationText, Formats)
{
    const DurationCase& c = GetParam();
    EXPECT_EQ(TimeSystem::GetTimeStringFromSeconds(c.Seconds, c.ShowHours, c.ShowMinutes, c.ShowSeconds,
                                                   c.HideSecondsIfMoreHours),
              c.Expected);
}

// 90061 seconds are 25 hours, 1 minute and 1 second: hours run on past 24 instead of turning into
// days. Hours and minutes carry a trailing blank that remains when nothing follows, as in "1h ",
// and parts that are zero are left out. Seconds are hidden only when the hours are shown as well,
// hence "1m 1s" for the same duration without hours. Negative durations give an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeSystemDurationText,
    testing::Values(DurationCase{3725, true, true, true, false, "1h 2m 5s"},
                    DurationCase{90061, true, true, true, true, "25h 1m "},
                    DurationCase{90061, true, true, true, false, "25h 1m 1s"},
                    DurationCase{3600, true, true, true, false, "1h "}, DurationCase{0, true, true, true, false, ""},
                    DurationCase{59, true, true, true, false, "59s"}, DurationCase{60, true, true, true, false, "1m "},
                    DurationCase{86400, true, true, true, true, "24h "},
                    // Less than a day: seconds stay even with hideSecondsIfMoreHours.
                    DurationCase{3725, true, true, true, true, "1h 2m 5s"},
                    // Without hours they are left out, not folded into the minutes.
                    DurationCase{3725, false, true, true, false, "2m 5s"},
                    DurationCase{90061, false, true, true, true, "1m 1s"},
                    DurationCase{3725, true, false, true, false, "1h 5s"},
                    DurationCase{3725, true, true, false, false, "1h 2m "},
                    // Hours use the letter format.
                    DurationCase{1500 * 3600, true, true, true, true, "1.5Kh "},
                    DurationCase{-5, true, true, true, false, ""}, DurationCase{-3725, true, true, true, false, ""}));

} // namespace
