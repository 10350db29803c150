#pragma once
// The defended tower in the middle of the field. It keeps the enemies inside its range sphere (a
// trigger on the tower's object: the physics step's notices add and remove them), picks the nearest,
// turns its launcher towards it and fires at the rate its stats allow, rolling critical hits, the
// distance bonus and ricochets for every shot. It takes enemy damage after reflect and absorb,
// regenerates health and mana, heals on kills when life steal is on, carries out the skills' area
// effects (volley, push back, bombs), shows buff effects, dies (telling the run controller) and is
// revived. Tapping near a coin collects it.
//
// One per run scene, built by BuildTower and published in Instance from InitializeTower (called by
// the run controller's start-up) until it is destroyed. Aims and fires in Update; shots, the start
// values and regeneration are sequences on game time; enemies and projectiles hit it at any time of
// the frame.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/tween/Tween.h"
#include "gameplay/projectiles/DamagableRef.h"
#include "gameplay/run/IDamagable.h"
#include "gameplay/towers/e_VFXBuffType.h"
#include "platform/Physics.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Eng {
class ParticleEffect;
class SphereCollider;
} // namespace Eng
namespace Kav::Core::Systems {
template <class T>
class ObjectPool;
}

namespace Kav::Gameplay::Towers {

namespace Weapons {
class WeaponManager;
}
class Bomb;
class Projectile;
class ProjectileFrozen;
class RangeCircle2D;
class TowerAnimations;
class TowerGraphics;
struct TowerSettings;

class Tower final : public Eng::Behaviour, public IDamagable, public Eng::ITriggerListener {
public:
    static constexpr int32_t RANGE_RING_SEGMENTS = 50;
    static constexpr float RANGE_RING_INSET_F = 0.15f;
    // Frame steps are summed in single precision; a timer this close to the interval has reached it.
    static constexpr float SHOT_TIMER_TOLERANCE_F = 1e-5f;
    // Shots one frame may fire; an attack speed beyond a shot per tolerance would otherwise loop
    // for ever (the timer no longer goes down by an interval that small).
    static constexpr int32_t MAX_SHOTS_PER_FRAME = 64;

    // The parts of the tower's object, made by BuildTower. Every part may be missing; the tower then
    // does without it.
    struct SceneReferences {
        Eng::Ref<Eng::Transform> LauncherBody;
        Eng::Ref<Eng::Transform> ProjectileSpawn;
        Eng::Ref<Eng::Transform> ProjectileParent;
        Eng::Ref<Eng::Transform> CameraTarget;
        Eng::Ref<Eng::Transform> PlayerObjects;
        Eng::Ref<Eng::Transform> CameraTargets;
        Eng::Ref<Eng::Transform> ProjectilePosition;
        Eng::Ref<Eng::SphereCollider> RangeCollider;
        Eng::Ref<Projectile> ProjectileTemplate;
        Eng::Ref<ProjectileFrozen> FrozenProjectileTemplate;
        Eng::Ref<Bomb> BombTemplate;
        Eng::Ref<RangeCircle2D> RangeCircle;
        Eng::Ref<TowerAnimations> Animations;
        Eng::Ref<Weapons::WeaponManager> WeaponManager;
        std::vector<Eng::Ref<TowerGraphics>> TowersGraphics;
        Eng::Ref<TowerGraphics> CartGraphics;
        Eng::Ref<TowerGraphics> ShipGraphics;
        Eng::Ref<Eng::ParticleEffect> PushBackVFX;
        Eng::Ref<Eng::ParticleEffect> BubbleVFX;
        Eng::Ref<Eng::ParticleEffect> LevelUpVFX;
        Eng::Ref<Eng::ParticleEffect> TowerDestroyedVFX;
        Eng::Ref<Eng::ParticleEffect> WeaponMuzzleFlashVFX;
        Eng::Ref<Eng::ParticleEffect> ShellCasingEjectVFX;
        std::vector<Eng::Ref<Eng::ParticleEffect>> BuffAttackSpeedVFX;
        std::vector<Eng::Ref<Eng::ParticleEffect>> BuffCriticalChanceVFX;
        std::vector<Eng::Ref<Eng::ParticleEffect>> BuffRicochetVFX;
    };

