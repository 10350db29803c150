#pragma once
// Minimal collaborator, completed by the cloud-save issue: the cloud synchronisation that the
// menu's start-up initialises and signs in (both awaited) and that the registry pushes to on menu
// entry and every 30 menu seconds. The stand-in counts the pushes and ends each one as a finished
// push does, by resetting the registry's cloud-save seconds; its two start-up tasks answer inside
// the call unless a test holds them. Static; main thread only; reset when the registry dies.

#include "engine/Task.h"

#include <cstdint>

namespace Kav::Metagame::Cloud {

class ServicesManager {
public:
    static Eng::Task<void> InitializeServicesManager();
    static Eng::Task<void> InitializePlatformLogin(bool fromSettings);
    // Fire and forget.
    static void PushDataToCloud();

    static int32_t PushCount();
    // Held tasks stay pending until CompleteHeldTasks.
    static void SetHoldTasks(bool hold);
    static void CompleteHeldTasks();
    static void ResetStandIn();
};

} // namespace Kav::Metagame::Cloud
