#pragma once
// Drives an enemy's animator parameters and relays the animation's moments back: the attack's hit
// calls the enemy's DealDamageToTarget, a boss's stomp shakes the tower. Sits on the enemy's object
// next to its Animator, which raises the events after its step in the tween phase.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "platform/Animation.h"

#include <string_view>

namespace Eng {
class Animator;
}

namespace Kav::Gameplay::Enemies {

class Enemy;

class EnemyAnimations final : public Eng::Behaviour, public Platform::IAnimationEventListener {
public:
    static constexpr std::string_view RUN_SPEED_PARAMETER = "RunSpeed";
    static constexpr std::string_view HIT_PARAMETER = "Hit";
    static constexpr std::string_view DEATH_PARAMETER = "Death";
    static constexpr std::string_view DEATH_STATE_PARAMETER = "DeathState";
    static constexpr std::string_view ATTACK_PARAMETER = "Attack";
    static constexpr std::string_view MOVING_PARAMETER = "Moving";
    static constexpr std::string_view ATTACK_EVENT = "OnAttackAnimationEvent";
    static constexpr std::string_view STOMP_EVENT = "OnStompAnimationEvent";

    explicit EnemyAnimations(Eng::Animator* animator);

    // Sets the run speed when startMoving.
    void InitializeEnemyAnimations(Enemy* enemy, float runSpeed, float hitCooldown, bool startMoving);
    void SetMovingAnimation(bool state);
    void SetMovingAnimationSpeed(float speed);
    void TriggerAttackAnimation();
    void TriggerDeathAnimation();
    // Only while hit reactions are allowed; a cooldown above 0 then blocks them for that long.
    void TriggerHitAnimation();

    void OnAnimationEvent(std::string_view name) override;

private:
    Eng::Ref<Eng::Animator> m_Animator;
    Eng::Ref<Enemy> m_Enemy;
    float m_HitCooldown = 0.0f;
    double m_HitAllowedFrom = 0.0;
};

} // namespace Kav::Gameplay::Enemies
