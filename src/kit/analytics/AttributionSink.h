#pragma once
// The analytics facade's sink for the attribution SDK: starts and stops tracking with the consent,
// turns the play-time and tutorial milestones into the SDK's own events and passes every advert
// revenue record on in full. Owned by AnalyticsHelper; main thread.

#include "kit/analytics/AnalyticsHelper.h"
#include "platform/Analytics.h"

#include <memory>

namespace KestrovaHelper {

class AttributionSink final : public AnalyticsHelper::IPlatform {
public:
    // The SDK event of the five-minute mark is this prefix followed by the mark's member name.
    static constexpr const char* PLAYED_EVENT_PREFIX = "Played";

    // Makes the SDK object with the settings' key and secret, not started.
    AttributionSink(std::shared_ptr<Platform::IAttributionSdk> sdk, const AnalyticsSettings& settings);

    void Activate() override;
    void Deactivate() override;
    void SetAbMode(const std::string& experiment) override;
    void LogAdvertRevenue(const RevenueData& revenueData) override;
    void LogDesignEvent(const std::string& eventString) override;
    void LogDesignEvent(const std::string& eventString, float value) override;
    void LogCustomEvent(const std::string& eventString, const std::optional<CustomEventParameters>& eventData) override;

private:
    std::shared_ptr<Platform::IAttributionSdk> m_Sdk;
    bool m_Started = false;
};

} // namespace KestrovaHelper
