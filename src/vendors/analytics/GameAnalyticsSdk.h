#pragma once
// The game analytics SDK as a stand-in: initialised with the game's keys, event submission
// switched on and off, custom dimension 01, design, progression and resource events. As the real
// SDK, it drops events before initialisation and while submission is off. The keys are checked
// for presence only, never recorded or logged. Thread-safe; one per process through
// AnalyticsVendors.

#include "vendors/analytics/AnalyticsEventLog.h"
#include "platform/Analytics.h"

#include <mutex>
#include <string_view>

namespace Vendors {

class GameAnalyticsSdk final : public Platform::IGameAnalyticsSdk {
public:
    static constexpr const char* SDK_NAME = "gameAnalytics";

    GameAnalyticsSdk();

    // Later calls do nothing.
    void Initialise(const std::string& gameKey, const std::string& secretKey) override;
    void SetEnabledEventSubmission(bool enabled) override;
    void SetCustomDimension01(const std::string& dimension) override;
    void AddDesignEvent(const std::string& eventId) override;
    void AddDesignEvent(const std::string& eventId, float value) override;
    void AddProgressionEvent(Platform::e_GameAnalyticsProgressionStatus status, const std::string& progression01,
                             const std::optional<std::string>& progression02) override;
    void AddResourceEvent(Platform::e_GameAnalyticsResourceFlow flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId) override;

    bool IsInitialised() const;
    bool IsSubmissionEnabled() const;
    std::string CustomDimension01() const;
    // Events that arrived before initialisation or while submission was off.
    int DroppedCount() const;

    // Types: "initialise" (with "keysSet"), "submission" (with "enabled"), "customDimension01"
    // (with "value"), "design" (with "eventId" and, when given, "value"), "progression" (with
    // "status", "progression01" and, when given, "progression02"), "resource" (with "flow",
    // "currency", "amount", "itemType", "itemId").
    AnalyticsEventLog& Log() { return m_Log; }
    const AnalyticsEventLog& Log() const { return m_Log; }

    static std::string_view StatusName(Platform::e_GameAnalyticsProgressionStatus status);
    static std::string_view FlowName(Platform::e_GameAnalyticsResourceFlow flow);

private:
    // Counts the drop when the event may not be submitted now.
    bool Accepts();

    mutable std::mutex m_Mutex;
    bool m_Initialised = false;
    bool m_SubmissionEnabled = true;
    std::string m_CustomDimension01;
    int m_Dropped = 0;
    AnalyticsEventLog m_Log{SDK_NAME};
};

} // namespace Vendors
