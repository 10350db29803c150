/*
 * Runs layered state machines that raise named events as their clips play. SetController turns
 * settings into an index-based graph, shared through a process-wide cache, and gives the animator
 * its own parameter values and a current state and time per layer. Advance steps the layers in
 * order, each taking the transitions that fall due within the step, while passed clip events
 * collect in m_PendingEvents. Only when all layers have moved are those events delivered, so
 * listeners see the finished step. Without a controller there are no layers, and Advance does
 * nothing.
 */
#include "engine/animation/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace Eng {

namespace {

// Bounds the transitions one layer takes in one step, so that states that leave each other at
// once (exit time 0, or conditions that stay true) cannot spin a frame forever.
constexpr int MAX_TRANSITIONS_PER_STEP = 8;

} // namespace

// The controller with names resolved to indices, as the steps read it. Immutable once made, and
// shared by every animator of equal settings: the steps of a thousand enemies walk one graph.
struct Animator::LayerGraph {
    struct Condition {
        int Parameter = 0;
        e_AnimatorConditionMode Mode = e_AnimatorConditionMode::Trigger;
        // Read by Equals only; Threshold serves Greater and Less, and Trigger needs neither.
        bool BoolValue = true;
        float Threshold = 0.0f;
    };
    struct Transition {
        int From = -1; // -1: any state
        int To = 0;
        int FirstCondition = 0; // into Conditions
        int ConditionCount = 0;
        bool HasExitTime = false;
        // Counted in clip lengths, not seconds; ignored unless HasExitTime is set.
        double ExitTime = 1.0;
    };
    struct State {
        std::string Name;
        int Clip = 0;
        float Speed = 1.0f;
        // -1 when no parameter scales the speed; otherwise its value multiplies Speed at each
        // step.
        int SpeedParameter = -1;
        std::vector<int> Transitions; // own transitions, in declaration order
    };

    std::string Name;
    float DefaultWeight = 1.0f;
    std::vector<State> States;
    std::vector<Transition> Transitions;
    std::vector<Condition> Conditions; // every transition's, each transition's in a run
    std::vector<int> AnyState;         // transitions from any state, in declaration order
    int DefaultState = 0;
};

struct Animator::Graph {
    struct Parameter {
        std::string Name;
        e_AnimatorParameterType Type;
        float DefaultFloat = 0.0f;
        bool DefaultBool = false;
    };
    struct Clip {
        double Length = 1.0;
        bool Loop = false;
        std::vector<AnimationEventSettings> Events; // in time order
    };

    AnimatorControllerSettings Source; // what it was compiled from, to share it with equal settings
    std::vector<Parameter> Parameters;
    std::vector<Clip> Clips;
    std::vector<LayerGraph> Layers;
};

// The graphs in use, found by their settings. Expired entries are dropped as new ones come.
class AnimatorGraphCache {
public:
    // The graph of the settings, or nullptr with the settings' fault when they are faulty.
    static std::shared_ptr<const Animator::Graph> Find(const AnimatorControllerSettings& settings, std::string& fault)
    {
        static AnimatorGraphCache cache;
        // Held through validation and compilation too, so two threads asking for equal settings at
        // once end up with one graph.
        const std::lock_guard lock(cache.m_Mutex);
        // The address only narrows the search. The settings there may have been edited or replaced
        // since, so their content is compared before the graph is handed out.
        for (Entry& entry : cache.m_Entries)
            if (entry.Settings == &settings)
                if (auto graph = entry.Graph.lock(); graph && graph->Source == settings)
                    return graph;
        for (Entry& entry : cache.m_Entries)
            if (auto graph = entry.Graph.lock(); graph && graph->Source == settings) {
                // Equal settings at another address share the graph, and remembering that address
                // lets the next request from there succeed in the first loop.
                entry.Settings = &settings;
                return graph;
            }
        // Must come before Compile, which turns names into indices without reporting those it
        // cannot find.
        fault = Validate(settings);
        if (!fault.empty())
            return nullptr;
        std::erase_if(cache.m_Entries, [](const Entry& entry) { return entry.Graph.expired(); });
        std::shared_ptr<const Animator::Graph> graph = Compile(settings);
        // The entry keeps a weak reference, so a graph lives only as long as something outside the
        // cache holds it.
        cache.m_Entries.push_back({&settings, graph});
        return graph;
    }

private:
    static std::shared_ptr<Animator::Graph> Compile(const AnimatorControllerSettings& settings);

