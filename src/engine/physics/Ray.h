#pragma once
// A ray for PhysicsWorld::Raycast and the hit it reports.

#include "engine/Math.h"

namespace Eng {

class Collider;

struct Ray {
    Vector3 Origin;
    // Any length but zero; the world normalises it, and distances are in world units.
    Vector3 Direction = Vector3::Forward();
};

struct RaycastHit {
    Vector3 Point;
    float Distance = 0.0f;
    // The surface's outward normal where the ray entered; the ray's reverse when it started inside.
    Vector3 Normal;
    // Valid for the frame; hold a Ref<Collider> to keep it longer.
    Eng::Collider* Collider = nullptr;
};

} // namespace Eng
