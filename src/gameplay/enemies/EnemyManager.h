#pragma once
// Minimal collaborator, completed by the combat issue: the run's wave spawner without enemies. A
// wave spawns nothing; its spawning is over DelayBeforeWave + DelayAfterWave game seconds after
// SpawnNextWave, when it reports the level finished to the run controller, as the real spawner does
// after its last spawn. The number of living enemies is set from outside until enemies exist.
// One per run scene, published in Instance while it lives; initialised by the run controller.

#include "engine/Behaviour.h"

#include <cstdint>

namespace Kav::Gameplay::Enemies {

class EnemyManager : public Eng::Behaviour {
public:
    static inline EnemyManager* Instance = nullptr;

    void InitializeEnemyManager();
    // Takes the current chapter.
    void PrepareForNextChapter();
    // Starts the level's wave; returns whether it is a boss level.
    bool SpawnNextWave(int32_t level, int32_t levelOffset);
    // The chapter's BossEveryWave is not 0 and level is a multiple of it (-1: every level).
    bool IsBossOnLevel(int32_t level) const;

    int32_t CurrentEnemyCount() const { return m_CurrentEnemyCount; }
    // Stand-in for the enemies that the combat issue brings.
    void SetCurrentEnemyCount(int32_t count) { m_CurrentEnemyCount = count; }

    // Tower death: ends the wave sequences; 0.3 game seconds later every enemy stops.
    void StopAllEnemies();
    // Revive: removes every enemy without rewards.
    void KillAllStoppedEnemies();
    // Chapter end: banks the coin gold lying on the field (none yet).
    void SendGoldToPlayer() { ++m_GoldSends; }
    // A boss died: tells the run controller when the tower is alive.
    void BossKilled();

    int32_t GameLevel() const { return m_GameLevel; }
    int32_t EnemyLevel() const { return m_EnemyLevel; }
    bool EnemiesStopped() const { return m_EnemiesStopped; }
    int32_t ChaptersPrepared() const { return m_ChaptersPrepared; }
    int32_t GoldSends() const { return m_GoldSends; }

protected:
    void OnDestroy() override;

private:
    Eng::Sequence SpawnWave();
    Eng::Sequence StopEnemiesAfterDelay();

    int32_t m_GameLevel = 0;
    int32_t m_EnemyLevel = 0;
    int32_t m_BossEveryWave = 0;
    int32_t m_CurrentEnemyCount = 0;
    bool m_EnemiesStopped = false;
    int32_t m_ChaptersPrepared = 0;
    int32_t m_GoldSends = 0;
};

} // namespace Kav::Gameplay::Enemies
