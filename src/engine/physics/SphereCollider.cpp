/*
 * Turns a local radius and centre into the world sphere for physics, computed afresh on each call
 * so that it follows the transform. The constructor and the setter share one radius check, so a
 * negative or non-finite value is never stored.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Eng {

namespace {

constexpr float DEFAULT_RADIUS_F = 0.5f;

bool IsUsableRadius(float radius) { return std::isfinite(radius) && radius >= 0.0f; }

} // namespace

SphereCollider::SphereCollider(float radius, Vector3 center)
    : Collider(center), m_Radius(IsUsableRadius(radius) ? radius : DEFAULT_RADIUS_F)
{
}

void SphereCollider::SetRadius(float radius)
{
    if (!IsUsableRadius(radius)) {
        Log::Warning("SetRadius: " + std::to_string(radius) + " is not a usable radius for '" +
                     GetGameObject().Name() + "'; ignored");
        return;
    }
    m_Radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::WorldShape() const
{
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.LossyScale();
    // Absolute values keep a mirrored scale from giving a negative radius: 0.5 under (1, -3, 2)
    // becomes 1.5.
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return ColliderShape::Sphere(transform.TransformPoint(Center()), m_Radius * largest);
}

} // namespace Eng
