#include "engine/tween/TweenState.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace Eng {

namespace {

// Frame steps are floats summed in double; a tween due within this margin is due.
constexpr double TIME_TOLERANCE_S = 1e-6;

template <class F>
void Call(const F& callback)
{
    if (callback) {
        // A copy: the callback may replace itself through a handle while it runs.
        const F copy = callback;
        copy();
    }
}

} // namespace

bool TweenState::Guard::Holds() const
{
    if (!Set)
        return true;
    const Object* object = Alive.Get();
    return object && !object->IsDestroying() && !Owner->IsDestroying();
}

void TweenState::Guard::Reset(Object* object)
{
    Set = object != nullptr;
    Alive = object;
    Owner = object;
    // A transform is destroyed with its game object, which is the one marked as dying.
    if (const auto* transform = dynamic_cast<const Transform*>(object))
        Owner = &transform->GetGameObject();
}

void TweenState::SetTarget(Object* target)
{
    const Object* previous = m_TargetKey;
    m_TargetKey = target;
    m_TargetGuard.Reset(target);
    if (m_Index && previous != target)
        m_Index->TargetChanged(*this, previous, target);
}

void TweenState::SetSubject(Object* subject) { m_SubjectGuard.Reset(subject); }

void TweenState::Begin()
{
    m_Started = true;
    Capture();
}

void TweenState::Advance(double seconds)
{
    if (!m_Active)
        return;
    if (!GuardsHold()) {
        m_Active = false;
        return;
    }
    if (!m_Started) {
        m_DelayElapsed += seconds;
        if (m_DelayElapsed + TIME_TOLERANCE_S < Delay)
            return;
        seconds = std::max(0.0, m_DelayElapsed - Delay);
        Begin();
        if (!m_Active || !GuardsHold())
            return;
    }
    m_Elapsed += seconds;

    if (Duration <= 0.0f) {
        if (Loops >= 0) {
            Finish(std::max(Loops, 1));
            return;
        }
        // Endless loops of no length: one loop per step, so the step still ends.
        ApplyEnd(++m_ZeroLengthLoops);
        Call(Updated);
        return;
    }
    if (Loops >= 0) {
        const int64_t loops = std::max(Loops, 1);
        if (m_Elapsed + TIME_TOLERANCE_S >= static_cast<double>(loops) * Duration) {
            Finish(loops);
            return;
        }
    }
    const double position = m_Elapsed / Duration;
    const auto loop = static_cast<int64_t>(std::floor(position));
    const auto fraction = static_cast<float>(position - static_cast<double>(loop));
    const bool backwards = LoopType == Platform::e_LoopType::Yoyo && loop % 2 == 1;
    ApplyAt(loop, EvaluateEase(Ease, backwards ? 1.0f - fraction : fraction));
    Call(Updated);
}

void TweenState::Finish(int64_t loopsPlayed)
{
    m_Active = false;
    ApplyEnd(loopsPlayed);
    Call(Updated);
    Call(Completed);
}

void TweenState::Kill(bool complete)
{
    if (!m_Active)
        return;
    m_Active = false;
    if (!complete || !GuardsHold())
        return;
    if (!m_Started)
        Begin();
    int64_t loopsPlayed = std::max(Loops, 1);
    if (Loops < 0) // endless: the end of the loop under way
        loopsPlayed = Duration > 0.0f ? static_cast<int64_t>(std::floor(m_Elapsed / Duration)) + 1
                                      : m_ZeroLengthLoops + 1;
    Finish(loopsPlayed);
}

} // namespace Eng
