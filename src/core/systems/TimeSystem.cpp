/*
 * Stores moments as decimal text and measures the time passed since them on the wall clock.
 * Writing goes from clock to ticks, adds the kind flag and saves the text under a preference key;
 * reading removes the flag and subtracts the ticks from now. A past moment therefore gives a
 * positive difference and a future one a negative. Setting the device clock changes these results.
 * A separate helper turns a count of seconds into label text.
 */
#include "core/systems/TimeSystem.h"

#include "core/systems/FormatNumber.h"
#include "engine/Log.h"
#include "engine/Services.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace Kav::Core::Systems {

namespace {

// Keeps the low 62 bits, which hold the ticks; the two bits above them hold the kind.
constexpr int64_t TICKS_MASK = (int64_t{1} << 62) - 1;

int64_t ToTicks(Platform::UtcTime time)
{
    // Floor goes to the earlier tick on both sides of 1970, where a plain cast would round earlier
    // moments forward. The added constant moves the origin from the Unix epoch to that of the
    // stored ticks.
    return std::chrono::floor<TimeSystem::TimeSpan>(time.time_since_epoch()).count() + TimeSystem::UNIX_EPOCH_TICKS;
}

int64_t NowTicks() { return ToTicks(TimeSystem::CurrentTime()); }

std::string TicksToText(int64_t ticks) { return std::to_string(ticks | TimeSystem::UTC_KIND_FLAG); }

} // namespace

Platform::UtcTime TimeSystem::CurrentTime() { return Eng::Services::WallClock().UtcNow(); }

std::string TimeSystem::ToTimeString(Platform::UtcTime time) { return TicksToText(ToTicks(time)); }

std::string TimeSystem::GetCurrentTimeString() { return TicksToText(NowTicks()); }

std::string TimeSystem::GetFutureTimeString(int32_t seconds)
{
    // The seconds are widened first so that the product is computed in 64 bits. Negative seconds
    // give a moment in the past.
    return TicksToText(NowTicks() + static_cast<int64_t>(seconds) * TICKS_PER_SECOND);
}

void TimeSystem::SaveCurrentTime(std::string_view key) { Eng::Services::Preferences().SetString(key, GetCurrentTimeString()); }

void TimeSystem::SaveFutureTime(std::string_view key, int32_t seconds)
{
    Eng::Services::Preferences().SetString(key, GetFutureTimeString(seconds));
}

std::optional<int64_t> TimeSystem::ParseTicks(std::string_view timeString)
{
    // An integer with optional blanks around it and an optional sign, as integer parsing allows.
    std::string_view text = timeString;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // from_chars accepts a minus sign but neither a plus sign nor leading blanks, so those are
    // removed beforehand.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int64_t binary = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // The end check rejects text with anything left after the number, such as "12abc".
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // Every kind reads as UTC ticks: kinds other than 01 are never written by the game.
    const int64_t ticks = binary & TICKS_MASK;
    if (ticks > MAX_TICKS)
        return std::nullopt;
    return ticks;
}

TimeSystem::TimeSpan TimeSystem::GetTimeDifference(std::string_view timeString)
{
    const std::optional<int64_t> ticks = ParseTicks(timeString);
    if (!ticks) {
        Eng::Log::Warning("TimeSystem: cannot read the time \"" + std::string(timeString) + "\"; reading it as now");
        // Unreadable text counts as no time passed, so callers get 0 and not a huge difference.
        return TimeSpan::zero();
    }
    return TimeSpan(NowTicks() - *ticks);
}

int32_t TimeSystem::GetTimeDifferenceInSecondsByTimeString(std::string_view timeString)
{
    // Division drops the fraction towards zero: 1.9 seconds gives 1 and -1.9 gives -1. The limits
    // below keep the narrowing cast in range.
    const int64_t seconds = GetTimeDifference(timeString).count() / TICKS_PER_SECOND;
    if (seconds > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (seconds < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(seconds);
}

int32_t TimeSystem::GetTimeDifferenceInSeconds(std::string_view key)
{
    Platform::IPreferenceStore& preferences = Eng::Services::Preferences();
    // A key that was never saved gives 0, the same result as a time saved just now.
    if (!preferences.HasKey(key))
        return 0;
    return GetTimeDifferenceInSecondsByTimeString(preferences.GetString(key));
}

std::string TimeSystem::GetTimeStringFromSeconds(int32_t seconds, bool showHours, bool showMinutes, bool showSeconds,
                                                 bool hideSecondsIfMoreHours)
{
    // Parts of a negative duration are negative (and so left out), as with a time span.
    const int32_t days = seconds / 86400;
    const int32_t hours = seconds / 3600 % 24;
    const int32_t minutes = seconds / 60 % 60;
    const int32_t secs = seconds % 60;

    std::string text;
    bool secondsShown = showSeconds;
    if (showHours) {
        // Days are folded into the hours: 90061 seconds is 1 day, 1 hour, 1 minute and 1 second,
        // shown as "25h 1m 1s".
        const int64_t totalHours = hours + 24 * static_cast<int64_t>(days);
        // Seconds are hidden from one full day on, and only when hours are shown.
        if (days > 0 && hideSecondsIfMoreHours)
            secondsShown = false;
        // From 1000 hours the count is shortened, so 1250 hours reads "1.3Kh".
        if (totalHours > 0)
            text += FormatNumber::LetterFormat(static_cast<float>(totalHours)) + "h ";
    }
    if (showMinutes && minutes > 0)
        text += std::to_string(minutes) + "m ";
    if (secondsShown && secs > 0)
        text += std::to_string(secs) + "s";
    // Empty when no shown part is above zero, as for 0 seconds.
    return text;
}

} // namespace Kav::Core::Systems
