/*
 * Turns an enemy's state changes into animator parameters and passes animation events back to the
 * game. Enemy calls the setters and triggers; the attack trigger deals no damage itself, which
 * happens only when the clip raises its attack event and OnAnimationEvent calls
 * DealDamageToTarget.
 */
#include "gameplay/enemies/EnemyAnimations.h"

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/towers/Tower.h"

namespace Kav::Gameplay::Enemies {

namespace {

constexpr float STOMP_PITCH_SPREAD_F = 0.2f;

} // namespace

EnemyAnimations::EnemyAnimations(Eng::Animator* animator) : m_Animator(animator) {}

void EnemyAnimations::InitializeEnemyAnimations(Enemy* enemy, float runSpeed, float hitCooldown, bool startMoving)
{
    m_Enemy = enemy;
    m_HitCooldown = hitCooldown;
    // Lets the first hit reaction through at once.
    m_HitAllowedFrom = 0.0;
    if (startMoving)
        SetMovingAnimationSpeed(runSpeed);
}

void EnemyAnimations::SetMovingAnimation(bool state)
{
    if (Eng::Animator* animator = m_Animator.Get())
        animator->SetBool(MOVING_PARAMETER, state);
}

void EnemyAnimations::SetMovingAnimationSpeed(float speed)
{
    if (Eng::Animator* animator = m_Animator.Get())
        animator->SetFloat(RUN_SPEED_PARAMETER, speed);
}

void EnemyAnimations::TriggerAttackAnimation()
{
    if (Eng::Animator* animator = m_Animator.Get())
        animator->SetTrigger(ATTACK_PARAMETER);
}

void EnemyAnimations::TriggerDeathAnimation()
{
    if (Eng::Animator* animator = m_Animator.Get()) {
        animator->SetTrigger(DEATH_PARAMETER);
        // Stays set, as nothing in this class clears it again.
        animator->SetBool(DEATH_STATE_PARAMETER, true);
    }
}

void EnemyAnimations::TriggerHitAnimation()
{
    const double now = GetEngine().Time();
    // With a cooldown of 0.5, a reaction at second 10 blocks others until 10.5, when the next
    // passes. At a cooldown of 0 the time is not moved on and no call is held back.
    if (now < m_HitAllowedFrom)
        return;
    if (Eng::Animator* animator = m_Animator.Get())
        animator->SetTrigger(HIT_PARAMETER);
    if (m_HitCooldown > 0.0f)
        m_HitAllowedFrom = now + m_HitCooldown;
}

// Names other than these two are ignored.
void EnemyAnimations::OnAnimationEvent(std::string_view name)
{
    if (name == ATTACK_EVENT) {
        if (Enemy* enemy = m_Enemy.Get())
            enemy->DealDamageToTarget();
    } else if (name == STOMP_EVENT) {
        if (Towers::Tower* tower = Towers::Tower::Instance)
            tower->TowerShakeSlight();
        Audio::AudioManager::PlaySound(Audio::AudioClips::BossStomp, STOMP_PITCH_SPREAD_F);
    }
}

} // namespace Kav::Gameplay::Enemies
