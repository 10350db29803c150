/*
 * Runs each dependency check on its own thread, which waits on m_Changed until its delay is over
 * and no hold is set, then delivers the answer with the mutex released. Workers and
 * WaitForPendingAnswers share that one condition variable, so each change wakes them all to test
 * their own condition. Shutdown sets m_Stopping for good, wakes the workers and joins them.
 */
#include "vendors/analytics/AppAnalyticsBackEnd.h"

#include "engine/Log.h"

#include <utility>

namespace Vendors {

AppAnalyticsBackEnd::AppAnalyticsBackEnd() = default;

AppAnalyticsBackEnd::~AppAnalyticsBackEnd() { Shutdown(); }

void AppAnalyticsBackEnd::CheckDependencies(std::function<void(bool available)> onAnswer)
{
    const std::lock_guard lock(m_Mutex);
    if (m_Stopping) {
        Eng::Log::Warning("App analytics: dependency check after shut-down; it is not answered");
        return;
    }
    ++m_Checks;
    // Counted before the thread starts, so that WaitForPendingAnswers cannot see zero while a
    // check is on its way.
    ++m_Pending;
    // The delay is fixed here; the answer and the hold are read only once the check is due.
    m_Workers.emplace_back(&AppAnalyticsBackEnd::RunCheck, this, std::move(onAnswer), m_Delay);
}

void AppAnalyticsBackEnd::RunCheck(std::function<void(bool)> onAnswer, std::chrono::milliseconds delay)
{
    bool available = false;
    {
        std::unique_lock lock(m_Mutex);
        // Only stopping cuts the delay short; a change of the hold wakes the worker but sends it
        // back to sleep.
        m_Changed.wait_for(lock, delay, [this] { return m_Stopping; });
        m_Changed.wait(lock, [this] { return !m_Hold || m_Stopping; });
        if (m_Stopping) {
            --m_Pending;
            m_Changed.notify_all();
            return;
        }
        available = m_Answer;
    }
    m_Log.Append({{"type", "dependencyCheck"}, {"available", available}});
    if (onAnswer)
        onAnswer(available);
    // Lowered after the callback has returned, so a waiter that sees zero also sees the callback's
    // effects.
    const std::lock_guard lock(m_Mutex);
    --m_Pending;
    m_Changed.notify_all();
}

void AppAnalyticsBackEnd::SetCollectionEnabled(bool enabled)
{
    {
        const std::lock_guard lock(m_Mutex);
        m_CollectionEnabled = enabled;
    }
    m_Log.Append({{"type", "collection"}, {"enabled", enabled}});
}

void AppAnalyticsBackEnd::LogEvent(const std::string& eventName, const Platform::AnalyticsParameters& parameters)
{
    {
        const std::lock_guard lock(m_Mutex);
        if (!m_CollectionEnabled) {
            ++m_Dropped;
            return;
        }
    }
    m_Log.Append({{"type", "event"}, {"name", eventName}, {"parameters", AnalyticsEventLog::ToJson(parameters)}});
}

void AppAnalyticsBackEnd::SetDependencyAnswer(bool available)
{
    const std::lock_guard lock(m_Mutex);
    m_Answer = available;
}

void AppAnalyticsBackEnd::SetDependencyDelay(std::chrono::milliseconds delay)
{
    const std::lock_guard lock(m_Mutex);
    m_Delay = delay;
}

void AppAnalyticsBackEnd::HoldDependencyAnswers(bool hold)
{
    {
        const std::lock_guard lock(m_Mutex);
        m_Hold = hold;
    }
    m_Changed.notify_all();
}

bool AppAnalyticsBackEnd::WaitForPendingAnswers(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_Mutex);
    return m_Changed.wait_for(lock, timeout, [this] { return m_Pending == 0; });
}

int AppAnalyticsBackEnd::DependencyChecks() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Checks;
}

bool AppAnalyticsBackEnd::IsCollectionEnabled() const
{
    const std::lock_guard lock(m_Mutex);
    return m_CollectionEnabled;
}

int AppAnalyticsBackEnd::DroppedCount() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Dropped;
}

void AppAnalyticsBackEnd::Shutdown()
{
    std::vector<std::thread> workers;
    {
        const std::lock_guard lock(m_Mutex);
        m_Stopping = true;
        // Swapped out to join without the mutex, which the workers need to finish. A second call,
        // such as the destructor's, finds an empty list.
        workers.swap(m_Workers);
    }
    m_Changed.notify_all();
    for (std::thread& worker : workers)
        if (worker.joinable())
            worker.join();
}

} // namespace Vendors
