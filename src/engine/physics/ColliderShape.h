#pragma once
// A collider's shape in world space at one moment, and the exact tests between shapes and rays.
// Value types: the physics world takes one per collider per step, and one per collider a query
// looks at; nothing here refers to engine objects.

#include "engine/Math.h"

namespace Eng {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 Min;
    Vector3 Max;

    // Touching counts as intersecting.
    bool Intersects(const Bounds& other) const
    {
        return Min.x <= other.Max.x && other.Min.x <= Max.x && Min.y <= other.Max.y && other.Min.y <= Max.y &&
               Min.z <= other.Max.z && other.Min.z <= Max.z;
    }
};

enum class e_ShapeKind { Sphere, Box };

struct ColliderShape {
    e_ShapeKind Kind = e_ShapeKind::Sphere;
    Vector3 Center;
    float Radius = 0.0f;  // sphere
    Vector3 HalfExtents;  // box, along its own axes
    Vector3 Axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()}; // box, unit axes

    static ColliderShape Sphere(Vector3 center, float radius);
    // An oriented box: its axes are the rotation's right, up and forward.
    static ColliderShape Box(Vector3 center, Vector3 halfExtents, Quaternion rotation);

    Bounds WorldBounds() const;
};

// Whether two shapes overlap; touching counts.
bool Overlaps(const ColliderShape& a, const ColliderShape& b);

struct ShapeRayHit {
    float Distance = 0.0f;
    Vector3 Normal;
};

// Where a ray with a unit direction enters the shape within maxDistance. A ray whose origin is
// inside the shape (or on its surface) hits it at distance 0 with the normal facing the ray.
bool IntersectRay(const ColliderShape& shape, Vector3 origin, Vector3 unitDirection, float maxDistance,
                  ShapeRayHit& hit);

} // namespace Eng
