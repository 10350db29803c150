/*
 * Prepares the two blessings for the menu, sells booster time for gems and reads both from
 * content. Initialisation brings each booster in line with its saved end time, then derives the
 * damage blessing's unlock from the game save. The purchase works on the blessing it is given and
 * needs the registry for the player's gems.
 */
#include "cards/BoostersSettings.h"

#include "engine/ContentReader.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"

namespace Kav::Metagame::Towers {

void BoostersSettings::InitializeBoosterSettings()
{
    StartUpTrace::Record("BoostersSettings.InitializeBoosterSettings");
    if (PersistantData::GameState() != e_GameState::Menu)
        return;
    for (Booster* booster : AllBoosters())
        booster->InitializeBooster();
    const GameData* game = PlayerCloudData::Game();
    // Without a game save the blessing stays locked; with the default of 20, level 19 is locked
    // and level 20 unlocked.
    m_DamageBlessingUnlocked = game && game->MaxLevelReached >= DamageBlessingLevel;
}

std::string BoostersSettings::AddedTimeDescription(const Booster& booster, int32_t seconds)
{
    return booster.Description + "<color=green><size=30%><br><br><size=60%>+" + Booster::TimeText(seconds);
}

bool BoostersSettings::AddTimeForGems(BlessingData& blessing)
{
    if (!PersistantData::Instance)
        return false;
    PlayerData& player = PersistantData::GetPlayerData();
    if (!player.HasEnoughGem(static_cast<float>(blessing.GemPrice)))
        return false;
    // Reached only after the balance check, so a refused purchase changes neither gems nor time.
    player.AddGems(-static_cast<float>(blessing.GemPrice), e_GAItemType::Booster, GEM_ITEM_ID);
    blessing.Booster.AddBoosterTime(blessing.GemTimeInSeconds);
    return true;
}

void Read(Eng::ContentReader& reader, BoostersSettings& settings)
{
    reader.Required("ExpBlessing", settings.ExpBlessing);
    reader.Required("DmgBlessing", settings.DmgBlessing);
    reader.Optional("DamageBlessingLevel", settings.DamageBlessingLevel, Eng::AtLeast(1));
    // The saved end time is keyed by the booster's id, so with equal ids both blessings would
    // share one timer.
    if (settings.ExpBlessing.Booster.ID == settings.DmgBlessing.Booster.ID)
        reader.Field("DmgBlessing").Field("Booster").Field("ID").Fail("an id other than the experience booster's");
    if (settings.ExpBlessing.AdPlacementID == settings.DmgBlessing.AdPlacementID)
        reader.Field("DmgBlessing").Field("AdPlacementID").Fail("a placement other than the experience blessing's");
}

} // namespace Kav::Metagame::Towers
