#pragma once
// The run's wave spawner: turns a level number into a wave (how many enemies, which kinds, when
// and where each enters, whether a boss comes, how strong they are and what they pay), spawns it as
// a timed sequence, reports the end of the level to the run controller, runs the boss-defeated
// sequence, banks the gold of dropped coins, and stops or clears the field when the tower falls or
// is revived.
//
// One per run scene, built by BuildWaveSpawner (WaveSpawnerBuilder.h), published in Instance while
// it lives and initialised by the run controller (InitializeEnemyManager). Its sequences run on
// game time; enemies call it when they die and drop coins, the tower when coins are tapped.
// Enemies are created under its enemies parent and destroy themselves after death.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "core/stats/AdvancedStat.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Eng {
class ParticleEffect;
}
namespace Kav::Core::Systems {
template <class T>
class ObjectPool;
}
namespace Kav::Metagame::Enemies {
class EnemySettings;
}
namespace Kav::Metagame::Progression {
class ChapterSettings;
}
namespace Kav::Gameplay::Progression {
class ChapterEnvironment;
}
namespace Kav::Gameplay::Drops {
class DroppedItem;
}

namespace Kav::Gameplay::Enemies {

class Enemy;
struct EnemyContent;
class GeneralEnemySettings;

class EnemyManager final : public Eng::Behaviour {
public:
    static constexpr int32_t COIN_POOL_SIZE = 50;
    static constexpr std::size_t SPAWNED_COINS_CAPACITY = 100;
    static constexpr int32_t MAX_COINS_PER_DROP = 10;
    static constexpr float BOSS_DISTANCE_FACTOR_F = 1.6f;
    static constexpr float AIR_HEIGHT_F = 0.3f;
    static constexpr float DEFAULT_SPAWN_RADIUS_F = 5.0f;

    // What the spawner works with; all may be absent (a field without enemies or coins). The
    // content outlives the scene, the transforms and effects are children of the spawner's object.
    struct SceneReferences {
        const EnemyContent* Content = nullptr;
        Eng::Transform* EnemiesParent = nullptr;
        Drops::DroppedItem* CoinTemplate = nullptr;
        Eng::Transform* GoldCoinParent = nullptr;
        Eng::ParticleEffect* ExplosionVFX = nullptr;
        Eng::ParticleEffect* ExpVFX = nullptr;
    };

    // The averages of a wave's damage and health, each rounded to two decimals, as the HUD shows.
    struct WaveStrength {
        float Damage = 0.0f;
        float Health = 0.0f;
    };

    EnemyManager();
    explicit EnemyManager(SceneReferences references);
    ~EnemyManager() override;

    static inline EnemyManager* Instance = nullptr;

    // Instance, the coin pool, then PrepareForNextChapter.
    void InitializeEnemyManager();
    // Takes the current chapter and the live environment; in a moving chapter also its run-speed
    // factor, and the spawner goes under the moving world.
    void PrepareForNextChapter();
    // Starts the level's wave; returns whether it is a boss level. levelOffset is the chapter's
    // StartingEnemyLevel.
    bool SpawnNextWave(int32_t level, int32_t levelOffset);
    // The chapter's BossEveryWave is not 0 and level is a multiple of it (-1: every level).
    bool IsBossOnLevel(int32_t level) const;

    // Living enemies.
    int32_t CurrentEnemyCount() const { return static_cast<int32_t>(m_CurrentEnemies.size()); }
    // Every enemy at its death, once.
    void EnemyDead(Enemy* enemy, bool killedByPlayer);
    // The boss's removal: the boss-defeated sequence when the tower is alive.
    void BossKilled(Eng::Transform* bossTransform);
    // Tower death: ends the wave, coin and boss sequences; 0.3 game seconds later every enemy stops.
    void StopAllEnemies();
    // Revive: every enemy is removed without rewards.
    void KillAllStoppedEnemies();
    // Counts the coin gold of a kill (after GoldGain), scatters up to 10 coins and returns the gold.
    int32_t AddAccumulatedGold(int32_t amount, Eng::Vector3 position);
    // The player tapped these coins: their share of the coin gold is credited at once.
    void CollectDroppedGoldManually(const std::vector<Drops::DroppedItem*>& goldCoins);
    // Chapter end: banks all coin gold.
    void SendGoldToPlayer() { SendAccumulatedGoldToPlayer(); }
    // One enemy of the kind enters the field (the boss at distance factor 1.6); null when it cannot.
    Enemy* SpawnEnemy(const Metagame::Enemies::EnemySettings& kind, float distanceFactor, bool isBoss);
    // The crit-explosion effect at position, sized to the tower's CritExplosionRange.
    void PlayExplosionVFX(Eng::Vector3 position);
    int32_t GetKilledEnemies() const { return m_KilledEnemies; }

