#pragma once
// Wall-clock time keeping: points in time stored as text, the seconds between such a point and
// now, and duration texts. Now is Eng::Services::WallClock(); saved times go to and come from
// Eng::Services::Preferences(). Main thread only.
//
// Stored time text: the decimal text of a 64-bit integer whose low 62 bits count 100 ns ticks since
// 0001-01-01 00:00:00 UTC and whose top two bits hold the kind, 01 (UTC) for every time written
// here, i.e. ticks + 2^62. Reading accepts any kind and takes the low 62 bits as UTC ticks. A text
// that cannot be read (not an integer, or ticks past 9999-12-31) logs a warning and reads as now.

#include "platform/Engine.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kav::Core::Systems {

class TimeSystem {
public:
    // A span of time in 100 ns ticks.
    using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

    static Platform::UtcTime CurrentTime();

    static std::string GetCurrentTimeString();
    static std::string GetFutureTimeString(int32_t seconds);
    static void SaveCurrentTime(std::string_view key);
    static void SaveFutureTime(std::string_view key, int32_t seconds);

    // Now minus the time in timeString (zero when the text cannot be read).
    static TimeSpan GetTimeDifference(std::string_view timeString);
    // That difference in whole seconds, fractions dropped towards zero; negative when the time
    // lies in the future; clamped to the 32-bit range.
    static int32_t GetTimeDifferenceInSecondsByTimeString(std::string_view timeString);
    // The same for the text stored under key; a missing key reads as now (0).
    static int32_t GetTimeDifferenceInSeconds(std::string_view key);

    // "25h 1m 1s": hours (days folded in, letter format) and minutes each followed by a blank,
    // seconds without; zero parts are left out. With hideSecondsIfMoreHours, seconds are left out
    // once the duration reaches a day (only when hours are shown).
    static std::string GetTimeStringFromSeconds(int32_t seconds, bool showHours, bool showMinutes, bool showSeconds,
                                                bool hideSecondsIfMoreHours);

    // The stored time text of a point in time.
    static std::string ToTimeString(Platform::UtcTime time);
    // The ticks since 0001-01-01 UTC in a stored time text, or nothing when it cannot be read.
    static std::optional<int64_t> ParseTicks(std::string_view timeString);

    static constexpr int64_t TICKS_PER_SECOND = 10000000;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t UNIX_EPOCH_TICKS = 621355968000000000;
    // Ticks of 9999-12-31 23:59:59.9999999, the last representable time.
    static constexpr int64_t MAX_TICKS = 3155378975999999999;
    // The kind bits of a UTC time (01 in the top two bits).
    static constexpr int64_t UTC_KIND_FLAG = int64_t{1} << 62;
};

} // namespace Kav::Core::Systems
