#include "engine/animation/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Eng {

namespace {

// Bounds the transitions one layer takes in one step, so that states that leave each other at
// once (exit time 0, or conditions that stay true) cannot spin a frame forever.
constexpr int MAX_TRANSITIONS_PER_STEP = 8;

} // namespace

struct Animator::Parameter {
    std::string Name;
    e_AnimatorParameterType Type;
    float FloatValue = 0.0f;
    bool BoolValue = false; // the bool, or whether the trigger is set
};

// The controller with names resolved to indices, as the steps use it.
struct Animator::Controller {
    struct Clip {
        double Length = 1.0;
        bool Loop = false;
        std::vector<AnimationEventSettings> Events; // in time order
    };
    struct Condition {
        int Parameter = 0;
        e_AnimatorConditionMode Mode = e_AnimatorConditionMode::Trigger;
        bool BoolValue = true;
        float Threshold = 0.0f;
    };
    struct Transition {
        int From = -1; // -1: any state
        int To = 0;
        std::vector<Condition> Conditions;
        bool HasExitTime = false;
        double ExitTime = 1.0;
    };
    struct State {
        std::string Name;
        int Clip = 0;
        float Speed = 1.0f;
        int SpeedParameter = -1;
        std::vector<int> Transitions; // own transitions, in declaration order
    };

    std::vector<Parameter> Parameters;
    std::vector<Clip> Clips;
    std::vector<Layer> Layers;
};

struct Animator::Layer {
    std::string Name;
    float Weight = 1.0f;
    std::vector<Controller::State> States;
    std::vector<Controller::Transition> Transitions;
    std::vector<int> AnyState; // transitions from any state, in declaration order
    int DefaultState = 0;
    int Current = 0;
    double Time = 0.0;      // seconds of clip time since the state was entered
    bool FreshEntry = true; // events at the entry time are still due
};

Animator::Animator() = default;

Animator::Animator(const AnimatorControllerSettings& controller) { SetController(controller); }

Animator::~Animator() = default;

bool Animator::SetController(const AnimatorControllerSettings& settings)
{
    if (const std::string fault = Validate(settings); !fault.empty()) {
        Log::Error("Animator: controller refused: " + fault);
        return false;
    }
    auto controller = std::make_unique<Controller>();
    const auto parameterIndex = [&](const std::string& name) {
        for (std::size_t i = 0; i < settings.Parameters.size(); ++i)
            if (settings.Parameters[i].Name == name)
                return static_cast<int>(i);
        return -1;
    };
    for (const auto& parameter : settings.Parameters)
        controller->Parameters.push_back({parameter.Name, parameter.Type, parameter.DefaultFloat,
                                          parameter.Type == e_AnimatorParameterType::Bool && parameter.DefaultBool});
    for (const auto& clip : settings.Clips) {
        Controller::Clip compiled{clip.Length, clip.Loop, clip.Events};
        std::stable_sort(compiled.Events.begin(), compiled.Events.end(),
                         [](const auto& a, const auto& b) { return a.Time < b.Time; });
        controller->Clips.push_back(std::move(compiled));
    }
    for (const auto& layerSettings : settings.Layers) {
        Layer layer;
        layer.Name = layerSettings.Name;
        layer.Weight = layerSettings.DefaultWeight;
        const auto stateIndex = [&](const std::string& name) {
            for (std::size_t i = 0; i < layerSettings.States.size(); ++i)
                if (layerSettings.States[i].Name == name)
                    return static_cast<int>(i);
            return -1;
        };
        for (const auto& state : layerSettings.States) {
            int clip = 0;
            for (std::size_t i = 0; i < settings.Clips.size(); ++i)
                if (settings.Clips[i].Name == state.Clip)
                    clip = static_cast<int>(i);
            layer.States.push_back({state.Name, clip, state.Speed,
                                    state.SpeedParameter.empty() ? -1 : parameterIndex(state.SpeedParameter), {}});
        }
        for (const auto& transition : layerSettings.Transitions) {
            Controller::Transition compiled;
            compiled.From = transition.From.empty() ? -1 : stateIndex(transition.From);
            compiled.To = stateIndex(transition.To);
            compiled.HasExitTime = transition.HasExitTime;
            compiled.ExitTime = transition.ExitTime;
            for (const auto& condition : transition.Conditions)
                compiled.Conditions.push_back(
                    {parameterIndex(condition.Parameter), condition.Mode, condition.BoolValue, condition.Threshold});
            const int index = static_cast<int>(layer.Transitions.size());
            if (compiled.From < 0)
                layer.AnyState.push_back(index);
            else
                layer.States[static_cast<std::size_t>(compiled.From)].Transitions.push_back(index);
            layer.Transitions.push_back(std::move(compiled));
        }
        layer.DefaultState = layerSettings.DefaultState.empty() ? 0 : stateIndex(layerSettings.DefaultState);
        layer.Current = layer.DefaultState;
        controller->Layers.push_back(std::move(layer));
    }
    m_Controller = std::move(controller);
    m_PendingEvents.clear();
    m_Warned.clear();
    return true;
}

