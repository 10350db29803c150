#pragma once
// A shake of a transform's local position, rotation or scale: a path of random offsets around the
// start value, drawn when the shake is made, that ends back at the start value exactly. Internal
// to the tween kind.

#include "engine/Math.h"
#include "engine/tween/TweenState.h"

#include <vector>

namespace Platform {
class IRandom;
}

namespace Eng {

class Transform;

enum class e_ShakeChannel { Position, Rotation, Scale };

struct ShakeSettings {
    float Duration = 0.0f;
    Vector3 Strength;
    int Vibrato = 10;
    float Randomness = 90.0f;
    bool Snapping = false;
    bool FadeOut = true;
};

class ShakeTween final : public TweenState {
public:
    // The transform must stay alive while the tween may step: it is the tween's subject.
    ShakeTween(Transform& transform, e_ShakeChannel channel, const ShakeSettings& settings,
               Platform::IRandom& random);

protected:
    void Capture() override;
    void ApplyAt(int64_t loop, float progress) override;
    void ApplyEnd(int64_t loopsPlayed) override;

private:
    void Set(Vector3 offset);

    Transform& m_Transform;
    e_ShakeChannel m_Channel;
    bool m_Snapping;
    std::vector<Vector3> m_Offsets; // evenly spaced in time, first and last zero
    Vector3 m_StartVector;
    Quaternion m_StartRotation;
};

} // namespace Eng
