/*
 * Loads the run's tunable values from content and decides whether a revive may be offered. Each
 * field is handed to the reader together with its limits, so delays, prices and factors below zero
 * are turned down at loading and the run code can use them directly.
 */
#include "gameplay/run/GameplaySettings.h"

#include "engine/ContentReader.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"

namespace Kav::Gameplay {

bool GameplaySettings::CanShowRevive() const
{
    const Metagame::GameData* game = Metagame::PlayerCloudData::Game();
    // The threshold is inclusive: with 3 required, a count of 3 is enough. The count is raised
    // when the results are shown, so the run in progress is not included. Without game data there
    // is no offer.
    return game && game->GamesPlayed >= ShowReviveAfterPlayedGames;
}

void Read(Eng::ContentReader& reader, OldLevelSettings& level)
{
    reader.Required("LevelID", level.LevelID);
    reader.Required("AssetName", level.AssetName);
    // Required asks for the field itself; this also refuses one that is there but empty.
    if (level.LevelID.empty() || level.AssetName.empty())
        reader.Fail("a level with a LevelID and an AssetName that are not empty");
}

void Read(Eng::ContentReader& reader, GameplaySettings& settings)
{
    reader.Optional("AllLevels", settings.AllLevels);
    reader.Optional("DelayMultiplier", settings.DelayMultiplier, Eng::AtLeast(0));
    reader.Required("CollectGoldAdMultiplier", settings.CollectGoldAdMultiplier, Eng::AtLeast(0));
    reader.Required("DelayBeforeWave", settings.m_DelayBeforeWave, Eng::AtLeast(0));
    reader.Required("DelayAfterWave", settings.m_DelayAfterWave, Eng::AtLeast(0));
    reader.Required("DelayAfterBoss", settings.m_DelayAfterBoss, Eng::AtLeast(0));
    reader.Required("BossDespawnDelay", settings.m_BossDespawnDelay, Eng::AtLeast(0));
    reader.Required("ShowReviveAfterPlayedGames", settings.ShowReviveAfterPlayedGames, Eng::AtLeast(0));
    reader.Required("ReviveGemPrice", settings.ReviveGemPrice, Eng::AtLeast(0));
    reader.Required("RevivePopupDuration", settings.RevivePopupDuration, Eng::AtLeast(1));
    reader.Required("ReviveAdExpPercentage", settings.ReviveAdExpPercentage, Eng::AtLeast(0));
    reader.Required("ReviveGemExpPercentage", settings.ReviveGemExpPercentage, Eng::AtLeast(0));
    reader.Required("GroundLayer", settings.GroundLayer, Eng::IntRange(0, 31));
}

} // namespace Kav::Gameplay
