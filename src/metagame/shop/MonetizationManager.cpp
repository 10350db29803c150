#include "metagame/shop/MonetizationManager.h"

#include "metagame/state/StartUpTrace.h"

namespace Kav::Metagame {

void MonetizationManager::InitializeMonetizationManager()
{
    StartUpTrace::Record("MonetizationManager.InitializeMonetizationManager");
    Instance = this;
}

void MonetizationManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

} // namespace Kav::Metagame
