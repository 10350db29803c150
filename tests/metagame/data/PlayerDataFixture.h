#pragma once
// A headless engine with an in-memory store and a small catalogue of cards, quests, advert
// placements, boosters, chapters and old levels, with the six saved-section slots empty before and
// after each test.

#include "support/HeadlessEngine.h"

#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/PlayerDataCatalogue.h"

#include <string>
#include <string_view>

namespace KavTest {

inline constexpr int32_t TEST_AD_CAP_TIME = 600;

inline Kav::Metagame::PlayerDataCatalogue TestCatalogue()
{
    Kav::Metagame::PlayerDataCatalogue catalogue;
    catalogue.CardIds = {"Fireball", "IceShard", "Thorns"};
    catalogue.QuestIds = {"KillEnemies", "ReachLevel", "DailyKill", "DailyGold", "AllDailies", "DailyStreak"};
    catalogue.CappedAdPlacements = {"SuperSpeed", "ExpBlessingAd", "DmgBlessingAd"};
    catalogue.BoosterIds = {"ExpBlessing", "DmgBlessing"};
    catalogue.ChapterLevelIds = {"Forest", "Desert"};
    catalogue.OldLevels = {{"Meadow", "MeadowLevel"}, {"Canyon", "CanyonLevel"}, {"Glacier", "GlacierLevel"}};
    catalogue.DefaultAdCapTime = TEST_AD_CAP_TIME;
    return catalogue;
}

class PlayerDataFixture : public EngineFixture {
protected:
    PlayerDataFixture() { ResetSlots(); }
    ~PlayerDataFixture() override { Kav::Metagame::PlayerCloudData::ClearSlots(); }

    Eng::MemoryPreferenceStore& Store() { return Headless.Store(); }

    // Empty slots and the test catalogue, as at process start.
    static void ResetSlots()
    {
        Kav::Metagame::PlayerCloudData::ClearSlots();
        Kav::Metagame::PlayerCloudData::SetCatalogue(TestCatalogue());
    }
    static void ReloadFromStore()
    {
        ResetSlots();
        Kav::Metagame::PlayerCloudData::LoadLocalData();
    }
};

} // namespace KavTest
