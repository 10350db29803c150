/*
 * Passes the analytics facade's calls straight on to the shared SDK object, keeping no state of
 * its own. The pointer is used unchecked, so the sink must be built with a non-null one.
 */
#include "kit/analytics/GameEventSink.h"

#include <utility>

namespace KestrovaHelper {

GameEventSink::GameEventSink(std::shared_ptr<Platform::IGameAnalyticsSdk> sdk) : m_Sdk(std::move(sdk)) {}

void GameEventSink::Activate() { m_Sdk->SetEnabledEventSubmission(true); }

void GameEventSink::Deactivate() { m_Sdk->SetEnabledEventSubmission(false); }

void GameEventSink::SetAbMode(const std::string& experiment) { m_Sdk->SetCustomDimension01(experiment); }

// Does nothing, so paid impressions do not reach this SDK.
void GameEventSink::LogAdvertRevenue(const RevenueData&) {}

void GameEventSink::LogDesignEvent(const std::string& eventString) { m_Sdk->AddDesignEvent(eventString); }

void GameEventSink::LogDesignEvent(const std::string& eventString, float value)
{
    m_Sdk->AddDesignEvent(eventString, value);
}

void GameEventSink::LogCustomEvent(const std::string&, const std::optional<CustomEventParameters>&) {}

} // namespace KestrovaHelper
