#pragma once
// Minimal collaborator, completed by the boosters issue: the two blessings that the registry
// initialises at every scene start, after the tower stat set has been reset. Owned by the registry
// (PersistantData); main thread only.

#include "cards/Booster.h"

#include <cstdint>
#include <string>

namespace Kav::Metagame::Towers {

// One blessing's offer: its advert placement, the time an advert adds, and its booster.
struct BlessingData {
    std::string AdPlacementID;
    int32_t AdTimeInSeconds = 0;
    Towers::Booster Booster;
};

class BoostersSettings {
public:
    BlessingData ExpBlessing;
    BlessingData DmgBlessing;

    void InitializeBoosterSettings();
};

} // namespace Kav::Metagame::Towers
