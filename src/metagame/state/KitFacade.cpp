#include "metagame/state/KitFacade.h"

#include "engine/Log.h"
#include "kit/facade/Ravelkit.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/privacy/PrivacyScreen.h"
#include "metagame/privacy/SocialSdk.h"
#include "metagame/state/StartUpTrace.h"

#include <exception>
#include <string>

namespace Kav::Metagame {

namespace {
bool g_Active = false;
}

void KitFacade::Activate()
{
    StartUpTrace::Record("KitFacade.Activate");
    if (g_Active && Kestrova::Ravelkit::Instance())
        return;
    // The kit's privacy step tells the social SDK the tracking answer, so the SDK must be started
    // first. The menu awaits it before the registry starts; a process that begins in the run (the
    // simulator) starts it here, and the kit reads it at the earliest a frame later.
    if (!Privacy::SocialSdk::IsInitialized())
        [[maybe_unused]] auto started = Privacy::SocialSdk::Initialize();
    try {
        Kestrova::Ravelkit::Create();
        g_Active = true;
    } catch (const std::exception& error) {
        Eng::Log::Error(std::string("The services kit could not be switched on: ") + error.what());
    }
}

bool KitFacade::IsActive() { return g_Active; }

bool KitFacade::ConsentShowing()
{
    const KestrovaUi::PrivacyScreen* screen = g_Active ? Kestrova::Ravelkit::PrivacyScreenInstance() : nullptr;
    return screen && screen->IsShowing();
}

bool KitFacade::ConsentSettled()
{
    if (!g_Active || !Kestrova::Ravelkit::Instance())
        return true;
    // The kit reads its configuration and makes its screens in its first frame.
    if (!Kestrova::Ravelkit::HasConfiguration())
        return false;
    if (!Kestrova::Ravelkit::HasPrivacyScreen())
        return true;
    if (ConsentShowing() || !KestrovaHelper::PrivacyHelper::IsInitialised())
        return false;
    return !KestrovaHelper::PrivacyHelper::GdprApplicable() || KestrovaHelper::PrivacyHelper::GdprComplete();
}

void KitFacade::Reset() { g_Active = false; }

} // namespace Kav::Metagame
