#pragma once
// A behaviour that runs an animator controller: named parameters, and per layer a state machine
// whose states play clips. The game sets parameters from Update, sequences or callbacks; the
// AnimatorSystem module advances every enabled animator once per frame in the tween phase (after
// Update and the due sequences, before LateUpdate) by the frame's game time x Speed, so a
// parameter set earlier in the frame acts in that frame whatever the creation order.
//
// Per step and layer: the first transition that fires within the step is taken (any-state
// transitions before the state's own, each in declaration order); a transition with an exit time
// fires when the state's time reaches ExitTime x clip length, and the rest of the step goes on in
// the next state. Triggers that a firing transition tests are consumed. Animation events are
// raised once for every pass of the clip time over them (a big step over several raises each, a
// looping clip raises them every loop), in time order, after the animator's step: first to the
// active, enabled behaviours of this game object that implement Platform::IAnimationEventListener
// (in component order), then through AnimationEvent. A layer of weight 0 raises no events. States
// and parameters are kept while the animator is disabled.

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/animation/AnimatorControllerSettings.h"
#include "platform/Animation.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Eng {

class Animator final : public Behaviour, public Platform::IAnimator {
public:
    Animator();
    explicit Animator(const AnimatorControllerSettings& controller);
    ~Animator() override;

    // Takes a copy of the controller: parameters at their defaults, each layer in its default
    // state at time 0, weights at their defaults. Faulty settings (Validate) are refused with an
    // error line and leave the animator as it was; returns whether they were taken.
    bool SetController(const AnimatorControllerSettings& controller);
    bool HasController() const { return m_Controller != nullptr; }

    // Platform::IAnimator
    void SetFloat(std::string_view name, float value) override;
    float GetFloat(std::string_view name) const override;
    void SetBool(std::string_view name, bool value) override;
    bool GetBool(std::string_view name) const override;
    void SetTrigger(std::string_view name) override;
    void ResetTrigger(std::string_view name) override;
    // Whether the trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const;
    int LayerCount() const override;
    void SetLayerWeight(int layer, float weight) override;
    float GetLayerWeight(int layer) const override;
    float Speed() const override { return m_Speed; }
    void SetSpeed(float speed) override;

    // -1 when there is no such layer.
    int LayerIndex(std::string_view name) const;
    // Empty without a controller or for an unknown layer.
    std::string_view CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const { return CurrentStateName(layer) == state; }
    // Time in the current state over its clip length: 2.25 is a quarter into the third pass.
    float NormalizedTime(int layer = 0) const;
    // The point of the clip to show, from 0 to 1: wrapped for looping clips, held at 1 at the end
    // of the others.
    float ClipPosition(int layer = 0) const;
    // Enters the state at time 0 without a transition; an unknown state is ignored with a warning.
    void Play(std::string_view state, int layer = 0);

    // Every animation event of this animator, after the listeners on its game object.
    Event<std::string_view>& AnimationEvent() { return m_AnimationEvent; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    struct Controller;
    struct Layer;
    struct Parameter;

    // Advances every layer by seconds of game time (scaled by Speed), then raises the events.
    void Advance(float seconds);
    void StepLayer(Layer& layer, double seconds, bool raiseEvents);
    void MoveStateTime(Layer& layer, double newTime, bool raiseEvents);
    void Enter(Layer& layer, int state);
    void DeliverEvents();

    Parameter* FindParameter(std::string_view name, e_AnimatorParameterType type, const char* call) const;
    void WarnOnce(std::string_view name, const std::string& line) const;
    const Layer* LayerAt(int layer) const;

    std::unique_ptr<Controller> m_Controller;
    float m_Speed = 1.0f;
    std::vector<std::string> m_PendingEvents;
    Event<std::string_view> m_AnimationEvent;
    mutable std::set<std::string, std::less<>> m_Warned;
};

} // namespace Eng
