/*
 * Translates the facade's calls into attribution SDK calls. The constructor creates the SDK
 * object, the first Activate starts it, and after that consent changes only resume or stop
 * tracking. Revenue is copied field by field, while custom events pass only if they are one of the
 * two known milestones.
 */
#include "kit/analytics/AttributionSink.h"

#include <utility>

namespace KestrovaHelper {

AttributionSink::AttributionSink(std::shared_ptr<Platform::IAttributionSdk> sdk, const AnalyticsSettings& settings)
    : m_Sdk(std::move(sdk))
{
    m_Sdk->Create(settings.AttributionApiKey, settings.AttributionSecret);
}

void AttributionSink::Activate()
{
    // Initialise and OptIn run once per sink. Activate, Deactivate, Activate therefore gives one
    // Initialise, one OptIn and two ResumeTracking calls.
    if (!m_Started) {
        m_Sdk->Initialise();
        m_Sdk->OptIn();
        m_Started = true;
    }
    m_Sdk->ResumeTracking();
}

void AttributionSink::Deactivate() { m_Sdk->StopTracking(); }

void AttributionSink::SetAbMode(const std::string&) {}

void AttributionSink::LogAdvertRevenue(const RevenueData& revenueData)
{
    Platform::AttributionAdRevenue revenue;
    revenue.Platform = revenueData.AdvertPlatform;
    revenue.Currency = revenueData.Currency;
    revenue.Revenue = revenueData.Revenue;
    revenue.AdGroupId = revenueData.AdGroupId;
    revenue.AdGroupName = revenueData.AdGroupName;
    revenue.AdGroupType = revenueData.AdGroupType;
    revenue.PlacementName = revenueData.PlacementName;
    revenue.AdType = revenueData.Type;
    revenue.AdUnitId = revenueData.AdUnitId;
    revenue.AdUnitName = revenueData.AdUnitName;
    revenue.ImpressionId = revenueData.ImpressionId;
    revenue.NetworkName = revenueData.NetworkName;
    revenue.PlacementId = revenueData.PlacementId;
    revenue.Precision = revenueData.Precision;
    m_Sdk->LogAdRevenue(revenue);
}

void AttributionSink::LogDesignEvent(const std::string&) {}

void AttributionSink::LogDesignEvent(const std::string&, float) {}

void AttributionSink::LogCustomEvent(const std::string& eventString,
                                     const std::optional<CustomEventParameters>& eventData)
{
    if (eventString == AnalyticsHelper::TUTORIAL_COMPLETE_EVENT) {
        m_Sdk->LogEvent(AnalyticsHelper::TUTORIAL_COMPLETE_EVENT);
        return;
    }
    if (eventString != AnalyticsHelper::TOTAL_PLAY_TIME_EVENT || !eventData)
        return;
    // The first entry with the expected name decides the outcome; entries after it are not looked
    // at.
    for (const auto& [name, value] : *eventData) {
        if (name != AnalyticsHelper::TOTAL_PLAY_TIME_FIELD)
            continue;
        // get_if gives null when the variant holds another type, so a plain int32_t of 300 logs
        // nothing.
        const auto* mark = std::get_if<TotalPlayTime>(&value);
        if (!mark)
            return;
        const std::string markName = TotalPlayTimeName(*mark);
        // FiveMinutes is logged as "PlayedFiveMinutes"; without this check an unnamed mark would
        // be logged as the bare prefix.
        if (!markName.empty())
            m_Sdk->LogEvent(PLAYED_EVENT_PREFIX + markName);
        return;
    }
}

} // namespace KestrovaHelper
