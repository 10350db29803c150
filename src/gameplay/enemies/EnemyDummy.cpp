/*
 * Passes each hit on the dummy to its damage texts, hit animation and meter, without taking any
 * health.
 */
#include "gameplay/enemies/EnemyDummy.h"

#include "gameplay/enemies/DPSMeter.h"
#include "gameplay/enemies/EnemyAnimations.h"

#include <charconv>

namespace Kav::Gameplay::Enemies {

void EnemyDummy::InitializeEnemyDummy(DPSMeter* dpsMeter)
{
    m_DPSMeter = dpsMeter;
    if (EnemyAnimations* animations = m_Parts.Animations.Get())
        animations->InitializeEnemyAnimations(this, 0.0f, 0.0f, false);
}

void EnemyDummy::TakeDamage(float damage, bool crit, IDamagable* /*attacker*/)
{
    char buffer[32];
    // to_chars writes no terminating zero, so the text ends where written.ptr points.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, damage);
    m_DamageTexts.emplace_back(buffer, written.ptr);
    if (crit)
        EnemyCritExplosion();
    if (EnemyAnimations* animations = m_Parts.Animations.Get())
        animations->TriggerHitAnimation();
    // The meter is optional: without one, texts and animation still work.
    if (DPSMeter* meter = m_DPSMeter.Get())
        meter->AddDamage(damage);
}

} // namespace Kav::Gameplay::Enemies