    // settings: not owned, must outlive the tower (nullptr: the defaults).
    explicit Tower(SceneReferences references = {}, const TowerSettings* settings = nullptr);
    ~Tower() override;

    static inline Tower* Instance = nullptr;

    // World point above the tower where its floating texts appear.
    Eng::Vector3 FloatingTextPos;

    // Ignore damage (a scene setting); may fire.
    bool Invincible = false;
    bool CanShoot = true;
    // Enemies for the volley, ricochets and bombs; the ground a tap is projected on; tappable coins.
    Platform::LayerMask CollisionMask;
    Platform::LayerMask TouchLayerMask;
    Platform::LayerMask ClickableLayerMask;

    // Publishes Instance, creates the pools, sets up the weapon ring when its passive is on and
    // prepares the body of the current chapter; health and mana start at their maxima.
    void InitializeTower();

    // IDamagable. Reflect and absorb apply in every state; a hit that empties the health kills the
    // tower once and starts the game over.
    void TakeDamage(float damage, bool crit, IDamagable* attacker) override;
    Eng::Transform& GetTransform() const override { return Behaviour::GetTransform(); }
    Eng::Vector3 GetProjectileTargetPosition() const override;
    // Nothing is in flight towards the tower that matters for targeting.
    void AddAcumulatedDamage(float /*damage*/) override {}
    bool IsAlive() const override { return m_IsAlive; }

    float CurrentHealth() const { return m_CurrentHealth; }
    float Mana() const { return m_CurrentMana; }
    float CurrentMana() const { return m_CurrentMana; }
    // Clamped to [0, maximum]; the HUD bars follow.
    void SetHealth(float health);
    void SetMana(float mana);
    // Skills pay with a negative amount.
    void AddMana(float mana);
    void SaveHealthPercentageBeforeUpgrade();
    void UpdateHealthAfterUpgrade();
    void SaveManaPercentageBeforeUpgrade();
    void UpdateManaAfterUpgrade();

    // Alive again; the run controller sets the health first.
    void Revive();
    void PrepareForNextChapter();
    // Clamped to the tower bodies, then PrepareForNextChapter.
    void SetTowersGraphics(int32_t index);
    // Turns the current body about the up axis to face position over seconds.
    void RotateTowerGraphicsTowardsPoint(Eng::Vector3 position, float seconds);

    // Listener of the Range stat.
    void LoadRange();
    // Listener of the interval between shots.
    void UpdateAnimationSpeed(float timeBetweenAttacks);
    // The next launched projectile is a frozen arrow.
    void PrepareFrozenArrow() { m_UseFrozenArrow = true; }
    void PlayLevelUpVFX();

    // The wave spawner's report of a kill by the player: life steal.
    void OnEnemyDeath();
    void RemoveEnemyFromTargetList(IDamagable* enemy);
    void AddMarkedEnemyToPossibleTargets(IDamagable* enemy);

    // The skills' area effects; each returns whether it acted.
    bool UseSkillVolley(float percentageDamage, float percentageRange);
    bool UseSkillPushBack(float distance, float percentageDamage);
    bool UseSkillBomb(int32_t count, float percentageDamage, float range);
    void ShowReflectAbsorbVFX(bool state);
    void PlayBuffVFX(e_VFXBuffType type, bool state);
    void TowerShakeNormal();
    void TowerShakeSlight();

    // The rolls and damage rules of a shot.
    bool GetCritical() const;
    float GetDamage(bool critical, const IDamagable& target) const;
    int32_t GetRicochet() const;
    float GetPercentageDamage(float percentage) const;

