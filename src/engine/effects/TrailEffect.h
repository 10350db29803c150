#pragma once
// A trail behind a moving object (an arrow, a coin): while emitting, the object's world position is
// added in LateUpdate whenever it has moved MinVertexDistance from the last point, and points older
// than Time game seconds fall off. Clear removes the trail at once (a pooled projectile reused at a
// new place); deactivating the game object clears it too.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "platform/Effects.h"

#include <deque>

namespace Eng {

struct TrailPoint {
    Vector3 Position;
    double Time = 0.0; // game time at which the point was laid
};

class TrailEffect final : public Behaviour, public Platform::ITrailEffect {
public:
    // Platform::ITrailEffect
    bool Emitting() const override { return m_Emitting; }
    void SetEmitting(bool emitting) override { m_Emitting = emitting; }
    void Clear() override { m_Points.clear(); }

    // Seconds a point stays.
    float Time() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds > 0.0f ? seconds : 0.0f; }
    float Width() const { return m_Width; }
    void SetWidth(float width) { m_Width = width > 0.0f ? width : 0.0f; }
    float MinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance > 0.0f ? distance : 0.0f; }

    // Oldest first.
    const std::deque<TrailPoint>& Points() const { return m_Points; }

protected:
    void LateUpdate() override;
    void OnDisable() override { Clear(); }

private:
    std::deque<TrailPoint> m_Points;
    bool m_Emitting = true;
    float m_Time = 0.5f;
    float m_Width = 0.1f;
    float m_MinVertexDistance = 0.1f;
};

} // namespace Eng
