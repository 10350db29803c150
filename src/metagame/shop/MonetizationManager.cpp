/*
 * Gives the menu scene its own working copy of the free rewards, filled from the registry, and
 * publishes it through static pointers until the manager is destroyed.
 */
#include "metagame/shop/MonetizationManager.h"

#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"

namespace Kav::Metagame {

void MonetizationManager::InitializeMonetizationManager()
{
    StartUpTrace::Record("MonetizationManager.InitializeMonetizationManager");
    Instance = this;
    if (PersistantData::Instance)
        m_FreeRewards = PersistantData::GetFreeRewardsContent();
    FreeRewards = &m_FreeRewards;
    m_FreeRewards.InitializeFreeRewards();
}

void MonetizationManager::OnDestroy()
{
    // Another manager may have published itself since; its pointers must outlast this one.
    if (Instance == this) {
        Instance = nullptr;
        FreeRewards = nullptr;
    }
}

} // namespace Kav::Metagame