    Eng::Transform* GetProjectilePosition() const;

    void OnTriggerEnter(Eng::Collider& other) override;
    void OnTriggerExit(Eng::Collider& other) override;

    // What the scene shows, for the front end and tests.
    float RangeRadius() const { return m_RangeRadius; }
    float TimeBetweenAttacks() const { return m_TimeBetweenAttacks; }
    float ShootAnimationDelay() const { return m_ShootAnimationDelay; }
    bool FrozenArrowPrepared() const { return m_UseFrozenArrow; }
    bool IsInitialized() const { return m_IsInitialized; }
    int32_t LevelUpEffectsPlayed() const { return m_LevelUpEffectsPlayed; }
    int32_t ChaptersPrepared() const { return m_ChaptersPrepared; }
    int32_t ActiveBuffs() const { return m_ActiveBuffs; }
    int32_t ShotsFired() const { return m_ShotsFired; }
    IDamagable* ClosestTarget() const { return m_ClosestTarget.Get(); }
    const std::vector<DamagableRef>& PossibleTargets() const { return m_PossibleTargets; }
    TowerGraphics* CurrentGraphics() const;
    const SceneReferences& References() const { return m_References; }
    const Core::Systems::ObjectPool<Projectile>* ProjectilePool() const { return m_ProjectilePool.get(); }
    const Core::Systems::ObjectPool<Projectile>* FrozenProjectilePool() const { return m_FrozenProjectilePool.get(); }
    const Core::Systems::ObjectPool<Bomb>* BombPool() const { return m_BombPool.get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    Eng::Sequence StartValues();
    Eng::Sequence Regeneration();
    Eng::Sequence ShotSequence(DamagableRef target);
    Eng::Sequence PushBackDamage(std::vector<DamagableRef> enemies, float damage);

    IDamagable* GetClosestTarget();
    void Shoot(float deltaTime);
    void AimLauncher(Eng::Vector3 direction, IDamagable* target);
    void AddHealth(float health, bool animate);
    void TowerDead();
    void Shake(float duration, float strength, int vibrato);
    void HandleTap();
    bool IsListed(const IDamagable* enemy) const;

    SceneReferences m_References;
    const TowerSettings* m_Settings;
    std::unique_ptr<Core::Systems::ObjectPool<Projectile>> m_ProjectilePool;
    std::unique_ptr<Core::Systems::ObjectPool<Projectile>> m_FrozenProjectilePool;
    std::unique_ptr<Core::Systems::ObjectPool<Bomb>> m_BombPool;
    std::vector<DamagableRef> m_PossibleTargets;
    DamagableRef m_ClosestTarget;
    Eng::Ref<TowerGraphics> m_CurrentGraphics;
    Eng::SequenceHandle m_Regeneration;
    Eng::Tween m_ShakeTween;
    Eng::Vector3 m_CameraTargetRest;
    Eng::Quaternion m_LastRotation;
    float m_CurrentHealth = 0.0f;
    float m_CurrentMana = 0.0f;
    float m_RangeRadius = 0.0f;
    float m_TimeBetweenAttacks = 0.0f;
    float m_AccumulatedDeltaTime = 0.0f;
    float m_ShootAnimationDelay = 0.0f;
    float m_HealthPercentage = 1.0f;
    float m_ManaPercentage = 1.0f;
    float m_TowerOriginY = 0.0f;
    float m_LauncherOriginY = 0.0f;
    int32_t m_ActiveBuffs = 0;
    int32_t m_ActiveTowerGraphicsIndex = 0;
    int32_t m_HeightIteration = 0;
    int32_t m_LevelUpEffectsPlayed = 0;
    int32_t m_ChaptersPrepared = 0;
    int32_t m_ShotsFired = 0;
    bool m_IsAlive = true;
    bool m_IsInitialized = false;
    bool m_UseFrozenArrow = false;
};

} // namespace Kav::Gameplay::Towers
