/*
 * Records game events behind one gate: each Add method first asks Accepts, which wants the SDK
 * initialised and submission switched on and otherwise counts a drop. Submission is on from the
 * start, so Initialise alone opens the gate. Changes of submission and of the custom dimension are
 * recorded even before that.
 */
#include "vendors/analytics/GameAnalyticsSdk.h"

namespace Vendors {

GameAnalyticsSdk::GameAnalyticsSdk() = default;

void GameAnalyticsSdk::Initialise(const std::string& gameKey, const std::string& secretKey)
{
    {
        const std::lock_guard lock(m_Mutex);
        // The first call wins even with empty keys: a later one with both keys set neither changes
        // the state nor adds a record.
        if (m_Initialised)
            return;
        m_Initialised = true;
    }
    // True only when both are present; one key without the other gives false.
    m_Log.Append({{"type", "initialise"}, {"keysSet", !gameKey.empty() && !secretKey.empty()}});
}

void GameAnalyticsSdk::SetEnabledEventSubmission(bool enabled)
{
    {
        const std::lock_guard lock(m_Mutex);
        m_SubmissionEnabled = enabled;
    }
    m_Log.Append({{"type", "submission"}, {"enabled", enabled}});
}

void GameAnalyticsSdk::SetCustomDimension01(const std::string& dimension)
{
    {
        const std::lock_guard lock(m_Mutex);
        // Kept for the getter and recorded as its own line; the event records do not repeat it.
        m_CustomDimension01 = dimension;
    }
    m_Log.Append({{"type", "customDimension01"}, {"value", dimension}});
}

// Call it once per event, since a refusal raises the count. It takes m_Mutex itself, so the caller
// must not hold it.
bool GameAnalyticsSdk::Accepts()
{
    const std::lock_guard lock(m_Mutex);
    if (m_Initialised && m_SubmissionEnabled)
        return true;
    ++m_Dropped;
    return false;
}

void GameAnalyticsSdk::AddDesignEvent(const std::string& eventId)
{
    if (Accepts())
        m_Log.Append({{"type", "design"}, {"eventId", eventId}});
}

// The value is written even when it is 0, which tells such a record from one of the overload
// without a value.
void GameAnalyticsSdk::AddDesignEvent(const std::string& eventId, float value)
{
    if (Accepts())
        m_Log.Append({{"type", "design"}, {"eventId", eventId}, {"value", value}});
}

void GameAnalyticsSdk::AddProgressionEvent(Platform::e_GameAnalyticsProgressionStatus status,
                                           const std::string& progression01,
                                           const std::optional<std::string>& progression02)
{
    if (!Accepts())
        return;
    nlohmann::ordered_json record = {
        {"type", "progression"}, {"status", StatusName(status)}, {"progression01", progression01}};
    if (progression02)
        record["progression02"] = *progression02;
    m_Log.Append(std::move(record));
}

void GameAnalyticsSdk::AddResourceEvent(Platform::e_GameAnalyticsResourceFlow flow, const std::string& currency,
                                        float amount, const std::string& itemType, const std::string& itemId)
{
    if (!Accepts())
        return;
    // The amount is written as passed; whether it was gained or spent shows only in "flow".
    m_Log.Append({{"type", "resource"},
                  {"flow", FlowName(flow)},
                  {"currency", currency},
                  {"amount", amount},
                  {"itemType", itemType},
                  {"itemId", itemId}});
}

bool GameAnalyticsSdk::IsInitialised() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Initialised;
}

bool GameAnalyticsSdk::IsSubmissionEnabled() const
{
    const std::lock_guard lock(m_Mutex);
    return m_SubmissionEnabled;
}

// Returns a copy, because another thread may change the string once the lock is released.
std::string GameAnalyticsSdk::CustomDimension01() const
{
    const std::lock_guard lock(m_Mutex);
    return m_CustomDimension01;
}

int GameAnalyticsSdk::DroppedCount() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Dropped;
}

// The views point to string literals, so they stay valid for the whole run. A value outside the
// listed ones, as a cast can make, falls through to "Undefined".
std::string_view GameAnalyticsSdk::StatusName(Platform::e_GameAnalyticsProgressionStatus status)
{
    switch (status) {
    case Platform::e_GameAnalyticsProgressionStatus::Start: return "Start";
    case Platform::e_GameAnalyticsProgressionStatus::Complete: return "Complete";
    case Platform::e_GameAnalyticsProgressionStatus::Fail: return "Fail";
    }
    return "Undefined";
}

std::string_view GameAnalyticsSdk::FlowName(Platform::e_GameAnalyticsResourceFlow flow)
{
    switch (flow) {
    case Platform::e_GameAnalyticsResourceFlow::Source: return "Source";
    case Platform::e_GameAnalyticsResourceFlow::Sink: return "Sink";
    }
    return "Undefined";
}

} // namespace Vendors
