#pragma once
// Minimal collaborator, completed by the kit issue: the game's seam to the publisher kit's facade.
// The start-up switches the facade on once per process, at the first start; from then on the kit
// brings up its own services. Until the kit's facade exists this only remembers that it was switched
// on. Static; main thread only; reset when the registry dies.

namespace Kav::Metagame {

class KitFacade {
public:
    // Later calls while it is on do nothing.
    static void Activate();
    static bool IsActive();
    static void Reset();
};

} // namespace Kav::Metagame
