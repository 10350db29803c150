#pragma once
// Builds AnimatorControllerSettings in code, for tests and small set-ups without a content file.
// Each call adds to the last item of its kind: Event to the last clip, State and Transition to the
// last layer, When... and ExitTime to the last transition.
//
//     auto controller = AnimatorControllerBuilder()
//         .Trigger("Attack")
//         .Clip("Run", 1.0f, true).Clip("Attack", 0.8f).Event("Hit", 0.4f)
//         .Layer("Base").State("Run", "Run").State("Attack", "Attack")
//         .Transition("Run", "Attack").WhenTrigger("Attack")
//         .Transition("Attack", "Run").ExitTime(1.0f)
//         .Build();

#include "engine/animation/AnimatorControllerSettings.h"

#include <string>

namespace Eng {

class AnimatorControllerBuilder {
public:
    AnimatorControllerBuilder& Float(std::string name, float defaultValue = 0.0f);
    AnimatorControllerBuilder& Bool(std::string name, bool defaultValue = false);
    AnimatorControllerBuilder& Trigger(std::string name);

    AnimatorControllerBuilder& Clip(std::string name, float length, bool loop = false);
    AnimatorControllerBuilder& Event(std::string name, float time);

    AnimatorControllerBuilder& Layer(std::string name, float defaultWeight = 1.0f);
    // The first state of a layer is its default state.
    AnimatorControllerBuilder& State(std::string name, std::string clip, float speed = 1.0f,
                                     std::string speedParameter = {});
    // An empty from leaves from any state.
    AnimatorControllerBuilder& Transition(std::string from, std::string to);
    AnimatorControllerBuilder& AnyStateTransition(std::string to) { return Transition({}, std::move(to)); }
    AnimatorControllerBuilder& WhenTrigger(std::string parameter);
    AnimatorControllerBuilder& WhenBool(std::string parameter, bool value);
    AnimatorControllerBuilder& WhenGreater(std::string parameter, float threshold);
    AnimatorControllerBuilder& WhenLess(std::string parameter, float threshold);
    AnimatorControllerBuilder& ExitTime(float fraction);

    // Settings as built; the animator checks them when it takes them (Validate).
    AnimatorControllerSettings Build() const { return m_Settings; }

private:
    AnimatorLayerSettings& CurrentLayer();
    AnimatorTransitionSettings& CurrentTransition();
    AnimatorControllerBuilder& When(AnimatorConditionSettings condition);

    AnimatorControllerSettings m_Settings;
};

} // namespace Eng