    struct Entry {
        const AnimatorControllerSettings* Settings = nullptr; // where it was last asked for: a quick first look
        std::weak_ptr<const Animator::Graph> Graph;
    };
    std::mutex m_Mutex;
    std::vector<Entry> m_Entries;
};

std::shared_ptr<Animator::Graph> AnimatorGraphCache::Compile(const AnimatorControllerSettings& settings)
{
    auto controller = std::make_shared<Animator::Graph>();
    controller->Source = settings;
    const auto parameterIndex = [&](const std::string& name) {
        for (std::size_t i = 0; i < settings.Parameters.size(); ++i)
            if (settings.Parameters[i].Name == name)
                return static_cast<int>(i);
        return -1;
    };
    // A default of true counts for Bool parameters alone; a trigger starts unset whatever its
    // settings say.
    for (const auto& parameter : settings.Parameters)
        controller->Parameters.push_back({parameter.Name, parameter.Type, parameter.DefaultFloat,
                                          parameter.Type == e_AnimatorParameterType::Bool && parameter.DefaultBool});
    for (const auto& clip : settings.Clips) {
        Animator::Graph::Clip compiled{clip.Length, clip.Loop, clip.Events};
        // Stable, so events at the same time keep the order in which they were declared and are
        // raised in that order.
        std::stable_sort(compiled.Events.begin(), compiled.Events.end(),
                         [](const auto& a, const auto& b) { return a.Time < b.Time; });
        controller->Clips.push_back(std::move(compiled));
    }
    for (const auto& layerSettings : settings.Layers) {
        Animator::LayerGraph layer;
        layer.Name = layerSettings.Name;
        layer.DefaultWeight = layerSettings.DefaultWeight;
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
            Animator::LayerGraph::Transition compiled;
            compiled.From = transition.From.empty() ? -1 : stateIndex(transition.From);
            compiled.To = stateIndex(transition.To);
            compiled.HasExitTime = transition.HasExitTime;
            compiled.ExitTime = transition.ExitTime;
            // Taken before the conditions are appended, so it marks the start of this transition's
            // run: after a first transition with two conditions, a second with one gets start 2
            // and count 1.
            compiled.FirstCondition = static_cast<int>(layer.Conditions.size());
            compiled.ConditionCount = static_cast<int>(transition.Conditions.size());
            for (const auto& condition : transition.Conditions)
                layer.Conditions.push_back(
                    {parameterIndex(condition.Parameter), condition.Mode, condition.BoolValue, condition.Threshold});
            // The lists of the states and of AnyState hold indices rather than pointers, because
            // layer.Transitions may still reallocate as it grows.
            const int index = static_cast<int>(layer.Transitions.size());
            if (compiled.From < 0)
                layer.AnyState.push_back(index);
            else
                layer.States[static_cast<std::size_t>(compiled.From)].Transitions.push_back(index);
            layer.Transitions.push_back(compiled);
        }
        // With no default named, the layer begins in the first declared state.
        layer.DefaultState = layerSettings.DefaultState.empty() ? 0 : stateIndex(layerSettings.DefaultState);
        controller->Layers.push_back(std::move(layer));
    }
    return controller;
}

Animator::Animator() = default;

// A refused controller is only logged here; the animator then exists without one.
Animator::Animator(const AnimatorControllerSettings& controller) { SetController(controller); }

Animator::~Animator() = default;

