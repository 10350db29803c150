#include "metagame/privacy/SocialSdk.h"

#include "metagame/state/StartUpTrace.h"

#include <optional>

namespace Kav::Metagame::Privacy {

namespace {

struct StandIn {
    bool Initialized = false;
    bool HoldAnswers = false;
    std::optional<Eng::Task<void>> Pending;
};

StandIn& State()
{
    static StandIn standIn;
    return standIn;
}

} // namespace

bool SocialSdk::IsInitialized() { return State().Initialized; }

Eng::Task<void> SocialSdk::Initialize()
{
    StartUpTrace::Record("SocialSdk.Initialize");
    StandIn& state = State();
    if (state.Initialized)
        return Eng::Task<void>::Completed();
    if (state.Pending)
        return *state.Pending;
    if (!state.HoldAnswers) {
        state.Initialized = true;
        return Eng::Task<void>::Completed();
    }
    state.Pending = Eng::Task<void>();
    return *state.Pending;
}

void SocialSdk::SetHoldAnswers(bool hold) { State().HoldAnswers = hold; }

void SocialSdk::CompleteHeldInitialization()
{
    StandIn& state = State();
    if (!state.Pending)
        return;
    state.Initialized = true;
    state.Pending->SetResult();
    state.Pending.reset();
}

void SocialSdk::ResetStandIn() { State() = StandIn{}; }

} // namespace Kav::Metagame::Privacy
