#include "engine/physics/Collider.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <string>

namespace Eng {

namespace {

bool IsFinite(Vector3 value) { return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z); }

} // namespace

Collider::Collider(Vector3 center) : m_Center(IsFinite(center) ? center : Vector3::Zero()) {}

int Collider::Layer() const { return GetGameObject().Layer(); }

bool Collider::CheckFinite(Vector3 value, const char* setter) const
{
    if (IsFinite(value))
        return true;
    Log::Warning(std::string(setter) + ": the value for '" + GetGameObject().Name() + "' is not finite; ignored");
    return false;
}

void Collider::SetCenter(Vector3 center)
{
    if (!CheckFinite(center, "SetCenter"))
        return;
    m_Center = center;
    ShapeChanged();
}

void Collider::ShapeChanged()
{
    m_ShapeHeld = false;
    if (m_World)
        m_World->m_GridCurrent = false;
}

void Collider::OnEnable() { PhysicsWorld::Of(GetEngine()).Register(*this); }

void Collider::OnDisable()
{
    if (m_World)
        m_World->Unregister(*this);
}

void Collider::OnDestroy()
{
    // OnDisable has normally run already; this covers a collider destroyed while registered.
    if (m_World)
        m_World->Unregister(*this);
}

} // namespace Eng
