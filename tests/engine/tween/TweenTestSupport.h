#pragma once
// Shared pieces of the tween tests: a fixture with the engine's tween system and a float value
// that records how it is read and written.

#include "engine/tween/TweenSystem.h"
#include "support/HeadlessEngine.h"

namespace KavTest {

// A power of two, so that frame steps add up without rounding.
constexpr double TWEEN_STEP_S = 1.0 / 64.0;

struct TweenedValue {
    float Current = 0.0f;
    int Reads = 0;
    int Writes = 0;
    int Completions = 0;
};

class TweenFixture : public EngineFixture {
protected:
    Eng::TweenSystem& Tweens() { return Eng::TweenSystem::Of(Engine()); }

    // A linear tween of value to end, counting its completions.
    Eng::Tween TweenValue(TweenedValue& value, float end, float duration)
    {
        return Tweens()
            .To(
                [&value] {
                    ++value.Reads;
                    return value.Current;
                },
                [&value](float v) {
                    ++value.Writes;
                    value.Current = v;
                },
                end, duration)
            .SetEase(Eng::e_Ease::Linear)
            .OnComplete([&value] { ++value.Completions; });
    }

    void Run(double seconds) { Advance(seconds, TWEEN_STEP_S); }
    void Steps(int count) { Frames(count, TWEEN_STEP_S); }
};

} // namespace KavTest
