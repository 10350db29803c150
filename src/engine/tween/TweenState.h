#pragma once
// The record of one tween, shared by the tween system (which steps it) and the handles (which steer
// it). Internal to the tween kind: game code holds an Eng::Tween. The record owns the tween's
// callbacks; the system drops it once it has ended and its step is over, and handles only observe
// it (weakly).

#include "engine/Object.h"
#include "platform/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Eng {

class TweenState;

// Told by a tween whenever its target changes, so that the tween system can find tweens by target
// without walking them all.
class ITweenTargetIndex {
public:
    virtual void TargetChanged(TweenState& tween, const Object* previous, const Object* target) = 0;

protected:
    ~ITweenTargetIndex() = default;
};

class TweenState : public std::enable_shared_from_this<TweenState> {
public:
    virtual ~TweenState() = default;

    float Duration = 0.0f;
    float Delay = 0.0f;
    Platform::e_Ease Ease = Platform::e_Ease::OutQuad;
    int Loops = 1; // -1: without end
    Platform::e_LoopType LoopType = Platform::e_LoopType::Restart;
    bool Relative = false;
    bool RealTime = false;
    Platform::TweenId Id;
    std::function<void()> Completed;
    std::function<void()> Updated;

    // Not ended, and neither its target nor its subject is destroyed (or being destroyed).
    bool IsActive() const { return m_Active && GuardsHold(); }
    bool HasStarted() const { return m_Started; }
    bool HasTarget(const Object* target) const { return target && m_TargetKey == target && m_TargetGuard.Alive.Get(); }
    bool HasId(const Platform::TweenId& id) const { return id.IsSet() && Id == id; }

    // The object the tween belongs to (killing, liveness) and, apart from it, the object its own
    // setter writes (liveness only). Either may be nullptr.
    void SetTarget(Object* target);
    void SetSubject(Object* subject);
    const Object* TargetKey() const { return m_TargetKey; }

    // Set by the tween system while it holds the tween; nullptr once it has dropped it.
    void SetTargetIndex(ITweenTargetIndex* index) { m_Index = index; }
    // The order of creation within the system (kills go in that order).
    uint64_t Sequence = 0;

    // Advances by the seconds of the tween's clock; may end the tween.
    void Advance(double seconds);
    void Kill(bool complete);

protected:
    // Reads the start value (and works out the end); called once, when the delay has elapsed.
    virtual void Capture() = 0;
    // Sets the value of loop `loop` at eased progress `progress` (already mirrored for yoyo).
    virtual void ApplyAt(int64_t loop, float progress) = 0;
    // Sets the exact value at the end of `loopsPlayed` loops.
    virtual void ApplyEnd(int64_t loopsPlayed) = 0;

private:
    struct Guard {
        Ref<Object> Alive;
        const Object* Owner = nullptr; // the game object of a transform, else the object itself
        bool Set = false;
        bool Holds() const;
        void Reset(Object* object);
    };

    bool GuardsHold() const { return m_TargetGuard.Holds() && m_SubjectGuard.Holds(); }
    void Begin();
    void Finish(int64_t loopsPlayed);

    ITweenTargetIndex* m_Index = nullptr;
    Guard m_TargetGuard;
    Guard m_SubjectGuard;
    const Object* m_TargetKey = nullptr;
    double m_DelayElapsed = 0.0;
    double m_Elapsed = 0.0;
    int64_t m_ZeroLengthLoops = 0;
    bool m_Active = true;
    bool m_Started = false;
};

// A tween with no value of its own: a delayed call.
class EmptyTween final : public TweenState {
protected:
    void Capture() override {}
    void ApplyAt(int64_t, float) override {}
    void ApplyEnd(int64_t) override {}
};

} // namespace Eng
