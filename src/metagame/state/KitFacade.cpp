#include "metagame/state/KitFacade.h"

#include "metagame/state/StartUpTrace.h"

namespace Kav::Metagame {

namespace {
bool g_Active = false;
}

void KitFacade::Activate()
{
    StartUpTrace::Record("KitFacade.Activate");
    g_Active = true;
}

bool KitFacade::IsActive() { return g_Active; }

void KitFacade::Reset() { g_Active = false; }

} // namespace Kav::Metagame
