#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
// A transform lives and dies with its game object; children are not owned here (the engine owns
// every game object), only linked.
//
// The world placement (matrix, rotation, scale) is cached: it is worked out at the first read
// after a change and then served from the cache, so that physics, the tower's targeting and the
// renderers read a position many times a frame for the price of one. Any change of the local
// placement or of the parent invalidates the cache of the transform and of its whole subtree and
// advances MoveCount, which lets a reader that kept a copy (the physics step) tell what moved.

#include "engine/Math.h"
#include "engine/Object.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Eng {

class GameObject;

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : m_GameObject(&owner) {}

    GameObject& GetGameObject() const { return *m_GameObject; }

    Vector3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vector3 position)
    {
        m_LocalPosition = position;
        MarkMoved();
    }
    Quaternion LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quaternion rotation)
    {
        m_LocalRotation = rotation;
        MarkMoved();
    }
    Vector3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vector3 scale)
    {
        m_LocalScale = scale;
        MarkMoved();
    }
    Vector3 LocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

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
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(m_LocalRotation * Quaternion::Euler(eulerDegrees)); }

    // Advances whenever the world placement may have changed (a local change here or in an
    // ancestor, a new parent) since it was last read; unchanged means the world placement is the
    // one last read.
    uint64_t MoveCount() const { return m_MoveCount; }
    // Advances whenever any transform of the process moves: unchanged since a moment, nothing
    // has moved since then.
    static uint64_t MoveEpoch() { return s_MoveEpoch; }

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
    Transform* GetChild(std::size_t index) const
    {
        ApplyMovesToEnd();
        return m_Children.at(index);
    }
    const std::vector<Transform*>& Children() const
    {
        ApplyMovesToEnd();
        return m_Children;
    }
    // A descendant by "name/name/..." path, or nullptr.
    Transform* Find(std::string_view path) const;
    Transform* Root();
    bool IsChildOf(const Transform& ancestor) const;

private:
    // Invalidates the cached world placement of this transform and of its subtree. A transform
    // whose cache is stale has a stale subtree, so the walk stops at one already stale.
    void MarkMoved();
    // The same for a descendant of the moved transform (the epoch has advanced already).
    void MarkSubtreeStale();
    void MarkChildrenStale();
    void RefreshWorld() const;
    // Puts the children moved to the end since the last read there, in the order of their last
    // moves: one pass over the list however many moved (a pooled text is brought to the front on
    // every show, among thousands of siblings when ten thousand enemies hit the tower).
    void ApplyMovesToEnd() const
    {
        if (!m_MovedToEnd.empty())
            ApplyMovesToEndNow();
    }
    void ApplyMovesToEndNow() const;

    GameObject* m_GameObject;
    Transform* m_Parent = nullptr;
    mutable std::vector<Transform*> m_Children;
    mutable std::vector<Transform*> m_MovedToEnd; // children moved to the end, not yet applied
    mutable bool m_MovingToEnd = false;           // while the parent applies the moves
    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale = Vector3::One();

    // The cache: rows of the local-to-world matrix (linear part and translation), the world
    // rotation and the lossy scale.
    mutable float m_World[3][4] = {};
    mutable Quaternion m_WorldRotation;
    mutable Vector3 m_WorldScale = Vector3::One();
    mutable bool m_WorldStale = true;
    // Every descendant is stale: a move need not walk the subtree. Cleared when a child is read
    // (refreshed) or joins.
    bool m_ChildrenStale = false;
    uint64_t m_MoveCount = 0;
    static inline uint64_t s_MoveEpoch = 0;
};

} // namespace Eng
