#pragma once
// Day numbers for once-a-day rules (the survey offer): whole UTC days since 1970-01-01, from the
// engine's wall clock. Main thread, any phase.

#include "platform/Engine.h"

namespace KestrovaHelper {

class DayHelper {
public:
    DayHelper() = delete;

    // Whole days (truncated towards zero) from the epoch to the wall clock's UTC now.
    static int CurrentDay();
    // 1970-01-01 00:00. Time points carry no time-zone marker, so this is the epoch itself and
    // day counts are of UTC days.
    static Platform::UtcTime LocalEpoch();
};

} // namespace KestrovaHelper
