/*
 * Names a play-time mark; the empty result lets AttributionSink skip values without a member.
 */
#include "kit/analytics/AnalyticsEvents.h"

namespace KestrovaHelper {

std::string TotalPlayTimeName(TotalPlayTime totalPlayTime)
{
    switch (totalPlayTime) {
    case TotalPlayTime::FiveMinutes: return "FiveMinutes";
    }
    return {};
}

} // namespace KestrovaHelper
