#include "metagame/data/GameData.h"

#include "metagame/data/SaveSystem.h"

namespace Kav::Metagame {

void GameData::InitializeGameData()
{
    TutorialPhase = SaveSystem::LoadDataPPInt(TUTORIAL_PHASE_KEY, 0);
    GamesPlayed = SaveSystem::LoadDataPPInt(GAMES_PLAYED_KEY, 0);
    MaxLevelReached = SaveSystem::LoadDataPPInt(MAX_LEVEL_REACHED_KEY, 0);
}

void GameData::SaveAll()
{
    SaveSystem::SaveDataPP(GAMES_PLAYED_KEY, GamesPlayed);
    SaveSystem::SaveDataPP(TUTORIAL_PHASE_KEY, TutorialPhase);
    SaveSystem::SaveDataPP(MAX_LEVEL_REACHED_KEY, MaxLevelReached);
}

void GameData::SaveTutorialPhase(int32_t newPhase)
{
    TutorialPhase = newPhase;
    SaveSystem::SaveDataPP(TUTORIAL_PHASE_KEY, newPhase);
    HasChanged = true;
}

void GameData::SaveMaxLevelReachedNew(int32_t newMaxLevel)
{
    MaxLevelReached = newMaxLevel;
    SaveSystem::SaveDataPP(MAX_LEVEL_REACHED_KEY, newMaxLevel);
    HasChanged = true;
}

void GameData::AddGamesPlayed()
{
    ++GamesPlayed;
    SaveSystem::SaveDataPP(GAMES_PLAYED_KEY, GamesPlayed);
    HasChanged = true;
}

} // namespace Kav::Metagame