void Animator::OnEnable() { GetEngine().GetModule<AnimatorSystem>().Add(*this); }

void Animator::OnDisable() { GetEngine().GetModule<AnimatorSystem>().Remove(*this); }

// --- parameters ---

void Animator::WarnOnce(std::string_view name, const std::string& line) const
{
    if (m_Warned.insert(std::string(name)).second)
        Log::Warning("Animator on " + GetGameObject().Name() + ": " + line);
}

Animator::Parameter* Animator::FindParameter(std::string_view name, e_AnimatorParameterType type,
                                             const char* call) const
{
    if (m_Controller) {
        for (Parameter& parameter : m_Controller->Parameters) {
            if (parameter.Name != name)
                continue;
            if (parameter.Type == type)
                return &parameter;
            WarnOnce(name, std::string(call) + ": \"" + std::string(name) + "\" is a " + TypeName(parameter.Type) +
                               " parameter, not a " + TypeName(type) + " one (ignored)");
            return nullptr;
        }
    }
    WarnOnce(name, std::string(call) + ": no parameter \"" + std::string(name) + "\" (ignored)");
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (Parameter* parameter = FindParameter(name, e_AnimatorParameterType::Float, "SetFloat"))
        parameter->FloatValue = value;
}

float Animator::GetFloat(std::string_view name) const
{
    const Parameter* parameter = FindParameter(name, e_AnimatorParameterType::Float, "GetFloat");
    return parameter ? parameter->FloatValue : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (Parameter* parameter = FindParameter(name, e_AnimatorParameterType::Bool, "SetBool"))
        parameter->BoolValue = value;
}

bool Animator::GetBool(std::string_view name) const
{
    const Parameter* parameter = FindParameter(name, e_AnimatorParameterType::Bool, "GetBool");
    return parameter && parameter->BoolValue;
}

void Animator::SetTrigger(std::string_view name)
{
    if (Parameter* parameter = FindParameter(name, e_AnimatorParameterType::Trigger, "SetTrigger"))
        parameter->BoolValue = true;
}

void Animator::ResetTrigger(std::string_view name)
{
    if (Parameter* parameter = FindParameter(name, e_AnimatorParameterType::Trigger, "ResetTrigger"))
        parameter->BoolValue = false;
}

bool Animator::IsTriggerSet(std::string_view name) const
{
    const Parameter* parameter = FindParameter(name, e_AnimatorParameterType::Trigger, "IsTriggerSet");
    return parameter && parameter->BoolValue;
}

void Animator::SetSpeed(float speed) { m_Speed = speed > 0.0f ? speed : 0.0f; }

// --- layers ---

int Animator::LayerCount() const { return m_Controller ? static_cast<int>(m_Controller->Layers.size()) : 0; }

const Animator::Layer* Animator::LayerAt(int layer) const
{
    if (!m_Controller || layer < 0 || layer >= LayerCount())
        return nullptr;
    return &m_Controller->Layers[static_cast<std::size_t>(layer)];
}

