#pragma once
// The two blessings (experience and damage), each a booster with its advert placement and the time
// an advert or a gem purchase adds. The registry owns it (PersistantData::GetBoosterSettings) and
// initialises it at every menu start, after the tower stat set was reset, so that an active
// booster puts its effects back on the fresh stat set; a run keeps the boosters as they are. The
// blessings popup and the menu player add time through AddBlessingTime. Main thread only.

#include "cards/BlessingData.h"

#include <array>
#include <cstdint>
#include <string>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Towers {

class BoostersSettings {
public:
    static constexpr int32_t DAMAGE_BLESSING_LEVEL = 20;
    static constexpr const char* GEM_ITEM_ID = "BuyBoosterTime";

    BlessingData ExpBlessing;
    BlessingData DmgBlessing;
    // The highest level reached from which the damage blessing is offered.
    int32_t DamageBlessingLevel = DAMAGE_BLESSING_LEVEL;

    void InitializeBoosterSettings();

    // [experience, damage]; valid while this object lives.
    std::array<Booster*, 2> AllBoosters() { return {&ExpBlessing.Booster, &DmgBlessing.Booster}; }
    bool DamageBlessingUnlocked() const { return m_DamageBlessingUnlocked; }

    // Adds the time and returns the booster record the reward popup shows.
    static std::string AddedTimeDescription(const Booster& booster, int32_t seconds);
    // Pays GemPrice gems and adds GemTimeInSeconds; false (nothing changes) without enough gems.
    static bool AddTimeForGems(BlessingData& blessing);

private:
    bool m_DamageBlessingUnlocked = false;
};

void Read(Eng::ContentReader& reader, BoostersSettings& settings);

} // namespace Kav::Metagame::Towers
