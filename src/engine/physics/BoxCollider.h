#pragma once
// A box collider: a centre offset and a size (full edge lengths) in the transform's local space.
// The box is oriented by the transform's world rotation and scaled by its lossy scale (under a
// rotated parent with uneven scale this keeps the box's own axes, the usual approximation).

#include "engine/physics/Collider.h"

namespace Eng {

class BoxCollider final : public Collider {
public:
    // Negative or non-finite edges become the default 1.
    explicit BoxCollider(Vector3 size = Vector3::One(), Vector3 center = Vector3::Zero());

    Vector3 Size() const { return m_Size; }
    // A size with a negative or non-finite edge is refused with a warning. Takes effect at the
    // next step.
    void SetSize(Vector3 size);

    ColliderShape WorldShape() const override;

private:
    Vector3 m_Size;
};

} // namespace Eng
