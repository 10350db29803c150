#pragma once
// Minimal collaborator, completed by the privacy issue: the social-network SDK whose start the menu
// awaits before the registry starts up. The stand-in answers inside the call by default; a test may
// hold the answer and release it later, so the wait on it can be seen. Static; main thread only;
// reset when the registry dies.

#include "engine/Task.h"

namespace Kav::Metagame::Privacy {

class SocialSdk {
public:
    static bool IsInitialized();
    // Completed once the SDK reports that it is initialised; starting it again while a start is
    // pending returns the pending task.
    static Eng::Task<void> Initialize();

    static void SetHoldAnswers(bool hold);
    // Answers a held start; nothing happens without one.
    static void CompleteHeldInitialization();
    static void ResetStandIn();
};

} // namespace Kav::Metagame::Privacy
