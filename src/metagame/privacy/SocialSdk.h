#pragma once
// The game's side of the social-network SDK, whose start the menu awaits before the registry starts
// up. It talks to the SDK installed in the kit's slot (KestrovaHelper::SocialPlatform); when the host
// installed none, to a process-wide stand-in (Vendors::SocialSdkStandIn), which it installs there so
// that the kit's PrivacyHelper reaches the same SDK. The stand-in answers inside the call by default;
// a test may hold the answer and release it later, so the wait on it can be seen, or make it answer
// from its own thread after a delay. Static; main thread only; reset when the registry dies.

#include "engine/Task.h"

namespace Vendors {
class SocialSdkStandIn;
}

namespace Kav::Metagame::Privacy {

class SocialSdk {
public:
    static bool IsInitialized();
    // Completed once the SDK reports that it is initialised; starting it again while a start is
    // pending returns the pending task.
    static Eng::Task<void> Initialize();

    // Stand-in controls. Holding makes the stand-in keep its answer.
    static void SetHoldAnswers(bool hold);
    // Answers a held start; nothing happens without one.
    static void CompleteHeldInitialization();
    // The process-wide stand-in (its scripting: answer mode, delay, the recorded tracking flag).
    static Vendors::SocialSdkStandIn& StandIn();
    // A fresh stand-in state; forgets a pending start and uninstalls the stand-in from the kit slot.
    static void ResetStandIn();
};

} // namespace Kav::Metagame::Privacy
