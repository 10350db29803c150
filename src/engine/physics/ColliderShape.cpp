#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Eng {

namespace {

// Keeps the separating-axis test stable when two box edges are parallel (their cross is ~zero).
constexpr float PARALLEL_EPSILON_F = 1e-6f;
constexpr float RAY_PARALLEL_EPSILON_F = 1e-12f;

float Component(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

bool SphereSphere(const ColliderShape& a, const ColliderShape& b)
{
    const float reach = a.Radius + b.Radius;
    return (a.Center - b.Center).SqrMagnitude() <= reach * reach;
}

bool SphereBox(const ColliderShape& sphere, const ColliderShape& box)
{
    const Vector3 offset = sphere.Center - box.Center;
    float outside = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float along = Vector3::Dot(offset, box.Axes[i]);
        const float half = Component(box.HalfExtents, i);
        const float beyond = std::fabs(along) - half;
        if (beyond > 0.0f)
            outside += beyond * beyond;
    }
    return outside <= sphere.Radius * sphere.Radius;
}

// Separating-axis test of two oriented boxes: the 3 + 3 face axes and the 9 edge crosses.
bool BoxBox(const ColliderShape& a, const ColliderShape& b)
{
    const float ea[3] = {a.HalfExtents.x, a.HalfExtents.y, a.HalfExtents.z};
    const float eb[3] = {b.HalfExtents.x, b.HalfExtents.y, b.HalfExtents.z};
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.Axes[i], b.Axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + PARALLEL_EPSILON_F;
        }
    const Vector3 offset = b.Center - a.Center;
    const float t[3] = {Vector3::Dot(offset, a.Axes[0]), Vector3::Dot(offset, a.Axes[1]),
                        Vector3::Dot(offset, a.Axes[2])};

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(along) > ra + eb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(along) > ra + rb)
                return false;
        }
    }
    return true;
}

bool RaySphere(const ColliderShape& sphere, Vector3 origin, Vector3 direction, float maxDistance, ShapeRayHit& hit)
{
    const Vector3 fromCenter = origin - sphere.Center;
    const float c = fromCenter.SqrMagnitude() - sphere.Radius * sphere.Radius;
    if (c <= 0.0f) {
        hit = {0.0f, -direction};
        return true;
    }
    const float b = Vector3::Dot(fromCenter, direction);
    if (b > 0.0f)
        return false; // outside and pointing away
    const float discriminant = b * b - c;
    if (discriminant < 0.0f)
        return false;
    const float distance = std::max(0.0f, -b - std::sqrt(discriminant));
    if (distance > maxDistance)
        return false;
    const Vector3 normal = (origin + direction * distance - sphere.Center).Normalized();
    hit = {distance, normal == Vector3::Zero() ? -direction : normal};
    return true;
}

bool RayBox(const ColliderShape& box, Vector3 origin, Vector3 direction, float maxDistance, ShapeRayHit& hit)
{
    const Vector3 fromCenter = origin - box.Center;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    Vector3 enterNormal = -direction;
    for (int i = 0; i < 3; ++i) {
        const float start = Vector3::Dot(fromCenter, box.Axes[i]);
        const float speed = Vector3::Dot(direction, box.Axes[i]);
        const float half = Component(box.HalfExtents, i);
        if (std::fabs(speed) < RAY_PARALLEL_EPSILON_F) {
            if (std::fabs(start) > half)
                return false;
            continue;
        }
        float entry = (-half - start) / speed;
        float exit = (half - start) / speed;
        if (entry > exit)
            std::swap(entry, exit);
        if (entry > enter) {
            enter = entry;
            // The face entered looks against the ray along this axis.
            enterNormal = speed > 0.0f ? -box.Axes[i] : box.Axes[i];
        }
        leave = std::min(leave, exit);
        if (enter > leave)
            return false;
    }
    if (leave < 0.0f)
        return false; // the box is behind the origin
    if (enter <= 0.0f) {
        hit = {0.0f, -direction};
        return true;
    }
    if (enter > maxDistance)
        return false;
    hit = {enter, enterNormal};
    return true;
}

} // namespace

ColliderShape ColliderShape::Sphere(Vector3 center, float radius)
{
    ColliderShape shape;
    shape.Kind = e_ShapeKind::Sphere;
    shape.Center = center;
    shape.Radius = radius;
    return shape;
}

ColliderShape ColliderShape::Box(Vector3 center, Vector3 halfExtents, Quaternion rotation)
{
    ColliderShape shape;
    shape.Kind = e_ShapeKind::Box;
    shape.Center = center;
    shape.HalfExtents = halfExtents;
    if (!(rotation == Quaternion::Identity())) {
        const Quaternion unit = rotation.Normalized();
        shape.Axes[0] = unit * Vector3::Right();
        shape.Axes[1] = unit * Vector3::Up();
        shape.Axes[2] = unit * Vector3::Forward();
    }
    return shape;
}

Bounds ColliderShape::WorldBounds() const
{
    if (Kind == e_ShapeKind::Sphere) {
        const Vector3 reach{Radius, Radius, Radius};
        return {Center - reach, Center + reach};
    }
    const float h[3] = {HalfExtents.x, HalfExtents.y, HalfExtents.z};
    Vector3 reach;
    for (int i = 0; i < 3; ++i) {
        reach.x += std::fabs(Axes[i].x) * h[i];
        reach.y += std::fabs(Axes[i].y) * h[i];
        reach.z += std::fabs(Axes[i].z) * h[i];
    }
    return {Center - reach, Center + reach};
}

bool Overlaps(const ColliderShape& a, const ColliderShape& b)
{
    if (a.Kind == e_ShapeKind::Sphere)
        return b.Kind == e_ShapeKind::Sphere ? SphereSphere(a, b) : SphereBox(a, b);
    return b.Kind == e_ShapeKind::Sphere ? SphereBox(b, a) : BoxBox(a, b);
}

bool IntersectRay(const ColliderShape& shape, Vector3 origin, Vector3 unitDirection, float maxDistance,
                  ShapeRayHit& hit)
{
    return shape.Kind == e_ShapeKind::Sphere ? RaySphere(shape, origin, unitDirection, maxDistance, hit)
                                             : RayBox(shape, origin, unitDirection, maxDistance, hit);
}

} // namespace Eng
