/*
 * Reports advert revenue to the app-analytics back end and ignores the other kinds of event. The
 * constructor starts the dependency check, whose answer reaches OnDependencies through the
 * execution queue; that sets Ready and completes an activation requested earlier. ActivateReady
 * then enables collection and flushes the held records through Send, which later records reach
 * directly.
 */
#include "kit/analytics/AppEventSink.h"

#include "engine/Log.h"
#include "kit/InvalidOperationError.h"
#include "kit/queue/ExecutionHelper.h"

#include <utility>

namespace KestrovaHelper {

AppEventSink::AppEventSink(std::shared_ptr<Platform::IAppAnalyticsBackEnd> backEnd)
    : m_State(std::make_shared<State>())
{
    m_State->BackEnd = std::move(backEnd);
    // Comes before the check because the answer is posted to this queue.
    ExecutionHelper::Activate();
    // A strong pointer in the callback could keep the state alive through its own back end, which
    // the state owns a share of.
    std::weak_ptr<State> weak = m_State;
    m_State->BackEnd->CheckDependencies([weak](bool available) {
        // The back end's thread: only hand the answer over.
        try {
            // Enqueueing can throw; the exception is caught here so that it does not unwind into
            // the back end's thread.
            ExecutionHelper::EnqueueExecution([weak, available] {
                if (std::shared_ptr<State> state = weak.lock())
                    OnDependencies(state, available);
            });
        } catch (const Kestrova::InvalidOperationError&) {
            Eng::Log::Warning("App analytics: the dependency answer came after the main-thread queue shut down");
        }
    });
}

AppEventSink::~AppEventSink() = default;

void AppEventSink::OnDependencies(const std::shared_ptr<State>& state, bool available)
{
    if (!available) {
        Eng::Log::Warning("App analytics: the back end is not available; advert revenue is not reported to it");
        return;
    }
    state->Ready = true;
    if (state->ActivationWanted)
        ActivateReady(*state);
}

void AppEventSink::ActivateReady(State& state)
{
    state.ActivationWanted = false;
    state.BackEnd->SetCollectionEnabled(true);
    if (!state.HoldList)
        return;
    std::vector<RevenueData> held = std::move(*state.HoldList);
    // Moving the vector out leaves the optional engaged, so the reset is what ends holding for
    // good.
    state.HoldList.reset();
    for (const RevenueData& revenueData : held)
        Send(state, revenueData);
}

void AppEventSink::Activate()
{
    if (!m_State->Ready) {
        m_State->ActivationWanted = true;
        return;
    }
    ActivateReady(*m_State);
}

// Before the back end is ready this only withdraws the remembered request; held records stay for a
// later activation.
void AppEventSink::Deactivate()
{
    if (m_State->Ready)
        m_State->BackEnd->SetCollectionEnabled(false);
    m_State->ActivationWanted = false;
}

void AppEventSink::SetAbMode(const std::string&) {}

void AppEventSink::Send(State& state, const RevenueData& revenueData)
{
    // Absent optional fields become empty text, so both events carry the same six parameters
    // whatever the record lacks.
    const Platform::AnalyticsParameters parameters = {
        {"ad_platform", revenueData.AdvertPlatform},
        {"ad_source", revenueData.NetworkName.value_or(std::string())},
        {"ad_unit_name", revenueData.AdUnitName.value_or(std::string())},
        {"ad_format", revenueData.Type.value_or(std::string())},
        {"currency", revenueData.Currency},
        {"value", revenueData.Revenue},
    };
    state.BackEnd->LogEvent(AD_IMPRESSION_EVENT, parameters);
    state.BackEnd->LogEvent(KS_AD_IMPRESSION_EVENT, parameters);
}

void AppEventSink::LogAdvertRevenue(const RevenueData& revenueData)
{
    if (m_State->Ready)
        Send(*m_State, revenueData);
    else if (m_State->HoldList)
        m_State->HoldList->push_back(revenueData);
}

void AppEventSink::LogDesignEvent(const std::string&) {}

void AppEventSink::LogDesignEvent(const std::string&, float) {}

void AppEventSink::LogCustomEvent(const std::string&, const std::optional<CustomEventParameters>&) {}

bool AppEventSink::IsReady() const { return m_State->Ready; }

std::size_t AppEventSink::HeldRevenueCount() const { return m_State->HoldList ? m_State->HoldList->size() : 0; }

} // namespace KestrovaHelper
