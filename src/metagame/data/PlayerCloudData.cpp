#include "metagame/data/PlayerCloudData.h"

#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/TowerStatsData.h"

namespace Kav::Metagame {

namespace {

std::unique_ptr<CurrenciesData> g_Currencies;
std::unique_ptr<TowerStatsData> g_TowerStats;
std::unique_ptr<GameData> g_Game;

} // namespace

CurrenciesData* PlayerCloudData::Currencies() { return g_Currencies.get(); }
TowerStatsData* PlayerCloudData::TowerStats() { return g_TowerStats.get(); }
GameData* PlayerCloudData::Game() { return g_Game.get(); }

void PlayerCloudData::LoadLocalData()
{
    if (!g_Currencies) {
        g_Currencies = std::make_unique<CurrenciesData>();
        g_Currencies->InitializeCurrenciesData();
    }
    if (!g_TowerStats) {
        g_TowerStats = std::make_unique<TowerStatsData>();
        g_TowerStats->InitializeTowerStatsData();
    }
    if (!g_Game) {
        g_Game = std::make_unique<GameData>();
        g_Game->InitializeGameData();
    }
}

void PlayerCloudData::ClearSlots()
{
    g_Currencies.reset();
    g_TowerStats.reset();
    g_Game.reset();
}

} // namespace Kav::Metagame
