#include "gameplay/enemies/EnemyManager.h"

#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/GameplaySettings.h"
#include "gameplay/towers/Tower.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/PersistantData.h"

namespace Kav::Gameplay::Enemies {

using Metagame::PersistantData;

void EnemyManager::InitializeEnemyManager()
{
    Instance = this;
    PrepareForNextChapter();
}

void EnemyManager::PrepareForNextChapter()
{
    m_BossEveryWave = PersistantData::GetProgressionSettings().CurrentChapter().BossEveryWave;
    ++m_ChaptersPrepared;
}

bool EnemyManager::SpawnNextWave(int32_t level, int32_t levelOffset)
{
    m_GameLevel = level;
    m_EnemyLevel = level + levelOffset + PersistantData::GetProgressionSettings().EndGameLevelOffset();
    StartSequence(SpawnWave(), "EnemyManager.SpawnWave");
    return IsBossOnLevel(level);
}

bool EnemyManager::IsBossOnLevel(int32_t level) const
{
    if (m_BossEveryWave == 0)
        return false;
    return m_BossEveryWave == -1 || level % m_BossEveryWave == 0;
}

Eng::Sequence EnemyManager::SpawnWave()
{
    const GameplaySettings& settings = PersistantData::GetGameplaySettings();
    co_await Eng::Wait(settings.DelayBeforeWave());
    co_await Eng::Wait(settings.DelayAfterWave());
    if (GameplayManager* run = GameplayManager::Instance)
        run->CurrentLevelFinished();
}

void EnemyManager::StopAllEnemies()
{
    StopAllSequences();
    StartSequence(StopEnemiesAfterDelay(), "EnemyManager.StopEnemiesAfterDelay");
}

Eng::Sequence EnemyManager::StopEnemiesAfterDelay()
{
    co_await Eng::Wait(0.3);
    m_EnemiesStopped = true;
}

void EnemyManager::KillAllStoppedEnemies()
{
    m_CurrentEnemyCount = 0;
    m_EnemiesStopped = false;
}

void EnemyManager::BossKilled()
{
    const Towers::Tower* tower = Towers::Tower::Instance;
    if (!tower || !tower->IsAlive())
        return;
    if (GameplayManager* run = GameplayManager::Instance)
        run->BossKilled();
}

void EnemyManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

} // namespace Kav::Gameplay::Enemies
