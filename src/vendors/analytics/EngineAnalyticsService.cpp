/*
 * Turns each custom event straight into one log record, with no state or gate of its own.
 */
#include "vendors/analytics/EngineAnalyticsService.h"

namespace Vendors {

void EngineAnalyticsService::CustomEvent(const std::string& eventName, const Platform::AnalyticsParameters& parameters)
{
    m_Log.Append(
        {{"type", "customEvent"}, {"name", eventName}, {"parameters", AnalyticsEventLog::ToJson(parameters)}});
}

} // namespace Vendors