bool Animator::SetController(const AnimatorControllerSettings& settings)
{
    std::string fault;
    std::shared_ptr<const Graph> graph = AnimatorGraphCache::Find(settings, fault);
    // A refusal leaves the previous controller, its values and its layers untouched.
    if (!graph) {
        Log::Error("Animator: controller refused: " + fault);
        return false;
    }
    m_Controller = std::move(graph);
    m_Values.clear();
    // Filled in the order of the graph's parameters, so an index from FindParameter or from a
    // condition fits m_Values as well.
    for (const auto& parameter : m_Controller->Parameters)
        m_Values.push_back({parameter.DefaultFloat, parameter.DefaultBool});
    m_Layers.clear();
    // Each layer keeps a plain pointer into the graph that m_Controller owns, so the layers have
    // to be rebuilt whenever the controller is replaced.
    for (const LayerGraph& layer : m_Controller->Layers)
        m_Layers.push_back({&layer, layer.DefaultWeight, layer.DefaultState, 0.0, true});
    // Events still waiting belong to the former controller's clips and are dropped.
    m_PendingEvents.clear();
    m_Warned.clear();
    return true;
}

void Animator::OnEnable() { GetEngine().GetModule<AnimatorSystem>().Add(*this); }

void Animator::OnDisable() { GetEngine().GetModule<AnimatorSystem>().Remove(*this); }

// --- parameters ---

void Animator::WarnOnce(std::string_view name, const std::string& line) const
{
    // Keyed by name alone: after one warning about a name, a different wrong call with the same
    // name stays silent until SetController clears the set.
    if (m_Warned.insert(std::string(name)).second)
        Log::Warning("Animator on " + GetGameObject().Name() + ": " + line);
}

int Animator::FindParameter(std::string_view name, e_AnimatorParameterType type, const char* call) const
{
    // With no controller the search is skipped and the call ends in the same "no parameter"
    // warning as an unknown name.
    if (m_Controller) {
        for (std::size_t i = 0; i < m_Controller->Parameters.size(); ++i) {
            const Graph::Parameter& parameter = m_Controller->Parameters[i];
            if (parameter.Name != name)
                continue;
            if (parameter.Type == type)
                return static_cast<int>(i);
            WarnOnce(name, std::string(call) + ": \"" + std::string(name) + "\" is a " + TypeName(parameter.Type) +
                               " parameter, not a " + TypeName(type) + " one (ignored)");
            return -1;
        }
    }
    WarnOnce(name, std::string(call) + ": no parameter \"" + std::string(name) + "\" (ignored)");
    return -1;
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (const int at = FindParameter(name, e_AnimatorParameterType::Float, "SetFloat"); at >= 0)
        m_Values[static_cast<std::size_t>(at)].FloatValue = value;
}

float Animator::GetFloat(std::string_view name) const
{
    const int at = FindParameter(name, e_AnimatorParameterType::Float, "GetFloat");
    return at >= 0 ? m_Values[static_cast<std::size_t>(at)].FloatValue : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (const int at = FindParameter(name, e_AnimatorParameterType::Bool, "SetBool"); at >= 0)
        m_Values[static_cast<std::size_t>(at)].BoolValue = value;
}

bool Animator::GetBool(std::string_view name) const
{
    const int at = FindParameter(name, e_AnimatorParameterType::Bool, "GetBool");
    return at >= 0 && m_Values[static_cast<std::size_t>(at)].BoolValue;
}

void Animator::SetTrigger(std::string_view name)
{
    // A trigger is kept in BoolValue and stays set across steps until a transition that requires
    // it is taken or ResetTrigger clears it.
    if (const int at = FindParameter(name, e_AnimatorParameterType::Trigger, "SetTrigger"); at >= 0)
        m_Values[static_cast<std::size_t>(at)].BoolValue = true;
}

void Animator::ResetTrigger(std::string_view name)
{
    if (const int at = FindParameter(name, e_AnimatorParameterType::Trigger, "ResetTrigger"); at >= 0)
        m_Values[static_cast<std::size_t>(at)].BoolValue = false;
}

