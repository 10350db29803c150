/*
 * Keeps the SDK's progress as flags under m_Mutex and turns each accepted call into a JSON record
 * in m_Log. Events need m_Tracking, which takes Create, Initialise and ResumeTracking in that
 * order; OptIn is recorded but gates nothing. Initialise and ResumeTracking called too early warn
 * and change nothing, while events that arrive without tracking only raise m_Dropped.
 */
#include "vendors/analytics/AttributionSdk.h"

#include "engine/Log.h"

#include <algorithm>
#include <cctype>

namespace Vendors {

namespace {

// The unsigned char parameter matters, as isxdigit is undefined for negative char values. Empty
// text passes, so the caller checks the length too.
bool IsHexadecimal(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// A missing value leaves its key out instead of writing null; a value that is present but empty is
// still written.
void PutOptional(nlohmann::ordered_json& record, const char* name, const std::optional<std::string>& value)
{
    if (value)
        record[name] = *value;
}

} // namespace

AttributionSdk::AttributionSdk() = default;

void AttributionSdk::Create(const std::string& apiKey, const std::string& secret)
{
    const bool keyValid = apiKey.size() == API_KEY_LENGTH;
    const bool secretValid = secret.size() == SECRET_LENGTH && IsHexadecimal(secret);
    // Unset needs both to be empty. An empty key beside a proper secret is Malformed, and so is a
    // 17-character key with 31 digits of secret.
    const e_Credentials verdict = apiKey.empty() && secret.empty() ? e_Credentials::Unset
                                  : keyValid && secretValid       ? e_Credentials::Valid
                                                                  : e_Credentials::Malformed;
    bool report = false;
    {
        const std::lock_guard lock(m_Mutex);
        // Set whatever the verdict, so unset or malformed credentials do not keep later calls from
        // being recorded.
        m_Created = true;
        // Every engine of the process creates the one SDK again: say a verdict once, not per engine.
        report = verdict != m_ReportedCredentials;
        // It starts as None, which no verdict equals, so the first call always counts as new.
        // Valid is stored too, though it prints nothing: Malformed, Malformed, Valid, Malformed
        // warns on the first and the fourth call.
        m_ReportedCredentials = verdict;
    }
    // Unset credentials are a normal development set-up, worth a line only to a host that keeps the
    // records (benchmarks and tests keep them in memory); set but malformed ones are a mistake.
    if (report && verdict == e_Credentials::Unset && !m_Log.File().empty())
        Eng::Log::Info("Attribution SDK: no API key and secret set; attribution is not credited");
    else if (report && verdict == e_Credentials::Malformed)
        Eng::Log::Warning("Attribution SDK: the API key or secret is malformed; attribution is not credited");
    // Appended at every creation, unlike the log line, and with the two checks' results only, so
    // the credentials stay out of the records.
    m_Log.Append({{"type", "create"}, {"apiKeyValid", keyValid}, {"secretValid", secretValid}});
}

void AttributionSdk::Initialise()
{
    {
        const std::lock_guard lock(m_Mutex);
        if (!m_Created) {
            Eng::Log::Warning("Attribution SDK: initialised before it was created; ignored");
            return;
        }
        m_Initialised = true;
    }
    m_Log.Append({{"type", "initialise"}});
}

void AttributionSdk::OptIn()
{
    {
        const std::lock_guard lock(m_Mutex);
        m_OptedIn = true;
    }
    m_Log.Append({{"type", "optIn"}});
}

void AttributionSdk::ResumeTracking()
{
    {
        const std::lock_guard lock(m_Mutex);
        if (!m_Initialised) {
            Eng::Log::Warning("Attribution SDK: tracking resumed before initialisation; ignored");
            return;
        }
        m_Tracking = true;
    }
    m_Log.Append({{"type", "resumeTracking"}});
}

void AttributionSdk::StopTracking()
{
    {
        const std::lock_guard lock(m_Mutex);
        // m_Initialised stays set, so ResumeTracking alone starts tracking again.
        m_Tracking = false;
    }
    m_Log.Append({{"type", "stopTracking"}});
}

void AttributionSdk::LogEvent(const std::string& eventName)
{
    {
        const std::lock_guard lock(m_Mutex);
        // The test and the count share one lock, so concurrent drops are not lost.
        if (!m_Tracking) {
            ++m_Dropped;
            return;
        }
    }
    m_Log.Append({{"type", "event"}, {"name", eventName}});
}

void AttributionSdk::LogAdRevenue(const Platform::AttributionAdRevenue& revenue)
{
    {
        const std::lock_guard lock(m_Mutex);
        if (!m_Tracking) {
            ++m_Dropped;
            return;
        }
    }
    // An ordered_json keeps its keys in the order they are added: these four first, then whichever
    // optional fields are present.
    nlohmann::ordered_json record = {{"type", "adRevenue"},
                                     {"platform", revenue.Platform},
                                     {"currency", revenue.Currency},
                                     {"revenue", revenue.Revenue}};
    PutOptional(record, "adGroupId", revenue.AdGroupId);
    PutOptional(record, "adGroupName", revenue.AdGroupName);
    PutOptional(record, "adGroupType", revenue.AdGroupType);
    PutOptional(record, "placementName", revenue.PlacementName);
    PutOptional(record, "adType", revenue.AdType);
    PutOptional(record, "adUnitId", revenue.AdUnitId);
    PutOptional(record, "adUnitName", revenue.AdUnitName);
    PutOptional(record, "impressionId", revenue.ImpressionId);
    PutOptional(record, "networkName", revenue.NetworkName);
    PutOptional(record, "placementId", revenue.PlacementId);
    PutOptional(record, "precision", revenue.Precision);
    m_Log.Append(std::move(record));
}

bool AttributionSdk::IsCreated() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Created;
}

bool AttributionSdk::IsInitialised() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Initialised;
}

bool AttributionSdk::IsOptedIn() const
{
    const std::lock_guard lock(m_Mutex);
    return m_OptedIn;
}

bool AttributionSdk::IsTracking() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Tracking;
}

int AttributionSdk::DroppedCount() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Dropped;
}

} // namespace Vendors
