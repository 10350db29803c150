#pragma once
// The analytics facade's sink for the game analytics SDK: event submission follows the consent,
// the A/B mode becomes custom dimension 01, design events go on with or without their value.
// Owned by AnalyticsHelper; main thread.

#include "kit/analytics/AnalyticsHelper.h"
#include "platform/Analytics.h"

#include <memory>

namespace KestrovaHelper {

class GameEventSink final : public AnalyticsHelper::IPlatform {
public:
    explicit GameEventSink(std::shared_ptr<Platform::IGameAnalyticsSdk> sdk);

    void Activate() override;
    void Deactivate() override;
    void SetAbMode(const std::string& experiment) override;
    void LogAdvertRevenue(const RevenueData& revenueData) override;
    void LogDesignEvent(const std::string& eventString) override;
    void LogDesignEvent(const std::string& eventString, float value) override;
    void LogCustomEvent(const std::string& eventString, const std::optional<CustomEventParameters>& eventData) override;

private:
    std::shared_ptr<Platform::IGameAnalyticsSdk> m_Sdk;
};

} // namespace KestrovaHelper
