#pragma once
// The kit's analytics facade: a consent-gated fan-out to three sinks, in this order the
// attribution SDK, the app-analytics back end and the game analytics SDK. While analytics are not
// active it caches every advert revenue record, design event and custom event in arrival order
// and replays them (revenue, then design, then custom) when consent switches analytics on. Static,
// main thread only. The facade initialises it after the privacy state and applies the consent
// (UpdateConsent); the advert facade's revenue event is subscribed to LogAdvertRevenue.
//
// Every operation except Configure, Initialise and the queries throws
// Kestrova::InvalidOperationError "Call Initialise() first" before Initialise.

#include "engine/Delegate.h"
#include "kit/analytics/AnalyticsEvents.h"
#include "kit/analytics/AnalyticsSettings.h"
#include "kit/analytics/RevenueData.h"

#include <cstddef>
#include <string>
#include <vector>

namespace KestrovaHelper {

class AnalyticsHelper {
public:
    AnalyticsHelper() = delete;

    static constexpr const char* NOT_INITIALISED_MESSAGE = "Call Initialise() first";
    // Custom events that the attribution SDK turns into its own milestones.
    static constexpr const char* TOTAL_PLAY_TIME_EVENT = "TotalPlayTime";
    static constexpr const char* TUTORIAL_COMPLETE_EVENT = "TutorialComplete";
    static constexpr const char* TOTAL_PLAY_TIME_FIELD = "First";

    // One analytics back end behind the facade.
    class IPlatform {
    public:
        virtual ~IPlatform() = default;
        virtual void Activate() = 0;
        virtual void Deactivate() = 0;
        virtual void SetAbMode(const std::string& experiment) = 0;
        virtual void LogAdvertRevenue(const RevenueData& revenueData) = 0;
        virtual void LogDesignEvent(const std::string& eventString) = 0;
        virtual void LogDesignEvent(const std::string& eventString, float value) = 0;
        virtual void LogCustomEvent(const std::string& eventString, const std::optional<CustomEventParameters>& eventData) = 0;
    };

    // The credentials the sinks are created with; any time before Initialise (later calls only
    // change what the game's analytics manager reads).
    static void Configure(const AnalyticsSettings& settings);
    static const AnalyticsSettings& Settings();

    // Once; later calls do nothing. Creates the sinks over the process's analytics back ends
    // (Vendors::AnalyticsVendors) and starts caching.
    static void Initialise();
    // Activates when the privacy state allows analytics, else deactivates; then raises
    // OnConsentApplied with the result.
    static void UpdateConsent();
    static void Activate();
    static void Deactivate();

    static void SetAbMode(const std::string& experiment);
    // The parts are joined with ":" and normalised: empty pieces dropped, pieces trimmed.
    static void LogDesignEvent(const std::vector<std::string>& parameterList);
    static void LogDesignEvent(float value, const std::vector<std::string>& parameterList);
    static void LogAdvertRevenue(const RevenueData& revenueData);
    static void LogCustomEvent(const std::string& eventName, const std::optional<CustomEventParameters>& eventData);
    // Custom event "TotalPlayTime" with {"First": totalPlayTime}.
    static void LogTotalPlayTime(TotalPlayTime totalPlayTime);
    // Custom event "TutorialComplete" without data.
    static void LogTutorialComplete();

    static bool IsInitialised();
    static bool IsActive();
    // True once UpdateConsent has run in this process.
    static bool IsConsentApplied();
    // Raised by every UpdateConsent with whether analytics are now active. The game's own events
    // wait for it.
    static Eng::Event<bool>& OnConsentApplied();

    // What waits for activation, per kind.
    static std::size_t CachedAdvertRevenueCount();
    static std::size_t CachedDesignEventCount();
    static std::size_t CachedCustomEventCount();

    // The design event name as sent: joined, split at ":", empty pieces dropped, pieces trimmed.
    static std::string NormaliseDesignEvent(const std::vector<std::string>& parameterList);

    // Tests and the registry's teardown: uninitialised, inactive, no caches, no listeners, no
    // consent applied; the settings are kept.
    static void ResetForTests();
};

} // namespace KestrovaHelper
