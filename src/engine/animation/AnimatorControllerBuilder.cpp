/*
 * Gathers the settings piece by piece in m_Settings, every step returning the builder so that
 * calls chain. CurrentLayer and CurrentTransition pick the target afresh at each call, so once a
 * new layer or transition is begun, the earlier one can no longer be added to. Names are stored as
 * given and not looked up here, so a state may name a clip that is added after it.
 */
#include "engine/animation/AnimatorControllerBuilder.h"

#include <cassert>

namespace Eng {

AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string name, float defaultValue)
{
    AnimatorParameterSettings parameter{std::move(name), e_AnimatorParameterType::Float};
    parameter.DefaultFloat = defaultValue;
    m_Settings.Parameters.push_back(std::move(parameter));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool defaultValue)
{
    AnimatorParameterSettings parameter{std::move(name), e_AnimatorParameterType::Bool};
    parameter.DefaultBool = defaultValue;
    m_Settings.Parameters.push_back(std::move(parameter));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name)
{
    m_Settings.Parameters.push_back({std::move(name), e_AnimatorParameterType::Trigger});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Clip(std::string name, float length, bool loop)
{
    m_Settings.Clips.push_back({std::move(name), length, loop, {}});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Event(std::string name, float time)
{
    // The event goes into back(), which needs a clip in the list; a Layer or State call in between
    // does not change which clip that is.
    assert(!m_Settings.Clips.empty() && "Event needs a Clip first");
    m_Settings.Clips.back().Events.push_back({std::move(name), time});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Layer(std::string name, float defaultWeight)
{
    AnimatorLayerSettings layer;
    layer.Name = std::move(name);
    layer.DefaultWeight = defaultWeight;
    m_Settings.Layers.push_back(std::move(layer));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name, std::string clip, float speed,
                                                            std::string speedParameter)
{
    // Without a Layer call before it, this state opens the layer that CurrentLayer makes.
    CurrentLayer().States.push_back({std::move(name), std::move(clip), speed, std::move(speedParameter)});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Transition(std::string from, std::string to)
{
    AnimatorTransitionSettings transition;
    transition.From = std::move(from);
    transition.To = std::move(to);
    CurrentLayer().Transitions.push_back(std::move(transition));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::When(AnimatorConditionSettings condition)
{
    CurrentTransition().Conditions.push_back(std::move(condition));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::WhenTrigger(std::string parameter)
{
    return When({std::move(parameter), e_AnimatorConditionMode::Trigger});
}

AnimatorControllerBuilder& AnimatorControllerBuilder::WhenBool(std::string parameter, bool value)
{
    return When({std::move(parameter), e_AnimatorConditionMode::Equals, value});
}

AnimatorControllerBuilder& AnimatorControllerBuilder::WhenGreater(std::string parameter, float threshold)
{
    // The true only fills the place of the bool value, so that threshold lands in the member after
    // it.
    return When({std::move(parameter), e_AnimatorConditionMode::Greater, true, threshold});
}

AnimatorControllerBuilder& AnimatorControllerBuilder::WhenLess(std::string parameter, float threshold)
{
    return When({std::move(parameter), e_AnimatorConditionMode::Less, true, threshold});
}

AnimatorControllerBuilder& AnimatorControllerBuilder::ExitTime(float fraction)
{
    // The flag is kept apart from the number, so a fraction of 0 still counts as an exit time.
    // ExitTime(0.5f) on a clip of 0.8 seconds means 0.4 seconds into the state.
    CurrentTransition().HasExitTime = true;
    CurrentTransition().ExitTime = fraction;
    return *this;
}

AnimatorLayerSettings& AnimatorControllerBuilder::CurrentLayer()
{
    // A controller of one layer may leave Layer out. A later Layer call adds a second layer and
    // does not rename this one. The reference returned points into the vector, so it holds only
    // until the next layer is added.
    if (m_Settings.Layers.empty())
        Layer("Base");
    return m_Settings.Layers.back();
}

AnimatorTransitionSettings& AnimatorControllerBuilder::CurrentTransition()
{
    // Looks in the current layer only: after a new Layer, a Transition is needed again even if an
    // earlier layer has some.
    assert(!CurrentLayer().Transitions.empty() && "conditions and exit times need a Transition first");
    return CurrentLayer().Transitions.back();
}

} // namespace Eng
