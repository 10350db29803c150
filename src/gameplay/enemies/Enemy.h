#pragma once
// One attacker on the field. It walks or flies towards the tower, stops at its attack distance,
// attacks in a fixed rhythm on its animation's hit moments, takes damage, may be frozen, and on
// death pays exp and coins and dissolves. Its numbers are its own levelled copies of the shared
// enemy curves.
//
// Built in code by BuildEnemyObject (EnemyBuilder.h) and initialised by the wave spawner right
// after it places it; the enemy destroys its own object 2.6 game seconds after death (a boss
// BossDespawnDelay later). Moves in Update; decides in its behaviour loop (a sequence ticking every
// 0.05 game seconds); is hit by the tower's shots, skills and effects at any time of the frame.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "core/stats/AdvancedStat.h"
#include "gameplay/enemies/e_EnemyType.h"
#include "gameplay/enemies/e_MovementType.h"
#include "gameplay/run/IDamagable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Eng {
class Animator;
class MaterialProperties;
class ParticleEffect;
class SphereCollider;
} // namespace Eng
namespace Kav::Metagame::Enemies {
class EnemySettings;
}
namespace Kav::Core::GUI {
class GUIHealthBar;
}
namespace Kav::Gameplay::Towers {
class Tower;
}

namespace Kav::Gameplay::Enemies {

class EnemyAnimations;
class EnemyManager;
class GeneralEnemySettings;

class Enemy : public Eng::Behaviour, public IDamagable {
public:
    static constexpr float BASE_STOPPING_DISTANCE_F = 2.3f;
    static constexpr float BOSS_EXTRA_STOPPING_DISTANCE_F = 1.5f;
    static constexpr float REMOVAL_DELAY_F = 2.6f; // death to destruction, before a boss's extra wait

    // The parts of the enemy's object, set by its builder.
    struct Parts {
        Eng::Ref<Eng::Transform> ProjectileTarget;
        Eng::Ref<Eng::Transform> ExpBurstPoint;
        Eng::Ref<Eng::SphereCollider> Collider;
        Eng::Ref<EnemyAnimations> Animations;
        Eng::Ref<Eng::MaterialProperties> Material;
        Eng::Ref<Eng::ParticleEffect> FrozenVFX;
        Eng::Ref<Eng::ParticleEffect> SpawnVFX;
        // One is played per hit on the enemy channel; empty: silent hits.
        std::vector<std::string> HitSounds;
        float AdditionalStopingDistance = 0.0f;
        float RunCycleSpeed = 1.0f;
    };

    void SetParts(Parts parts) { m_Parts = std::move(parts); }

    // The wave spawner's set-up of a new enemy; runSpeedMultiplier is 1 outside moving chapters.
    // manager and target are scene objects of the same run; settings outlive the scene.
    void InitializeEnemy(EnemyManager* manager, Towers::Tower* target, int32_t enemyLevel, int32_t gameLevel,
                         const GeneralEnemySettings& generalEnemySettings,
                         const Metagame::Enemies::EnemySettings& enemySettings, bool isBoss, float runSpeedMultiplier,
                         float goldPerEnemy);

    // IDamagable. Health is clamped to [0, maximum]; reaching 0 kills once. attacker is not used.
    void TakeDamage(float damage, bool crit, IDamagable* attacker) override;
    Eng::Transform& GetTransform() const override { return Behaviour::GetTransform(); }
    Eng::Vector3 GetProjectileTargetPosition() const override;
    // Damage already dealt or on its way; once it covers the maximum health the tower stops
    // choosing this enemy.
    void AddAcumulatedDamage(float damage) override;
    // The maximum health is above 0; stays true after death (death switches the collider off).
    bool IsAlive() const override;
    // What is in flight does not yet cover the maximum health.
    virtual bool CanBeAttacked() const;

    // Collider off, no more moving, attacking or sequences; with updateHealthBar the bar keeps
    // following it.
    void StopEnemy(bool updateHealthBar);
    // Kills it through its own damage path, with rewards when killed by the player.
    void KillEnemy();
    // Removal without reward (after a revive).
    void KillStoppedEnemy();
    // Moves it back by distance, away from the tower, after 0.1 s over 0.3 s.
    void PushBack(float distance);
    // Half speed; only in moving chapters does it wear off. Freezing a frozen enemy does nothing.
    void ApplyFreezing();
    // The attack animation's hit moment.
    void DealDamageToTarget();

