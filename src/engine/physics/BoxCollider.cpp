/*
 * Holds a box's local edge lengths and builds its world shape on request; the constructor and
 * SetSize apply the same edge test, which keeps the stored size finite and not negative.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <cmath>

namespace Eng {

namespace {

bool IsUsableEdge(float edge) { return std::isfinite(edge) && edge >= 0.0f; }

// Works per edge: a constructor size of (2, -1, 3) becomes (2, 1, 3), while SetSize rejects such a
// size whole.
float UsableEdgeOrDefault(float edge) { return IsUsableEdge(edge) ? edge : 1.0f; }

} // namespace

BoxCollider::BoxCollider(Vector3 size, Vector3 center)
    : Collider(center), m_Size(UsableEdgeOrDefault(size.x), UsableEdgeOrDefault(size.y), UsableEdgeOrDefault(size.z))
{
}

void BoxCollider::SetSize(Vector3 size)
{
    if (!IsUsableEdge(size.x) || !IsUsableEdge(size.y) || !IsUsableEdge(size.z)) {
        Log::Warning("SetSize: the size for '" + GetGameObject().Name() + "' has a negative or non-finite edge; ignored");
        return;
    }
    m_Size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::WorldShape() const
{
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.LossyScale();
    // A mirrored object has a negative scale, so the sign is dropped: edge 2 at scale -3 gives
    // half extent 3.
    const Vector3 half{std::fabs(m_Size.x * scale.x) * 0.5f, std::fabs(m_Size.y * scale.y) * 0.5f,
                       std::fabs(m_Size.z * scale.z) * 0.5f};
    return ColliderShape::Box(transform.TransformPoint(Center()), half, transform.Rotation());
}

} // namespace Eng
