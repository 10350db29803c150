#pragma once
// The base of the colliders: a shape on a game object that the physics world sees while the
// collider is active and enabled. It joins the engine's PhysicsWorld in OnEnable and leaves it in
// OnDisable, which the engine also calls when the collider is destroyed or its object deactivated;
// leaving ends every overlap it was in, with the exit notices given at once. The shape follows the
// transform's world position, rotation and lossy scale at the moment the world looks at it (its
// step, or a query); its layer is the game object's.

#include "engine/Behaviour.h"
#include "engine/physics/ColliderShape.h"
#include "platform/Physics.h"

#include <cstddef>
#include <cstdint>

namespace Eng {

class PhysicsWorld;

class Collider : public Behaviour, public Platform::ICollider {
public:
    bool IsTrigger() const override { return m_IsTrigger; }
    // Takes effect at the next step.
    void SetIsTrigger(bool trigger) override { m_IsTrigger = trigger; }
    int Layer() const override;

    // Offset of the shape's centre from the transform, in its local space.
    Vector3 Center() const { return m_Center; }
    void SetCenter(Vector3 center);

    // The shape in world space at the transform's pose now.
    virtual ColliderShape WorldShape() const = 0;
    Bounds WorldBounds() const { return WorldShape().WorldBounds(); }

    // Whether the physics world sees this collider now.
    bool IsRegistered() const { return m_World != nullptr; }

protected:
    // A non-finite centre becomes zero (the object is not attached yet, so nothing is logged).
    explicit Collider(Vector3 center);

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    // To be called by every setter that changes the shape: the world's grid no longer holds it.
    void ShapeChanged();

    // Logs a warning naming the object and the setter when a value is not usable.
    bool CheckFinite(Vector3 value, const char* setter) const;

private:
    friend class PhysicsWorld;

    PhysicsWorld* m_World = nullptr; // set while registered
    std::size_t m_Slot = 0;          // index in the world's collider list
    uint64_t m_Id = 0;               // given at first registration; orders notices and results
    std::size_t m_PairCount = 0;     // trigger pairs this collider is in
    uint32_t m_SnapshotIndex = 0xFFFFFFFFu; // in the world's last step, or none
    // The shape as the world's step last worked it out, kept while the transform's move count
    // stays and no setter changes the shape: an enemy standing at the wall is not worked out again.
    ColliderShape m_HeldShape;
    Bounds m_HeldBox;
    uint64_t m_HeldMoves = 0;
    bool m_HeldUsable = false;
    bool m_ShapeHeld = false;
    Vector3 m_Center;
    bool m_IsTrigger = false;
};

} // namespace Eng
