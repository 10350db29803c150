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
//
// The controller's graph (clips, states, transitions, names) is compiled once per distinct
// settings and shared, read-only, by every animator made from equal settings; an animator owns only
// its parameters' values and each layer's current state, time and weight.

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/animation/AnimatorControllerSettings.h"
#include "platform/Animation.h"

#include <array>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {

class AnimatorGraphCache;

class Animator final : public Behaviour, public Platform::IAnimator {
public:
    Animator();
    explicit Animator(const AnimatorControllerSettings& controller);
    ~Animator() override;

    // Takes the controller (its shared compiled graph): parameters at their defaults, each layer in its default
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
    friend class AnimatorGraphCache;
    struct Graph;
    struct LayerGraph;
    // A parameter's value in this animator.
    struct Value {
        float FloatValue = 0.0f;
        bool BoolValue = false; // the bool, or whether the trigger is set
    };
    // A layer's progress in this animator.
    struct Layer {
        const LayerGraph* Graph = nullptr;
        float Weight = 1.0f;
        int Current = 0;
        double Time = 0.0;      // seconds of clip time since the state was entered
        bool FreshEntry = true; // events at the entry time are still due
    };
    // Up to N items inside the animator, more on the heap: the step of a usual controller reads
    // its values beside the animator's own fields, not in blocks of their own.
    template <class T, std::size_t N>
    class ShortList {
    public:
        void clear()
        {
            m_Count = 0;
            m_Heap.clear();
        }
        void push_back(const T& item)
        {
            if (m_Count < N && m_Heap.empty()) {
                m_Inline[m_Count++] = item;
                return;
            }
            if (m_Heap.empty())
                m_Heap.assign(m_Inline.begin(), m_Inline.begin() + static_cast<std::ptrdiff_t>(m_Count));
            m_Heap.push_back(item);
            ++m_Count;
        }
        std::size_t size() const { return m_Count; }
        T* begin() { return m_Heap.empty() ? m_Inline.data() : m_Heap.data(); }
        const T* begin() const { return m_Heap.empty() ? m_Inline.data() : m_Heap.data(); }
        T* end() { return begin() + m_Count; }
        const T* end() const { return begin() + m_Count; }
        T& operator[](std::size_t at) { return begin()[at]; }
        const T& operator[](std::size_t at) const { return begin()[at]; }

    private:
        std::array<T, N> m_Inline{};
        std::vector<T> m_Heap; // every item, once there are more than N
        std::size_t m_Count = 0;
    };

    // Advances every layer by seconds of game time (scaled by Speed), then raises the events.
    void Advance(float seconds);
    void StepLayer(Layer& layer, double seconds, bool raiseEvents);
    void MoveStateTime(Layer& layer, double newTime, bool raiseEvents);
    void Enter(Layer& layer, int state);
    void DeliverEvents();

    // The parameter's index, or -1 (warned once) when there is none of that name and type.
    int FindParameter(std::string_view name, e_AnimatorParameterType type, const char* call) const;
    void WarnOnce(std::string_view name, const std::string& line) const;
    const Layer* LayerAt(int layer) const;

    std::shared_ptr<const Graph> m_Controller;
    ShortList<Value, 8> m_Values; // per parameter of the graph
    ShortList<Layer, 2> m_Layers; // per layer of the graph
    float m_Speed = 1.0f;
    std::vector<std::string> m_PendingEvents;
    Event<std::string_view> m_AnimationEvent;
    mutable std::set<std::string, std::less<>> m_Warned;
    std::size_t m_SystemSlot = 0; // where the AnimatorSystem holds it, while it does
};

} // namespace Eng
