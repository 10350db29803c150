/*
 * Turns a trigger contact between a ring weapon and an enemy into one delayed hit. The contact
 * fixes the damage and books it on the enemy; a sequence then waits and delivers the same amount
 * if the enemy still exists.
 */
#include "gameplay/weapons/Weapon.h"

#include "core/systems/Rounding.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "gameplay/GameLayers.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/towers/EnemyTargeting.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"

namespace Kav::Gameplay::Towers::Weapons {

namespace {

constexpr float MAGIC_ATTACK_PITCH_SPREAD_F = 0.1f;

} // namespace

Weapon::Weapon(Eng::Ref<Eng::Transform> graphics, Eng::Ref<Eng::ParticleEffect> impactVFX, float damageDelay)
    : m_WeaponGraphics(graphics), m_ImpactVFX(impactVFX), m_DamageDelay(damageDelay)
{
}

void Weapon::InitializeWeapon(float damage)
{
    m_Damage = damage;
    // MOVE_ROTATION has a length of about 0.99, so it is normalised to a unit quaternion before it
    // is used as a rotation.
    if (Eng::Transform* graphics = m_WeaponGraphics.Get())
        graphics->SetLocalRotation(MOVE_ROTATION.Normalized());
}

void Weapon::OnTriggerEnter(Eng::Collider& other)
{
    if (!ENEMY_MASK.Contains(other.Layer()) || !Metagame::PersistantData::Instance)
        return;
    IDamagable* enemy = DamagableOf(other);
    if (!enemy)
        return;
    // Halves round to even: Damage 5 with share 0.5 gives 2.5 and deals 2, while Damage 7 gives
    // 3.5 and deals 4.
    const float damage = static_cast<float>(
        Core::Systems::RoundHalfEven(Metagame::PersistantData::GetTowerStats().Damage.Value() * m_Damage));
    enemy->AddAcumulatedDamage(damage);
    StartSequence(HitAfterDelay(enemy, damage), "Weapon.Hit");
}

Eng::Sequence Weapon::HitAfterDelay(DamagableRef target, float damage)
{
    co_await Eng::Wait(m_DamageDelay);
    // Looked up again after the wait, because the enemy may have gone meanwhile; then neither
    // effect nor sound plays.
    IDamagable* enemy = target.Get();
    if (!enemy)
        co_return;
    if (Eng::ParticleEffect* impact = m_ImpactVFX.Get())
        impact->Play();
    enemy->TakeDamage(damage, false, Tower::Instance);
    Audio::AudioManager::PlaySound(Audio::AudioClips::MagicAttack, MAGIC_ATTACK_PITCH_SPREAD_F);
}

} // namespace Kav::Gameplay::Towers::Weapons
