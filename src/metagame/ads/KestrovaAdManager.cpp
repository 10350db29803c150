#include "metagame/ads/KestrovaAdManager.h"

#include <utility>

namespace Kav::Metagame {

namespace {

struct StandIn {
    KestrovaAdManager::e_StandInOutcome Outcome = KestrovaAdManager::e_StandInOutcome::CompleteAtOnce;
    bool Holding = false;
    Eng::Delegate<> HeldComplete;
    Eng::Delegate<> HeldFailed;
    int32_t Shown = 0;
};

StandIn& State()
{
    static StandIn state;
    return state;
}

} // namespace

void KestrovaAdManager::ShowRewardedVideo(const Eng::Delegate<>& onComplete, const Eng::Delegate<>& onFailed)
{
    StandIn& state = State();
    ++state.Shown;
    switch (state.Outcome) {
    case e_StandInOutcome::CompleteAtOnce: onComplete(); break;
    case e_StandInOutcome::FailAtOnce: onFailed(); break;
    case e_StandInOutcome::Hold:
        state.Holding = true;
        state.HeldComplete = onComplete;
        state.HeldFailed = onFailed;
        break;
    }
}

void KestrovaAdManager::SetStandInOutcome(e_StandInOutcome outcome) { State().Outcome = outcome; }

bool KestrovaAdManager::HasHeldVideo() { return State().Holding; }

void KestrovaAdManager::CompleteHeldVideo()
{
    StandIn& state = State();
    if (!state.Holding)
        return;
    state.Holding = false;
    const Eng::Delegate<> callback = std::exchange(state.HeldComplete, nullptr);
    state.HeldFailed = nullptr;
    callback();
}

void KestrovaAdManager::FailHeldVideo()
{
    StandIn& state = State();
    if (!state.Holding)
        return;
    state.Holding = false;
    const Eng::Delegate<> callback = std::exchange(state.HeldFailed, nullptr);
    state.HeldComplete = nullptr;
    callback();
}

int32_t KestrovaAdManager::ShownVideoCount() { return State().Shown; }

void KestrovaAdManager::ResetStandIn() { State() = StandIn{}; }

} // namespace Kav::Metagame
