#pragma once
// The range ring on the ground around the tower: a closed line in the ring object's local plane
// (the object lies flat, so the plane is the ground). The tower redraws it when its range changes;
// a front end draws the line with its colour and width.

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <cstdint>

namespace Eng {
class LineEffect;
}

namespace Kav::Gameplay::Towers {

class RangeCircle2D final : public Eng::Behaviour {
public:
    explicit RangeCircle2D(Eng::Ref<Eng::LineEffect> line) : m_Line(line) {}

    // segments + 1 points, point k at (k + 1) × 360° ÷ segments, so the line closes on itself.
    // Fewer than 3 segments draw nothing (with a warning).
    void DrawCircle2D(float radius, int32_t segments);
    float Radius() const { return m_Radius; }

private:
    Eng::Ref<Eng::LineEffect> m_Line;
    float m_Radius = 0.0f;
};

} // namespace Kav::Gameplay::Towers
