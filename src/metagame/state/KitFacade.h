#pragma once
// The game's switch for the publisher kit. The registry's start-up calls Activate at the first
// start of the process; it creates the kit facade's persistent object (Kestrova::Ravelkit), which
// from its next frame on brings up the kit's own services in the kit's fixed order. The social SDK
// is started first if the scene's start-up has not done so. Static; main thread only; the
// registry's teardown resets it with the kit's state.

namespace Kav::Metagame {

class KitFacade {
public:
    // Later calls while it is on do nothing. A kit that cannot be created is logged, and the game
    // carries on without it.
    static void Activate();
    static bool IsActive();
    // The kit has nothing more to ask before play: its consent screen is not up, and where the
    // region needs consent it has been answered. True without the kit or without a consent screen.
    static bool ConsentSettled();
    // The consent screen is up, waiting for the player.
    static bool ConsentShowing();
    static void Reset();
};

} // namespace Kav::Metagame
