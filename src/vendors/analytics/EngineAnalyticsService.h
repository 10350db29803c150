#pragma once
// The engine's analytics service as a stand-in: custom events with a name and a parameter map,
// recorded in the order received. Thread-safe; one per process through AnalyticsVendors.

#include "vendors/analytics/AnalyticsEventLog.h"
#include "platform/Analytics.h"

namespace Vendors {

class EngineAnalyticsService final : public Platform::IEngineAnalyticsService {
public:
    static constexpr const char* SDK_NAME = "engineAnalytics";

    void CustomEvent(const std::string& eventName, const Platform::AnalyticsParameters& parameters) override;

    // Type "customEvent" with "name" and "parameters" (an object in the caller's order).
    AnalyticsEventLog& Log() { return m_Log; }
    const AnalyticsEventLog& Log() const { return m_Log; }

private:
    AnalyticsEventLog m_Log{SDK_NAME};
};

} // namespace Vendors
