#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
// A transform lives and dies with its game object; children are not owned here (the engine owns
// every game object), only linked.

#include "engine/Math.h"
#include "engine/Object.h"

#include <string_view>
#include <vector>

namespace Eng {

class GameObject;

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : m_GameObject(&owner) {}

    GameObject& GetGameObject() const { return *m_GameObject; }

    Vector3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vector3 position) { m_LocalPosition = position; }
    Quaternion LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quaternion rotation) { m_LocalRotation = rotation; }
    Vector3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vector3 scale) { m_LocalScale = scale; }
    Vector3 LocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { m_LocalRotation = Quaternion::Euler(degrees); }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());
    void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }
    void Rotate(Vector3 eulerDegrees) { m_LocalRotation = m_LocalRotation * Quaternion::Euler(eulerDegrees); }

    Transform* Parent() const { return m_Parent; }
    // Keeps the world position, rotation and scale when worldPositionStays; a parent inside
    // this transform's own subtree is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // Order among the parent's children; in the UI it is drawing and hit order (later on top).
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    std::size_t ChildCount() const { return m_Children.size(); }
    Transform* GetChild(std::size_t index) const { return m_Children.at(index); }
    const std::vector<Transform*>& Children() const { return m_Children; }
    // A descendant by "name/name/..." path, or nullptr.
    Transform* Find(std::string_view path) const;
    Transform* Root();
    bool IsChildOf(const Transform& ancestor) const;

private:
    GameObject* m_GameObject;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale = Vector3::One();
};

} // namespace Eng
