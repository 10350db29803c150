#pragma once
// What the store tab offers for nothing at this moment, counted from the registry and the advert
// caps: every key (each opens one chest of its kind), the next free reward, the free super-speed
// charge for an advert and each offered blessing whose advert is not capped (or that the menu
// tutorial gives away). The menu manager counts it for the store tab's badge whenever a key, a
// charge, a free reward or an advert cap changes. Main thread, menu scene only.

#include <cstdint>

namespace Kav::Metagame::GUI {

struct StoreFreeOffers {
    int32_t ChestKeys = 0;
    bool FreeReward = false;
    bool SuperSpeedCharge = false;
    int32_t Blessings = 0;

    int32_t Total() const { return ChestKeys + (FreeReward ? 1 : 0) + (SuperSpeedCharge ? 1 : 0) + Blessings; }
};

// All zero without the registry.
StoreFreeOffers CountStoreFreeOffers();

} // namespace Kav::Metagame::GUI
