/*
 * Counts days by subtracting the epoch from the wall clock.
 */
#include "kit/util/DayHelper.h"

#include "engine/Services.h"

namespace KestrovaHelper {

int DayHelper::CurrentDay()
{
    const auto elapsed = Eng::Services::WallClock().UtcNow() - LocalEpoch();
    // The cast drops the part day: 47 hours after the epoch gives 1.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::days>(elapsed).count());
}

Platform::UtcTime DayHelper::LocalEpoch() { return Platform::UtcTime{}; }

} // namespace KestrovaHelper
