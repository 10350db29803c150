/*
 * Builds the tower's animation state machine and drives it through named triggers, a speed
 * parameter and a layer weight. The trigger and event names used to build the controller are the
 * same constants the methods send and receive later, so both sides must change together. Calls
 * that reach the animator look it up each time and do nothing to it when it is gone. Events placed
 * on the shoot clip come back by name and become sounds.
 */
#include "gameplay/towers/TowerAnimations.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/towers/TowerSettings.h"

#include <string>

namespace Kav::Gameplay::Towers {

namespace {

constexpr float SOUND_PITCH_SPREAD_F = 0.2f;

} // namespace

TowerAnimations::TowerAnimations(Eng::Ref<Eng::Animator> animator) : m_Animator(animator) {}

// Layers are declared in the order base, aim height, recoil, and SetAimHeight addresses its layer
// by index, so reordering them would weight the wrong one. Shoot and Recoil each have a transition
// to themselves, which lets a new trigger restart the clip before it ends. Destroyed can be
// entered from any state but has no exit time, so the base layer stays there until the reset
// trigger. The speed parameter is bound to the Shoot state alone; idle and recoil keep their own
// pace.
Eng::AnimatorControllerSettings TowerAnimations::BuildController(const TowerSettings& settings)
{
    const std::string shoot(SHOOT_TRIGGER);
    const std::string recoil(RECOIL_TRIGGER);
    return Eng::AnimatorControllerBuilder()
        .Trigger(shoot)
        .Float(std::string(SPEED_FLOAT), 1.0f)
        .Trigger(std::string(END_TRIGGER))
        .Trigger(std::string(RESET_TRIGGER))
        .Trigger(recoil)
        .Clip("Idle", 1.0f, true)
        .Clip("Shoot", settings.ShootAnimationDuration)
        .Event(std::string(DRAW_BOW_EVENT), settings.BowDrawEventTime)
        .Event(std::string(SHELL_CASING_EVENT), settings.ShellCasingEventTime)
        .Clip("Destroyed", 1.0f)
        .Clip("AimHeight", 1.0f, true)
        .Clip("Recoil", 0.2f)
        .Layer("Base")
        .State("Idle", "Idle")
        .State("Shoot", "Shoot", 1.0f, std::string(SPEED_FLOAT))
        .State("Destroyed", "Destroyed")
        .Transition("Idle", "Shoot").WhenTrigger(shoot)
        .Transition("Shoot", "Shoot").WhenTrigger(shoot)
        .Transition("Shoot", "Idle").ExitTime(1.0f)
        .AnyStateTransition("Destroyed").WhenTrigger(std::string(END_TRIGGER))
        .Transition("Destroyed", "Idle").WhenTrigger(std::string(RESET_TRIGGER))
        .Layer("AimHeight", 0.0f)
        .State("Aim", "AimHeight")
        .Layer("Recoil")
        .State("Rest", "Idle")
        .State("Recoil", "Recoil")
        .Transition("Rest", "Recoil").WhenTrigger(recoil)
        .Transition("Recoil", "Recoil").WhenTrigger(recoil)
        .Transition("Recoil", "Rest").ExitTime(1.0f)
        .Build();
}

void TowerAnimations::InitializeTowerAnimations(float shootAnimationDuration)
{
    m_ShootAnimationDuration = shootAnimationDuration;
    SetAnimationSpeed(1.0f);
}

void TowerAnimations::TriggerShootAnimation()
{
    if (Eng::Animator* animator = m_Animator.Get())
        animator->SetTrigger(SHOOT_TRIGGER);
}

void TowerAnimations::TriggerRecoilAnimation()
{
    if (Eng::Animator* animator = m_Animator.Get())
        animator->SetTrigger(RECOIL_TRIGGER);
}

void TowerAnimations::TriggerEndAnimation()
{
    if (Eng::Animator* animator = m_Animator.Get())
        animator->SetTrigger(END_TRIGGER);
}

void TowerAnimations::ResetAnimations()
{
    if (Eng::Animator* animator = m_Animator.Get())
        animator->SetTrigger(RESET_TRIGGER);
}

void TowerAnimations::SetAnimationSpeed(float speed)
{
    if (Eng::Animator* animator = m_Animator.Get())
        animator->SetFloat(SPEED_FLOAT, speed);
}

// The weight is stored even when there is no animator. The layer count check keeps a controller
// with fewer layers from being indexed out of range.
void TowerAnimations::SetAimHeight(float weight)
{
    m_AimHeightWeight = weight;
    if (Eng::Animator* animator = m_Animator.Get())
        if (animator->LayerCount() > AIM_HEIGHT_LAYER)
            animator->SetLayerWeight(AIM_HEIGHT_LAYER, weight);
}

// Names other than these two are ignored.
void TowerAnimations::OnAnimationEvent(std::string_view name)
{
    if (name == DRAW_BOW_EVENT)
        Audio::AudioManager::PlaySound(Audio::AudioClips::BowDraw, SOUND_PITCH_SPREAD_F);
    else if (name == SHELL_CASING_EVENT)
        Audio::AudioManager::PlaySound(Audio::AudioClips::ShellCasing, SOUND_PITCH_SPREAD_F);
}

} // namespace Kav::Gameplay::Towers
