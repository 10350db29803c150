#pragma once
// A tween of one value (float, double, Vector3 or Color) between a getter and a setter: the core
// under every tween but shakes and delayed calls. Internal to the tween kind.

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/tween/TweenState.h"

#include <functional>
#include <utility>

namespace Eng {

namespace TweenValues {

inline Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Minus(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color Times(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
template <class T>
T Plus(T a, T b)
{
    return a + b;
}
template <class T>
T Minus(T a, T b)
{
    return a - b;
}
template <class T>
T Times(T a, float s)
{
    return a * s;
}

} // namespace TweenValues

template <class T>
class ValueTween final : public TweenState {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // Turns the captured start and the end into the end to use (shortest turn of a rotation).
    using EndAdjuster = T (*)(T start, T end);

    ValueTween(Getter getter, Setter setter, T end, EndAdjuster adjustEnd = nullptr)
        : m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_EndGiven(end), m_AdjustEnd(adjustEnd)
    {
    }

protected:
    void Capture() override
    {
        using namespace TweenValues;
        m_Start = m_Getter();
        m_End = Relative ? Plus(m_Start, m_EndGiven) : m_EndGiven;
        if (m_AdjustEnd && !Relative)
            m_End = m_AdjustEnd(m_Start, m_End);
        m_Change = Minus(m_End, m_Start);
    }

    void ApplyAt(int64_t loop, float progress) override
    {
        using namespace TweenValues;
        T base = m_Start;
        if (LoopType == Platform::e_LoopType::Incremental && loop > 0)
            base = Plus(base, Times(m_Change, static_cast<float>(loop)));
        m_Setter(Plus(base, Times(m_Change, progress)));
    }

    void ApplyEnd(int64_t loopsPlayed) override
    {
        using namespace TweenValues;
        switch (LoopType) {
        case Platform::e_LoopType::Restart:
            m_Setter(m_End);
            return;
        case Platform::e_LoopType::Yoyo:
            m_Setter(loopsPlayed % 2 == 1 ? m_End : m_Start);
            return;
        case Platform::e_LoopType::Incremental:
            m_Setter(loopsPlayed == 1 ? m_End : Plus(m_Start, Times(m_Change, static_cast<float>(loopsPlayed))));
            return;
        }
    }

private:
    Getter m_Getter;
    Setter m_Setter;
    T m_EndGiven;
    EndAdjuster m_AdjustEnd;
    T m_Start{};
    T m_End{};
    T m_Change{};
};

} // namespace Eng