int Animator::LayerIndex(std::string_view name) const
{
    for (int i = 0; i < LayerCount(); ++i)
        if (m_Controller->Layers[static_cast<std::size_t>(i)].Name == name)
            return i;
    return -1;
}

void Animator::SetLayerWeight(int layer, float weight)
{
    if (!LayerAt(layer)) {
        WarnOnce("layer " + std::to_string(layer), "SetLayerWeight: no layer " + std::to_string(layer) + " (ignored)");
        return;
    }
    m_Controller->Layers[static_cast<std::size_t>(layer)].Weight = std::isnan(weight) ? 0.0f : Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const
{
    const Layer* found = LayerAt(layer);
    return found ? found->Weight : 0.0f;
}

std::string_view Animator::CurrentStateName(int layer) const
{
    const Layer* found = LayerAt(layer);
    return found ? std::string_view(found->States[static_cast<std::size_t>(found->Current)].Name) : std::string_view();
}

float Animator::NormalizedTime(int layer) const
{
    const Layer* found = LayerAt(layer);
    if (!found)
        return 0.0f;
    const auto& clip = m_Controller->Clips[static_cast<std::size_t>(found->States[static_cast<std::size_t>(found->Current)].Clip)];
    return static_cast<float>(found->Time / clip.Length);
}

float Animator::ClipPosition(int layer) const
{
    const Layer* found = LayerAt(layer);
    if (!found)
        return 0.0f;
    const auto& clip = m_Controller->Clips[static_cast<std::size_t>(found->States[static_cast<std::size_t>(found->Current)].Clip)];
    const double passes = found->Time / clip.Length;
    if (!clip.Loop)
        return static_cast<float>(std::min(passes, 1.0));
    return static_cast<float>(passes - std::floor(passes));
}

void Animator::Play(std::string_view state, int layer)
{
    if (!LayerAt(layer)) {
        WarnOnce("layer " + std::to_string(layer), "Play: no layer " + std::to_string(layer) + " (ignored)");
        return;
    }
    Layer& target = m_Controller->Layers[static_cast<std::size_t>(layer)];
    for (std::size_t i = 0; i < target.States.size(); ++i) {
        if (target.States[i].Name == state) {
            Enter(target, static_cast<int>(i));
            return;
        }
    }
    WarnOnce(state, "Play: no state \"" + std::string(state) + "\" in layer " + target.Name + " (ignored)");
}

// --- stepping ---

void Animator::Enter(Layer& layer, int state)
{
    layer.Current = state;
    layer.Time = 0.0;
    layer.FreshEntry = true;
}

void Animator::Advance(float seconds)
{
    if (!m_Controller)
        return;
    const double step = static_cast<double>(seconds > 0.0f ? seconds : 0.0f) * m_Speed;
    for (Layer& layer : m_Controller->Layers)
        StepLayer(layer, step, layer.Weight > 0.0f);
    DeliverEvents();
}

void Animator::StepLayer(Layer& layer, double seconds, bool raiseEvents)
{
    const auto holds = [&](const Controller::Transition& transition) {
        for (const auto& condition : transition.Conditions) {
            const Parameter& parameter = m_Controller->Parameters[static_cast<std::size_t>(condition.Parameter)];
            switch (condition.Mode) {
            case e_AnimatorConditionMode::Trigger:
                if (!parameter.BoolValue)
                    return false;
                break;
            case e_AnimatorConditionMode::Equals:
                if (parameter.BoolValue != condition.BoolValue)
                    return false;
                break;
            case e_AnimatorConditionMode::Greater:
                if (!(parameter.FloatValue > condition.Threshold))
                    return false;
                break;
            case e_AnimatorConditionMode::Less:
                if (!(parameter.FloatValue < condition.Threshold))
                    return false;
                break;
            }
        }
        return true;
    };

    double remaining = seconds;
    for (int taken = 0;; ++taken) {
        const Controller::State& state = layer.States[static_cast<std::size_t>(layer.Current)];
        const Controller::Clip& clip = m_Controller->Clips[static_cast<std::size_t>(state.Clip)];
        double rate = state.Speed;
        if (state.SpeedParameter >= 0)
            rate *= m_Controller->Parameters[static_cast<std::size_t>(state.SpeedParameter)].FloatValue;
        if (!(rate > 0.0))
            rate = 0.0;

        // The transition that fires first within the rest of the step; ties keep the earlier one.
        int chosen = -1;
        double chosenAfter = std::numeric_limits<double>::infinity();
        double chosenTime = layer.Time;
        const auto consider = [&](int index) {
            const Controller::Transition& transition = layer.Transitions[static_cast<std::size_t>(index)];
            if (transition.From < 0 && transition.To == layer.Current)
                return;
            if (!holds(transition))
                return;
            double after = 0.0;
            double at = layer.Time;
            if (transition.HasExitTime) {
                const double exitAt = transition.ExitTime * clip.Length;
                if (layer.Time < exitAt) {
                    if (rate == 0.0)
                        return;
                    after = (exitAt - layer.Time) / rate;
                    at = exitAt;
                    if (after > remaining)
                        return;
                }
            }
            if (after < chosenAfter) {
                chosen = index;
                chosenAfter = after;
                chosenTime = at;
            }
        };
        if (taken < MAX_TRANSITIONS_PER_STEP) {
            for (int index : layer.AnyState)
                consider(index);
            for (int index : state.Transitions)
                consider(index);
        }

        if (chosen < 0) {
            MoveStateTime(layer, layer.Time + remaining * rate, raiseEvents);
            return;
        }
        MoveStateTime(layer, chosenTime, raiseEvents);
        remaining = std::max(0.0, remaining - chosenAfter);
        const Controller::Transition& transition = layer.Transitions[static_cast<std::size_t>(chosen)];
        for (const auto& condition : transition.Conditions)
            if (condition.Mode == e_AnimatorConditionMode::Trigger)
                m_Controller->Parameters[static_cast<std::size_t>(condition.Parameter)].BoolValue = false;
        Enter(layer, transition.To);
    }
}

void Animator::MoveStateTime(Layer& layer, double newTime, bool raiseEvents)
{
    const double from = layer.Time;
    const bool includeFrom = layer.FreshEntry;
    layer.Time = newTime;
    layer.FreshEntry = false;
    if (!raiseEvents || (newTime <= from && !includeFrom))
        return;
    const Controller::Clip& clip =
        m_Controller->Clips[static_cast<std::size_t>(layer.States[static_cast<std::size_t>(layer.Current)].Clip)];
    if (clip.Events.empty())
        return;
    const auto inWindow = [&](double time) { return (time > from || (includeFrom && time == from)) && time <= newTime; };
    if (!clip.Loop) {
        for (const auto& event : clip.Events)
            if (inWindow(event.Time))
                m_PendingEvents.push_back(event.Name);
        return;
    }
    // One pass of the events for every loop the window touches.
    const double firstPass = std::floor(from / clip.Length);
    const double lastPass = std::floor(newTime / clip.Length);
    for (double pass = firstPass; pass <= lastPass; pass += 1.0)
        for (const auto& event : clip.Events)
            if (inWindow(pass * clip.Length + event.Time))
                m_PendingEvents.push_back(event.Name);
}

void Animator::DeliverEvents()
{
    if (m_PendingEvents.empty())
        return;
    const std::vector<std::string> events = std::move(m_PendingEvents);
    m_PendingEvents.clear();
    // The listeners as they are now: a listener that adds components must not move the list we walk.
    std::vector<std::pair<Ref<Behaviour>, Platform::IAnimationEventListener*>> listeners;
    for (const auto& behaviour : GetGameObject().Behaviours())
        if (auto* listener = dynamic_cast<Platform::IAnimationEventListener*>(behaviour.get()))
            listeners.emplace_back(behaviour.get(), listener);
    for (const std::string& event : events) {
        if (IsDestroying() || !IsActiveAndEnabled())
            return;
        for (const auto& [behaviour, listener] : listeners)
            if (Behaviour* alive = behaviour.Get(); alive && alive->IsActiveAndEnabled() && !alive->IsDestroying())
                listener->OnAnimationEvent(event);
        m_AnimationEvent.Invoke(event);
    }
}

} // namespace Eng
