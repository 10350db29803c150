#pragma once
// The tower's animation parameters on its launcher's animator, and the animation's sound moments
// (the bow draw and the shell casing drop), which the animator raises after its step in the tween
// phase. The tower calls the operations from Update and its shot and death sequences.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "platform/Animation.h"

#include <string_view>

namespace Eng {
class Animator;
struct AnimatorControllerSettings;
} // namespace Eng

namespace Kav::Gameplay::Towers {

struct TowerSettings;

class TowerAnimations final : public Eng::Behaviour, public Platform::IAnimationEventListener {
public:
    static constexpr std::string_view SHOOT_TRIGGER = "Shoot";
    static constexpr std::string_view SPEED_FLOAT = "Speed";
    static constexpr std::string_view END_TRIGGER = "End";
    static constexpr std::string_view RESET_TRIGGER = "Reset";
    static constexpr std::string_view RECOIL_TRIGGER = "Recoil";
    static constexpr std::string_view DRAW_BOW_EVENT = "DrawBowAnimationTrigger";
    static constexpr std::string_view SHELL_CASING_EVENT = "ShellCasingDropAnimationTrigger";
    // The aim-height layer.
    static constexpr int AIM_HEIGHT_LAYER = 1;

    explicit TowerAnimations(Eng::Ref<Eng::Animator> animator);

    // The tower's animator controller: shoot clip of the settings' length with its two sound events,
    // an aim-height layer and a recoil layer.
    static Eng::AnimatorControllerSettings BuildController(const TowerSettings& settings);

    void InitializeTowerAnimations(float shootAnimationDuration);
    void TriggerShootAnimation();
    void TriggerRecoilAnimation();
    void TriggerEndAnimation();
    void ResetAnimations();
    void SetAnimationSpeed(float speed);
    void SetAimHeight(float weight);

    float ShootAnimationDuration() const { return m_ShootAnimationDuration; }
    float AimHeightWeight() const { return m_AimHeightWeight; }
    Eng::Animator* GetAnimator() const { return m_Animator.Get(); }

    void OnAnimationEvent(std::string_view name) override;

private:
    Eng::Ref<Eng::Animator> m_Animator;
    float m_ShootAnimationDuration = 1.008f;
    float m_AimHeightWeight = 0.0f;
};

} // namespace Kav::Gameplay::Towers
