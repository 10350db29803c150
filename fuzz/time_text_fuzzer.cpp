// Feeds arbitrary text to the reader of stored time texts (the game keeps instants as tick counts
// in the preference store: install day, chest and quest timers, offline times). A text it accepts
// must be a tick count within the calendar, print back to the same instant, and give a time
// difference that neither overflows nor depends on anything but the clock.

#include "FuzzSupport.h"

#include "core/systems/TimeSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Kav::Core::Systems::TimeSystem;
    KavFuzz::FuzzEngine::Get();
    const std::string_view text = KavFuzz::Text(data, size);
    const auto ticks = TimeSystem::ParseTicks(text);
    // Whatever the text, the differences are computed without overflow (UBSan watches them).
    (void)TimeSystem::GetTimeDifference(text);
    (void)TimeSystem::GetTimeDifferenceInSecondsByTimeString(text);
    if (!ticks)
        return 0;
    if (*ticks < 0 || *ticks > TimeSystem::MAX_TICKS)
        KavFuzz::Broken("a time text read as ticks outside the calendar");
    const auto again = TimeSystem::ParseTicks(std::to_string(*ticks | TimeSystem::UTC_KIND_FLAG));
    if (!again || *again != *ticks)
        KavFuzz::Broken("a stored instant does not read back as written");
    return 0;
}
