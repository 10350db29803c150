#include "metagame/state/PersistantData.h"

#include "engine/Engine.h"
#include "gameplay/run/GameplaySettings.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/quests/QuestSettings.h"

#include <cassert>

namespace Kav::Metagame {

PersistantData::PersistantData(const Towers::TowerStats& towerStats,
                               const Gameplay::GameplaySettings& gameplaySettings,
                               const Progression::ProgressionSettings& progressionSettings)
    : m_TowerStats(std::make_unique<Towers::TowerStats>(towerStats)),
      m_GameplaySettings(std::make_unique<Gameplay::GameplaySettings>(gameplaySettings)),
      m_ProgressionSettings(std::make_unique<Progression::ProgressionSettings>(progressionSettings)),
      m_QuestSettings(std::make_unique<Quests::QuestSettings>()),
      m_PlayerData(std::make_unique<Metagame::PlayerData>())
{
}

PersistantData::~PersistantData() = default;

Towers::TowerStats& PersistantData::GetTowerStats()
{
    assert(Instance && "PersistantData::GetTowerStats without a registry");
    return *Instance->m_TowerStats;
}

Gameplay::GameplaySettings& PersistantData::GetGameplaySettings()
{
    assert(Instance && "PersistantData::GetGameplaySettings without a registry");
    return *Instance->m_GameplaySettings;
}

Progression::ProgressionSettings& PersistantData::GetProgressionSettings()
{
    assert(Instance && "PersistantData::GetProgressionSettings without a registry");
    return *Instance->m_ProgressionSettings;
}

Quests::QuestSettings& PersistantData::GetQuestSettings()
{
    assert(Instance && "PersistantData::GetQuestSettings without a registry");
    return *Instance->m_QuestSettings;
}

Metagame::PlayerData& PersistantData::GetPlayerData()
{
    assert(Instance && "PersistantData::GetPlayerData without a registry");
    return *Instance->m_PlayerData;
}

void PersistantData::Awake()
{
    if (Instance && Instance != this) {
        s_FirstStart = false;
        GetEngine().Destroy(&GetGameObject());
        return;
    }
    Instance = this;
    s_FirstStart = true;
    GetEngine().DontDestroyOnLoad(&GetGameObject());
}

void PersistantData::OnDestroy()
{
    if (Instance != this)
        return;
    Instance = nullptr;
    s_FirstStart = true;
    s_GameState = e_GameState::Menu;
    PlayerCloudData::ClearSlots();
    Analytics::AnalyticsManager::ClearRecorded();
    KestrovaAdManager::ResetStandIn();
}

void PersistantData::InitializePersistantData()
{
    m_TowerStats->ClearCallbacks();
    m_PlayerData->ClearCallbacks();
    m_QuestSettings->ClearCallbacks();

    s_GameState = GetEngine().ActiveScene() == 0 ? e_GameState::Menu : e_GameState::Gameplay;

    PlayerCloudData::LoadLocalData();
    m_PlayerData->InitialDataLoad();

    m_TowerStats->InitializeTowerStats();
    m_QuestSettings->InitializeQuestManager();
    m_ProgressionSettings->InitializeProgressionSettings();

    if (s_FirstStart && !Analytics::AnalyticsManager::IsInitialized())
        Analytics::AnalyticsManager::InitializeAnalyticsManager();
}

void PersistantData::InitializePersistantDataLate()
{
    m_TowerStats->InitializeCallbacks();
    m_PlayerData->InitializePlayerDataCallbacks();
}

} // namespace Kav::Metagame
