#pragma once
// A line through points, drawn with a width and colour while the behaviour is enabled (a range
// ring, an aiming line). Game code sets the points at any time; they are in world space, or in
// the game object's local space when UseWorldSpace is off, in which case the line moves with it.

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "platform/Effects.h"

#include <vector>

namespace Eng {

class LineEffect final : public Behaviour, public Platform::ILineEffect {
public:
    void SetPositions(std::vector<Vector3> positions) { m_Positions = std::move(positions); }
    const std::vector<Vector3>& Positions() const { return m_Positions; }
    // Points added by a larger count start at the origin.
    void SetPositionCount(std::size_t count) { m_Positions.resize(count); }
    // An index beyond the count is ignored with a warning.
    void SetPosition(std::size_t index, Vector3 position);
    Vector3 GetPosition(std::size_t index) const;
    // The point in world space, whatever space it was set in.
    Vector3 WorldPosition(std::size_t index) const;

    bool UseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool worldSpace) { m_UseWorldSpace = worldSpace; }
    Color GetColor() const { return m_Color; }
    void SetColor(Color color) { m_Color = color; }

    // Platform::ILineEffect
    std::size_t PositionCount() const override { return m_Positions.size(); }
    float Width() const override { return m_Width; }
    // Negative widths count as 0.
    void SetWidth(float width) override { m_Width = width > 0.0f ? width : 0.0f; }

private:
    std::vector<Vector3> m_Positions;
    float m_Width = 0.1f;
    Color m_Color = Color::White();
    bool m_UseWorldSpace = true;
};

} // namespace Eng
