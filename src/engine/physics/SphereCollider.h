#pragma once
// A sphere collider: a centre offset and a radius in the transform's local space. Its world
// radius is the local radius times the largest axis of the transform's lossy scale, so a sphere
// stays a sphere under uneven scale.

#include "engine/physics/Collider.h"

namespace Eng {

class SphereCollider final : public Collider {
public:
    // A negative or non-finite radius becomes the default 0.5.
    explicit SphereCollider(float radius = 0.5f, Vector3 center = Vector3::Zero());

    float Radius() const { return m_Radius; }
    // A negative or non-finite radius is refused with a warning. Takes effect at the next step.
    void SetRadius(float radius);

    ColliderShape WorldShape() const override;

private:
    float m_Radius;
};

} // namespace Eng
