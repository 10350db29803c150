#pragma once
// A shake of a transform's local position, rotation or scale: a path of random offsets around the
// start value that ends back at the start value exactly. Internal to the tween kind.
//
// The path's draws are taken from the generator when the shake is made. From the engine's own
// generator the shake takes a copy of its state and moves it past the path's draws, and works the
// path out from the copy on its first step: the same path and the same later draws as if it had
// been drawn at once, but a shake replaced before it steps (the tower shakes on every hit it takes,
// often several times a frame) costs its draws only.

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/tween/TweenState.h"

#include <optional>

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
    void DrawPath(Platform::IRandom& random);

    Transform& m_Transform;
    e_ShakeChannel m_Channel;
    bool m_Snapping;
    bool m_FadeOut;
    int m_Shakes;
    float m_Randomness;
    Vector3 m_Strength;
    std::optional<Random> m_Draws; // the generator as the shake found it, until the path is drawn
    std::vector<Vector3> m_Offsets; // evenly spaced in time, first and last zero
    Vector3 m_StartVector;
    Quaternion m_StartRotation;
};

} // namespace Eng