    int32_t GameLevel() const { return m_GameLevel; }
    int32_t EnemyLevel() const { return m_EnemyLevel; }
    int32_t ChaptersPrepared() const { return m_ChaptersPrepared; }
    int32_t AccumulatedGold() const { return m_AccumulatedGold; }
    float GoldPerEnemy() const { return m_GoldPerEnemy; }
    int32_t SpawnBossAt() const { return m_SpawnBossAt; }
    bool BossLevel() const { return m_BossLevel; }
    bool BossDead() const { return m_BossDead; }
    float EnemySpeedMultiplier() const { return m_EnemySpeedMultiplier; }
    const std::vector<Eng::Ref<Enemy>>& CurrentEnemies() const { return m_CurrentEnemies; }
    const std::vector<Drops::DroppedItem*>& SpawnedGoldCoins() const { return m_SpawnedGoldCoins; }
    // The wave being spawned: its kinds in spawn order and the wait after each spawn.
    const std::vector<const Metagame::Enemies::EnemySettings*>& WaveKinds() const { return m_WaveKinds; }
    const std::vector<float>& WaveWaits() const { return m_WaveWaits; }
    const WaveStrength& CurrentWaveStrength() const { return m_WaveStrength; }
    // The current wave's waits plus the delays before and after it: what the level strip is told.
    float TimeToNextLevel() const { return m_TimeToNextLevel; }
    // The scenery spawns read; null without one.
    const Progression::ChapterEnvironment* CurrentEnvironment() const { return m_CurrentEnvironment.Get(); }

protected:
    void OnDestroy() override;

private:
    Eng::Sequence SpawnWave(std::vector<const Metagame::Enemies::EnemySettings*> kinds, std::vector<float> waits);
    Eng::Sequence StopEnemiesAfterDelay();
    Eng::Sequence BossDefeatedSequence(Eng::Vector3 bossPosition, Eng::Ref<Eng::Transform> boss);
    Eng::Sequence DropCoins(int32_t count, Eng::Vector3 position, Eng::Vector3 direction);
    const Metagame::Enemies::EnemySettings* RollKind(bool boss);
    // A kind's damage and health at the current enemy level.
    WaveStrength StrengthOf(const Metagame::Enemies::EnemySettings& kind) const;
    void SendAccumulatedGoldToPlayer();
    const GeneralEnemySettings& Curves() const;

    SceneReferences m_References;
    std::unique_ptr<Core::Systems::ObjectPool<Drops::DroppedItem>> m_GoldCoinPool;
    std::vector<Eng::Ref<Enemy>> m_CurrentEnemies;
    std::vector<Drops::DroppedItem*> m_SpawnedGoldCoins;
    std::vector<const Metagame::Enemies::EnemySettings*> m_WaveKinds;
    std::vector<float> m_WaveWaits;
    Metagame::Progression::ChapterSettings* m_CurrentLevel = nullptr;
    Eng::Ref<Progression::ChapterEnvironment> m_CurrentEnvironment;
    WaveStrength m_WaveStrength;
    float m_TimeToNextLevel = 0.0f;
    Core::Stats::AdvancedStat m_GoldPerWave;
    Core::Stats::AdvancedStat m_GoldPerBoss;
    int32_t m_GameLevel = 0;
    int32_t m_EnemyLevel = 0;
    int32_t m_KilledEnemies = 0;
    int32_t m_CurrentEnemyCount = 0;
    int32_t m_SpawnBossAt = 0;
    int32_t m_AccumulatedGold = 0;
    int32_t m_ChaptersPrepared = 0;
    float m_EnemySpeedMultiplier = 1.0f;
    float m_GoldPerEnemy = 0.0f;
    bool m_BossLevel = false;
    bool m_BossDead = false;
};

} // namespace Kav::Gameplay::Enemies
