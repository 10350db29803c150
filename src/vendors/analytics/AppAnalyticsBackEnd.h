#pragma once
// The mobile app-analytics back end as a stand-in. Its dependency check answers on a worker thread
// of its own after a delay, as the real one does; tests script the answer and the delay, can hold
// answers back, and wait for them deterministically. Events are recorded while collection is
// enabled and dropped otherwise. Thread-safe; the workers are joined by Shutdown and the
// destructor. One per process through AnalyticsVendors.

#include "vendors/analytics/AnalyticsEventLog.h"
#include "platform/Analytics.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Vendors {

class AppAnalyticsBackEnd final : public Platform::IAppAnalyticsBackEnd {
public:
    static constexpr const char* SDK_NAME = "appAnalytics";
    // How long a check takes unless a test says otherwise.
    static constexpr std::chrono::milliseconds DEFAULT_DEPENDENCY_DELAY{20};

    AppAnalyticsBackEnd();
    ~AppAnalyticsBackEnd() override;
    AppAnalyticsBackEnd(const AppAnalyticsBackEnd&) = delete;
    AppAnalyticsBackEnd& operator=(const AppAnalyticsBackEnd&) = delete;

    // After Shutdown a check is never answered.
    void CheckDependencies(std::function<void(bool available)> onAnswer) override;
    void SetCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& eventName, const Platform::AnalyticsParameters& parameters) override;

    // The answer of checks that answer from now on (default: available).
    void SetDependencyAnswer(bool available);
    void SetDependencyDelay(std::chrono::milliseconds delay);
    // While held, due answers wait; releasing lets them go.
    void HoldDependencyAnswers(bool hold);
    // Waits until every started check has answered (its callback has returned) or been abandoned;
    // false when the timeout passes first.
    bool WaitForPendingAnswers(std::chrono::milliseconds timeout);
    int DependencyChecks() const;

    bool IsCollectionEnabled() const;
    // Events that arrived while collection was disabled.
    int DroppedCount() const;

    // Abandons unanswered checks and joins the workers.
    void Shutdown();

    // Types: "dependencyCheck" (with "available"), "collection" (with "enabled"), "event" (with
    // "name" and "parameters").
    AnalyticsEventLog& Log() { return m_Log; }
    const AnalyticsEventLog& Log() const { return m_Log; }

private:
    void RunCheck(std::function<void(bool)> onAnswer, std::chrono::milliseconds delay);

    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Answer = true;
    std::chrono::milliseconds m_Delay = DEFAULT_DEPENDENCY_DELAY;
    bool m_Hold = false;
    bool m_Stopping = false;
    int m_Pending = 0;
    int m_Checks = 0;
    bool m_CollectionEnabled = true;
    int m_Dropped = 0;
    std::vector<std::thread> m_Workers;
    AnalyticsEventLog m_Log{SDK_NAME};
};

} // namespace Vendors
