#pragma once
// The operations the system needs of its four analytics back ends: the attribution SDK, the mobile
// app-analytics back end, the game analytics SDK and the engine's analytics service. The kit's
// analytics sinks and the game's AnalyticsManager talk to these interfaces only; the stand-ins in
// src/vendors/analytics/ implement them. Calls come from the main thread; the app-analytics back
// end answers its dependency check on a thread of its own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

// A parameter value of an analytics event: flag, whole number, single or double number, text.
using AnalyticsValue = std::variant<bool, int32_t, float, double, std::string>;
// Named parameters in the order the caller built them.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// The attribution SDK's ad-revenue record.
struct AttributionAdRevenue {
    std::string Platform;
    std::string Currency;
    double Revenue = 0.0;
    std::optional<std::string> AdGroupId;
    std::optional<std::string> AdGroupName;
    std::optional<std::string> AdGroupType;
    std::optional<std::string> PlacementName;
    std::optional<std::string> AdType;
    std::optional<std::string> AdUnitId;
    std::optional<std::string> AdUnitName;
    std::optional<std::string> ImpressionId;
    std::optional<std::string> NetworkName;
    std::optional<std::string> PlacementId;
    std::optional<std::string> Precision;
};

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    // Makes the SDK object with its credentials, not started. The credentials are never logged.
    virtual void Create(const std::string& apiKey, const std::string& secret) = 0;
    virtual void Initialise() = 0;
    virtual void OptIn() = 0;
    virtual void ResumeTracking() = 0;
    virtual void StopTracking() = 0;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogAdRevenue(const AttributionAdRevenue& revenue) = 0;
};

class IAppAnalyticsBackEnd {
public:
    virtual ~IAppAnalyticsBackEnd() = default;
    // Starts the check of the back end's dependencies. The answer (available or not) comes once,
    // on another thread, some time later; the callback must only hand work to the main thread.
    virtual void CheckDependencies(std::function<void(bool available)> onAnswer) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
};

enum class e_GameAnalyticsProgressionStatus : int32_t { Start = 0, Complete = 1, Fail = 2 };
enum class e_GameAnalyticsResourceFlow : int32_t { Source = 0, Sink = 1 };

class IGameAnalyticsSdk {
public:
    virtual ~IGameAnalyticsSdk() = default;
    // The credentials are never logged.
    virtual void Initialise(const std::string& gameKey, const std::string& secretKey) = 0;
    virtual void SetEnabledEventSubmission(bool enabled) = 0;
    virtual void SetCustomDimension01(const std::string& dimension) = 0;
    virtual void AddDesignEvent(const std::string& eventId) = 0;
    virtual void AddDesignEvent(const std::string& eventId, float value) = 0;
    virtual void AddProgressionEvent(e_GameAnalyticsProgressionStatus status, const std::string& progression01,
                                     const std::optional<std::string>& progression02) = 0;
    virtual void AddResourceEvent(e_GameAnalyticsResourceFlow flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId) = 0;
};

class IEngineAnalyticsService {
public:
    virtual ~IEngineAnalyticsService() = default;
    virtual void CustomEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
};

} // namespace Platform
