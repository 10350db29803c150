#pragma once
// Minimal collaborator, completed by the combat issue: the run's tower as something that has
// health and mana, can be hit, dies (telling the run controller) and can be revived. It does not
// target or shoot yet. One per run scene, published in Instance while it lives; initialised by the
// run controller at start-up (InitializeTower), hit by enemies during Update.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "gameplay/run/IDamagable.h"

#include <cstdint>

namespace Kav::Gameplay::Towers {

class Tower : public Eng::Behaviour, public IDamagable {
public:
    static inline Tower* Instance = nullptr;

    // World point above the tower where its floating texts appear.
    Eng::Vector3 FloatingTextPos;

    // Publishes Instance and starts at full health and mana.
    void InitializeTower();

    // IDamagable. A hit that empties the health kills the tower and starts the game over.
    void TakeDamage(float damage, bool crit, IDamagable* attacker) override;
    Eng::Transform& GetTransform() const override { return Behaviour::GetTransform(); }
    Eng::Vector3 GetProjectileTargetPosition() const override;
    void AddAcumulatedDamage(float damage) override { m_AccumulatedDamage += damage; }
    bool IsAlive() const override { return m_IsAlive; }

    float CurrentHealth() const { return m_CurrentHealth; }
    float CurrentMana() const { return m_CurrentMana; }
    // Clamped to [0, maximum].
    void SetHealth(float health);
    void SetMana(float mana);
    // Alive again; the run controller sets the health first.
    void Revive();
    void PrepareForNextChapter() { ++m_ChaptersPrepared; }

    // Listener of the Range stat.
    void LoadRange();
    // Listener of the interval between shots.
    void UpdateAnimationSpeed(float timeBetweenAttacks) { m_TimeBetweenAttacks = timeBetweenAttacks; }
    void PrepareFrozenArrow() { m_UseFrozenArrow = true; }
    void PlayLevelUpVFX() { ++m_LevelUpEffectsPlayed; }

    float RangeRadius() const { return m_RangeRadius; }
    float TimeBetweenAttacks() const { return m_TimeBetweenAttacks; }
    bool FrozenArrowPrepared() const { return m_UseFrozenArrow; }
    int32_t LevelUpEffectsPlayed() const { return m_LevelUpEffectsPlayed; }
    int32_t ChaptersPrepared() const { return m_ChaptersPrepared; }

protected:
    void OnDestroy() override;

private:
    bool m_IsAlive = true;
    float m_CurrentHealth = 0.0f;
    float m_CurrentMana = 0.0f;
    float m_AccumulatedDamage = 0.0f;
    float m_RangeRadius = 0.0f;
    float m_TimeBetweenAttacks = 0.0f;
    bool m_UseFrozenArrow = false;
    int32_t m_LevelUpEffectsPlayed = 0;
    int32_t m_ChaptersPrepared = 0;
};

} // namespace Kav::Gameplay::Towers
