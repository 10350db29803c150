#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>

namespace Eng {

namespace {

Vector3 SafeDivide(Vector3 v, Vector3 by)
{
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {divide(v.x, by.x), divide(v.y, by.y), divide(v.z, by.z)};
}

} // namespace

Vector3 Transform::Position() const { return m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition; }

void Transform::SetPosition(Vector3 position)
{
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const { return m_Parent ? m_Parent->Rotation() * m_LocalRotation : m_LocalRotation; }

void Transform::SetRotation(Quaternion rotation)
{
    m_LocalRotation = m_Parent ? m_Parent->Rotation().Inverse() * rotation : rotation;
}

Vector3 Transform::LossyScale() const
{
    return m_Parent ? Vector3::Scale(m_Parent->LossyScale(), m_LocalScale) : m_LocalScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const
{
    const Vector3 own = m_LocalRotation * Vector3::Scale(m_LocalScale, local) + m_LocalPosition;
    return m_Parent ? m_Parent->TransformPoint(own) : own;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const
{
    const Vector3 inParent = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    return SafeDivide(m_LocalRotation.Inverse() * (inParent - m_LocalPosition), m_LocalScale);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up)
{
    const Vector3 direction = worldTarget - Position();
    if (direction.SqrMagnitude() > 0.0f)
        SetRotation(Quaternion::LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_Parent)
        return;
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("SetParent: '" + m_GameObject->Name() + "' cannot become a child of its own descendant");
        return;
    }
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    if (m_Parent) {
        auto& siblings = m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_Parent = parent;
    if (m_Parent)
        m_Parent->m_Children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        m_LocalScale = m_Parent ? SafeDivide(worldScale, m_Parent->LossyScale()) : worldScale;
    }
    m_GameObject->OnParentChanged();
}

std::size_t Transform::GetSiblingIndex() const
{
    if (!m_Parent)
        return 0;
    const auto& siblings = m_Parent->m_Children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index)
{
    if (!m_Parent)
        return;
    auto& siblings = m_Parent->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(m_Parent ? m_Parent->m_Children.size() : 0); }

Transform* Transform::Find(std::string_view path) const
{
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : m_Children) {
        if (child->m_GameObject->Name() != head)
            continue;
        if (slash == std::string_view::npos)
            return child;
        if (Transform* found = child->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

Transform* Transform::Root()
{
    Transform* root = this;
    while (root->m_Parent)
        root = root->m_Parent;
    return root;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* at = m_Parent; at; at = at->m_Parent)
        if (at == &ancestor)
            return true;
    return false;
}

} // namespace Eng
