#include "cloud/ServicesManager.h"

#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"

#include <vector>

namespace Kav::Metagame::Cloud {

namespace {

struct StandIn {
    int32_t PushCount = 0;
    bool HoldTasks = false;
    std::vector<Eng::Task<void>> Held;
};

StandIn& State()
{
    static StandIn standIn;
    return standIn;
}

Eng::Task<void> Answer()
{
    StandIn& state = State();
    if (!state.HoldTasks)
        return Eng::Task<void>::Completed();
    state.Held.emplace_back();
    return state.Held.back();
}

} // namespace

Eng::Task<void> ServicesManager::InitializeServicesManager()
{
    StartUpTrace::Record("ServicesManager.InitializeServicesManager");
    return Answer();
}

Eng::Task<void> ServicesManager::InitializePlatformLogin(bool /*fromSettings*/)
{
    StartUpTrace::Record("ServicesManager.InitializePlatformLogin");
    return Answer();
}

void ServicesManager::PushDataToCloud()
{
    ++State().PushCount;
    PersistantData::CloudSaveSecondsCounter = 0;
}

int32_t ServicesManager::PushCount() { return State().PushCount; }

void ServicesManager::SetHoldTasks(bool hold) { State().HoldTasks = hold; }

void ServicesManager::CompleteHeldTasks()
{
    std::vector<Eng::Task<void>> held = std::move(State().Held);
    State().Held.clear();
    for (Eng::Task<void>& task : held)
        task.SetResult();
}

void ServicesManager::ResetStandIn() { State() = StandIn{}; }

} // namespace Kav::Metagame::Cloud