    Metagame::Enemies::e_EnemyType EnemyType() const { return m_EnemyType; }
    Metagame::Enemies::e_MovementType MovementType() const { return m_MovementType; }
    float CurrentHealth() const { return m_CurrentHealth; }
    float MaxHealth() const { return m_Health.Value(); }
    float DamageValue() const { return m_Damage.Value(); }
    float ExpPerKill() const { return m_ExpPerKill.Value(); }
    float StoppingDistance() const { return m_StoppingDistance; }
    float AcumulatedDamage() const { return m_AcumulatedDamage; }
    float RunSpeed() const { return m_MovementAnimationMultiplier; }
    float GoldPerEnemy() const { return m_GoldPerEnemy; }
    bool IsActive() const { return m_IsActive; }
    bool IsMoving() const { return m_IsMoving; }
    bool IsFreezing() const { return m_Freezing; }
    bool IsBoss() const { return m_IsBoss; }
    bool KilledByPlayer() const { return m_KilledByPlayer; }
    bool IsDead() const { return m_IsDead; }
    // The HUD's bar while the enemy holds one (from its first damage until 0.4 s after its death).
    Core::GUI::GUIHealthBar* HealthBar() const { return m_HealthBar.Get(); }

protected:
    void Update() override;
    void OnDestroy() override;

    // The parts of the death and hit path that the training dummy shares.
    void ShowDamageText(float damage, bool crit);
    void EnemyCritExplosion();
    Parts m_Parts;

private:
    Eng::Sequence BehaviourLoop(float initialDelay);
    Eng::Sequence RewardSequence();
    Eng::Sequence RemovalSequence();
    Eng::Sequence PlayHitSound();
    Eng::Sequence ResetFrozenState(float seconds);
    // Every frame while the bar exists: the stopped enemy's bar keeps standing over it.
    Eng::Sequence FollowWithHealthBar();
    void RequestHealthBar();
    // Moves the bar part of the way towards its point over the enemy (by the frame time).
    void MoveHealthBar();
    void RemoveHealthBar();
    void EnemyDead();
    void FaceTower();
    void SetMoving(bool moving);
    void DropToGround();
    float DistanceToTower() const;

    Eng::Ref<EnemyManager> m_Manager;
    Eng::Ref<Towers::Tower> m_Target;
    const Metagame::Enemies::EnemySettings* m_Settings = nullptr;
    Metagame::Enemies::e_EnemyType m_EnemyType = Metagame::Enemies::e_EnemyType::Skeleton;
    Metagame::Enemies::e_MovementType m_MovementType = Metagame::Enemies::e_MovementType::Ground;
    Core::Stats::AdvancedStat m_Health;
    Core::Stats::AdvancedStat m_Damage;
    Core::Stats::AdvancedStat m_ExpPerKill;
    float m_CurrentHealth = 0.0f;
    float m_MovementAnimationMultiplier = 1.0f;
    float m_StartSpeed = 1.0f;
    float m_TimeBetweenAttacks = 1.0f;
    float m_StoppingDistance = BASE_STOPPING_DISTANCE_F;
    float m_AcumulatedDamage = 0.0f;
    float m_GoldPerEnemy = 0.0f;
    float m_ResetFrozenStateAfterSeconds = 0.0f;
    float m_RangedProjectileSpeed = 0.0f;
    int32_t m_EnemyRotationIteration = 10;
    bool m_IsActive = true;
    bool m_IsMoving = false;
    bool m_HasHealthbar = false;
    // The HUD's pooled bar while this enemy holds it, and the world point it stands over.
    Eng::Ref<Core::GUI::GUIHealthBar> m_HealthBar;
    Eng::Vector3 m_HealthBarPoint;
    bool m_Freezing = false;
    bool m_IsBoss = false;
    bool m_KilledByPlayer = true;
    bool m_IsDead = false;
    bool m_Ranged = false;
    bool m_MovingEnvironment = false;
};

} // namespace Kav::Gameplay::Enemies
