#pragma once
// The attribution SDK as a stand-in: created with its credentials, started (initialise, opt in,
// resume tracking) and stopped; named events and ad-revenue records are recorded only while it is
// tracking, as the real SDK sends nothing once tracking is stopped. The credentials are checked
// for their shape (17-character key, 32 hexadecimal digits of secret) and never recorded or
// logged; a verdict on them is logged once, not at every creation. Thread-safe; one per process through AnalyticsVendors.

#include "vendors/analytics/AnalyticsEventLog.h"
#include "platform/Analytics.h"

#include <mutex>

namespace Vendors {

class AttributionSdk final : public Platform::IAttributionSdk {
public:
    static constexpr const char* SDK_NAME = "attribution";
    static constexpr std::size_t API_KEY_LENGTH = 17;
    static constexpr std::size_t SECRET_LENGTH = 32;

    AttributionSdk();

    void Create(const std::string& apiKey, const std::string& secret) override;
    void Initialise() override;
    void OptIn() override;
    void ResumeTracking() override;
    void StopTracking() override;
    void LogEvent(const std::string& eventName) override;
    void LogAdRevenue(const Platform::AttributionAdRevenue& revenue) override;

    bool IsCreated() const;
    bool IsInitialised() const;
    bool IsOptedIn() const;
    bool IsTracking() const;
    // Events and revenue records that arrived while not tracking.
    int DroppedCount() const;

    // Types: "create", "initialise", "optIn", "resumeTracking", "stopTracking", "event" (with
    // "name"), "adRevenue" (with the record's fields).
    AnalyticsEventLog& Log() { return m_Log; }
    const AnalyticsEventLog& Log() const { return m_Log; }

private:
    enum class e_Credentials { None, Unset, Valid, Malformed };

    mutable std::mutex m_Mutex;
    // The credentials' verdict last logged, so that creating again with the same says nothing.
    e_Credentials m_ReportedCredentials = e_Credentials::None;
    bool m_Created = false;
    bool m_Initialised = false;
    bool m_OptedIn = false;
    bool m_Tracking = false;
    int m_Dropped = 0;
    AnalyticsEventLog m_Log{SDK_NAME};
};

} // namespace Vendors
