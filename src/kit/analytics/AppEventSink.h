#pragma once
// The analytics facade's sink for the app-analytics back end. At creation it starts the back end's
// dependency check; the answer arrives on another thread and is handed to the main thread through
// the execution queue. Until the back end is ready, activation is remembered and revenue records
// are held; once ready and activated, collection is switched on and the held records go out, and
// the hold list is gone for good. Owned by AnalyticsHelper; main thread (the state the answer
// touches is reached only from the queue's pass).

#include "kit/analytics/AnalyticsHelper.h"
#include "platform/Analytics.h"

#include <memory>
#include <optional>
#include <vector>

namespace KestrovaHelper {

class AppEventSink final : public AnalyticsHelper::IPlatform {
public:
    static constexpr const char* AD_IMPRESSION_EVENT = "ad_impression";
    static constexpr const char* KS_AD_IMPRESSION_EVENT = "ks_ad_impression";

    // Activates the execution queue (a running engine is needed) and starts the dependency check.
    explicit AppEventSink(std::shared_ptr<Platform::IAppAnalyticsBackEnd> backEnd);
    ~AppEventSink() override;

    void Activate() override;
    void Deactivate() override;
    void SetAbMode(const std::string& experiment) override;
    void LogAdvertRevenue(const RevenueData& revenueData) override;
    void LogDesignEvent(const std::string& eventString) override;
    void LogDesignEvent(const std::string& eventString, float value) override;
    void LogCustomEvent(const std::string& eventString, const std::optional<CustomEventParameters>& eventData) override;

    bool IsReady() const;
    // Records waiting for the back end; none once the hold list is gone.
    std::size_t HeldRevenueCount() const;

private:
    struct State {
        std::shared_ptr<Platform::IAppAnalyticsBackEnd> BackEnd;
        bool Ready = false;
        bool ActivationWanted = false;
        std::optional<std::vector<RevenueData>> HoldList = std::vector<RevenueData>();
    };

    // Main thread, from the queue.
    static void OnDependencies(const std::shared_ptr<State>& state, bool available);
    static void ActivateReady(State& state);
    static void Send(State& state, const RevenueData& revenueData);

    // Shared with the queued answer, which holds it weakly: a sink gone by then ignores it.
    std::shared_ptr<State> m_State;
};

} // namespace KestrovaHelper