bool Animator::IsTriggerSet(std::string_view name) const
{
    const int at = FindParameter(name, e_AnimatorParameterType::Trigger, "IsTriggerSet");
    return at >= 0 && m_Values[static_cast<std::size_t>(at)].BoolValue;
}

// The comparison also fails for NaN, so NaN and negative speeds both become 0, which holds the
// states still.
void Animator::SetSpeed(float speed) { m_Speed = speed > 0.0f ? speed : 0.0f; }

// --- layers ---

int Animator::LayerCount() const { return static_cast<int>(m_Layers.size()); }

const Animator::Layer* Animator::LayerAt(int layer) const
{
    // Callers rely on nullptr for a bad index: getters answer with 0 or an empty name, while
    // SetLayerWeight and Play warn.
    if (layer < 0 || layer >= LayerCount())
        return nullptr;
    return &m_Layers[static_cast<std::size_t>(layer)];
}

int Animator::LayerIndex(std::string_view name) const
{
    for (int i = 0; i < LayerCount(); ++i)
        if (m_Layers[static_cast<std::size_t>(i)].Graph->Name == name)
            return i;
    return -1;
}

void Animator::SetLayerWeight(int layer, float weight)
{
    if (!LayerAt(layer)) {
        WarnOnce("layer " + std::to_string(layer), "SetLayerWeight: no layer " + std::to_string(layer) + " (ignored)");
        return;
    }
    // NaN is turned to 0 before clamping. A weight of 0 also silences the layer's events, though
    // its state machine goes on stepping.
    m_Layers[static_cast<std::size_t>(layer)].Weight = std::isnan(weight) ? 0.0f : Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const
{
    const Layer* found = LayerAt(layer);
    return found ? found->Weight : 0.0f;
}

std::string_view Animator::CurrentStateName(int layer) const
{
    const Layer* found = LayerAt(layer);
    // The view points into the shared graph, so it should not be kept beyond the controller it
    // came from.
    return found ? std::string_view(found->Graph->States[static_cast<std::size_t>(found->Current)].Name) : std::string_view();
}

float Animator::NormalizedTime(int layer) const
{
    const Layer* found = LayerAt(layer);
    if (!found)
        return 0.0f;
    const auto& clip =
        m_Controller->Clips[static_cast<std::size_t>(found->Graph->States[static_cast<std::size_t>(found->Current)].Clip)];
    // Not wrapped: 3 seconds into a clip of 2 seconds gives 1.5, whether the clip loops or not.
    return static_cast<float>(found->Time / clip.Length);
}

float Animator::ClipPosition(int layer) const
{
    const Layer* found = LayerAt(layer);
    if (!found)
        return 0.0f;
    const auto& clip =
        m_Controller->Clips[static_cast<std::size_t>(found->Graph->States[static_cast<std::size_t>(found->Current)].Clip)];
    const double passes = found->Time / clip.Length;
    if (!clip.Loop)
        return static_cast<float>(std::min(passes, 1.0));
    // Drops the finished loops: 1.5 passes give 0.5 here, where a clip without looping stays at 1.
    return static_cast<float>(passes - std::floor(passes));
}

void Animator::Play(std::string_view state, int layer)
{
    if (!LayerAt(layer)) {
        WarnOnce("layer " + std::to_string(layer), "Play: no layer " + std::to_string(layer) + " (ignored)");
        return;
    }
    Layer& target = m_Layers[static_cast<std::size_t>(layer)];
    for (std::size_t i = 0; i < target.Graph->States.size(); ++i) {
        if (target.Graph->States[i].Name == state) {
            // Starts the state from time 0 even when it is already the current one. No condition
            // is checked and no trigger is used up.
            Enter(target, static_cast<int>(i));
            return;
        }
    }
    WarnOnce(state, "Play: no state \"" + std::string(state) + "\" in layer " + target.Graph->Name + " (ignored)");
}

// --- stepping ---

void Animator::Enter(Layer& layer, int state)
{
    layer.Current = state;
    layer.Time = 0.0;
    // Marks that time 0 has not been played yet, so that the next MoveStateTime also raises an
    // event lying exactly there.
    layer.FreshEntry = true;
}

void Animator::Advance(float seconds)
{
    if (!m_Controller)
        return;
    // A negative or NaN duration becomes 0. The layers are still stepped then, so a transition
    // whose conditions hold can fire in a step of no length.
    const double step = static_cast<double>(seconds > 0.0f ? seconds : 0.0f) * m_Speed;
    // Order matters: a trigger used up by an earlier layer is already cleared when a later layer
    // looks at it.
    for (Layer& layer : m_Layers)
        StepLayer(layer, step, layer.Weight > 0.0f);
    // Kept out of the loop because a listener may call Play or SetController, which would change
    // the layers being walked.
    DeliverEvents();
}

void Animator::StepLayer(Layer& layer, double seconds, bool raiseEvents)
{
    const LayerGraph& graph = *layer.Graph;
    // All conditions have to hold, so a transition without any holds at once and depends on its
    // exit time alone, if it has one.
    const auto holds = [&](const LayerGraph::Transition& transition) {
        const LayerGraph::Condition* conditions = graph.Conditions.data() + transition.FirstCondition;
        for (int c = 0; c < transition.ConditionCount; ++c) {
            const LayerGraph::Condition& condition = conditions[c];
            const Value& parameter = m_Values[static_cast<std::size_t>(condition.Parameter)];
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
                // Written as a negated comparison so that a NaN value fails the condition; Less
                // does the same.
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

    // Real seconds of the step still to spend, split among the states passed. With 0.5 to spend at
    // time 0.8 of a 1 second clip, rate 1 and exit time 1, the old state uses 0.2 and the next one
    // gets 0.3.
    double remaining = seconds;
    for (int taken = 0;; ++taken) {
        const LayerGraph::State& state = graph.States[static_cast<std::size_t>(layer.Current)];
        const Graph::Clip& clip = m_Controller->Clips[static_cast<std::size_t>(state.Clip)];
        double rate = state.Speed;
        if (state.SpeedParameter >= 0)
            rate *= m_Values[static_cast<std::size_t>(state.SpeedParameter)].FloatValue;
        // Negative and NaN rates become 0, so a state can stand still but not run backwards.
        if (!(rate > 0.0))
            rate = 0.0;

        // The transition that fires first within the rest of the step; ties keep the earlier one.
        int chosen = -1;
        double chosenAfter = std::numeric_limits<double>::infinity();
        double chosenTime = layer.Time;
        const auto consider = [&](int index) {
            const LayerGraph::Transition& transition = graph.Transitions[static_cast<std::size_t>(index)];
            // Without this, an any-state transition whose conditions stay true would keep
            // re-entering its own target. A state's own transition back to itself is allowed.
            if (transition.From < 0 && transition.To == layer.Current)
                return;
            if (!holds(transition))
                return;
            // Two measures are kept apart: after is the real time until the transition fires, at
            // is the state's clip time at that moment.
            double after = 0.0;
            double at = layer.Time;
            if (transition.HasExitTime) {
                const double exitAt = transition.ExitTime * clip.Length;
                // Once the exit time has passed, the transition fires as soon as its conditions
                // hold, with after still 0. State time is not wrapped, so a looping clip does not
                // wait for the next pass.
                if (layer.Time < exitAt) {
                    // A state that stands still cannot reach its exit time, and the division below
                    // needs a rate above 0.
                    if (rate == 0.0)
                        return;
                    // Clip time turned into real time: 0.6 left at rate 2 takes 0.3 seconds.
                    after = (exitAt - layer.Time) / rate;
                    at = exitAt;
                    // An exit that falls exactly on the end of the step is still taken in this
                    // step.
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
        // After the eighth transition no candidates are looked at, so the ninth round spends the
        // rest of the step in the current state and returns.
        if (taken < MAX_TRANSITIONS_PER_STEP) {
            // Considered first, and a later candidate has to be strictly sooner, so an any-state
            // transition wins a tie against the state's own.
            for (int index : graph.AnyState)
                consider(index);
            for (int index : state.Transitions)
                consider(index);
        }

        if (chosen < 0) {
            MoveStateTime(layer, layer.Time + remaining * rate, raiseEvents);
            return;
        }
        // Must run before Enter changes the current state, so that the events up to the exit come
        // from the clip being left. A state entered and left at the same instant still raises its
        // events at time 0.
        MoveStateTime(layer, chosenTime, raiseEvents);
        remaining = std::max(0.0, remaining - chosenAfter);
        const LayerGraph::Transition& transition = graph.Transitions[static_cast<std::size_t>(chosen)];
        const LayerGraph::Condition* conditions = graph.Conditions.data() + transition.FirstCondition;
        // Only the transition taken uses up its triggers; those of candidates that lost stay set
        // for later rounds. Bool and float conditions change nothing.
        for (int c = 0; c < transition.ConditionCount; ++c)
            if (conditions[c].Mode == e_AnimatorConditionMode::Trigger)
                m_Values[static_cast<std::size_t>(conditions[c].Parameter)].BoolValue = false;
        Enter(layer, transition.To);
    }
}

void Animator::MoveStateTime(Layer& layer, double newTime, bool raiseEvents)
{
    const double from = layer.Time;
    // Saved before the flag is cleared below. It is cleared even when raiseEvents is false, so
    // events passed at weight 0 are lost rather than postponed.
    const bool includeFrom = layer.FreshEntry;
    layer.Time = newTime;
    layer.FreshEntry = false;
    if (!raiseEvents || (newTime <= from && !includeFrom))
        return;
    const Graph::Clip& clip =
        m_Controller->Clips[static_cast<std::size_t>(layer.Graph->States[static_cast<std::size_t>(layer.Current)].Clip)];
    if (clip.Events.empty())
        return;
    // The window excludes its start and includes its end, so adjoining moves raise a boundary
    // event once: with moves 0.2 to 0.5 and 0.5 to 0.9, an event at 0.5 belongs to the first.
    const auto inWindow = [&](double time) { return (time > from || (includeFrom && time == from)) && time <= newTime; };
    if (!clip.Loop) {
        // Event times are compared with unwrapped state time, so each event comes at most once per
        // stay in the state.
        for (const auto& event : clip.Events)
            if (inWindow(event.Time))
                m_PendingEvents.push_back(event.Name);
        return;
    }
    // One pass of the events for every loop the window touches.
    const double firstPass = std::floor(from / clip.Length);
    // With a 1 second clip and an event at 0.25, a move from 0.9 to 2.3 checks passes 0, 1 and 2.
    // The times 0.25, 1.25 and 2.25 are tested, and the last two raise the event.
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
    // Taken out of the member first, so that a listener that replaces the controller or advances
    // the animator cannot change the list being walked.
    const std::vector<std::string> events = std::move(m_PendingEvents);
    m_PendingEvents.clear();
    // The listeners as they are now: a listener that adds components must not move the list we walk.
    std::vector<std::pair<Ref<Behaviour>, Platform::IAnimationEventListener*>> listeners;
    for (const auto& behaviour : GetGameObject().Behaviours())
        if (auto* listener = dynamic_cast<Platform::IAnimationEventListener*>(behaviour.get()))
            listeners.emplace_back(behaviour.get(), listener);
    for (const std::string& event : events) {
        // Checked again before each event, because handling the previous one may have disabled or
        // destroyed this animator; the events left are then dropped.
        if (IsDestroying() || !IsActiveAndEnabled())
            return;
        // An earlier listener may have removed a later one, so the plain listener pointer is used
        // only after its Ref has yielded a live, enabled behaviour.
        for (const auto& [behaviour, listener] : listeners)
            if (Behaviour* alive = behaviour.Get(); alive && alive->IsActiveAndEnabled() && !alive->IsDestroying())
                listener->OnAnimationEvent(event);
        // Invoked once per event after the listener components, also when there are none.
        m_AnimationEvent.Invoke(event);
    }
}

} // namespace Eng
