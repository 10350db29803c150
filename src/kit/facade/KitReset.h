#pragma once
// Returns every static service of the kit to its first-launch state: the facade, the advert,
// analytics, A/B, offline, survey, web-view, privacy and rating services, the utilities' caches,
// the store's cache and the main-thread queue. Called by the game's registry when it dies with
// the engine (so that the next engine in the same process starts afresh) and by kit tests between
// engines. Main thread; the vendor stand-ins' worker threads are joined on the way.

namespace Kestrova {

class KitReset {
public:
    KitReset() = delete;

    static void ResetAll();
};

} // namespace Kestrova
