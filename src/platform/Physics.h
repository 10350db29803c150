#pragma once
// 3D physics queries, without dynamics: colliders on layers, trigger enter and exit notices, sphere
// overlaps and rays filtered by layer masks. A layer is an int 0..31 (the game object's layer); a
// mask is a bit set of layers. Shapes, positions, the queries and the notices carry vectors and
// live on the engine classes, since this layer has no maths types. Implemented by Eng::Collider,
// Eng::SphereCollider, Eng::BoxCollider and Eng::PhysicsWorld (src/engine/physics).

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace Platform {

constexpr int LAYER_COUNT = 32;

// A set of layers as a bit mask, bit n for layer n. Layers outside 0..31 belong to no mask.
struct LayerMask {
    uint32_t Bits = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : Bits(bits) {}

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask Of(int layer)
    {
        return layer >= 0 && layer < LAYER_COUNT ? LayerMask(1u << layer) : Nothing();
    }
    static constexpr LayerMask Of(std::initializer_list<int> layers)
    {
        LayerMask mask;
        for (int layer : layers)
            mask = mask | Of(layer);
        return mask;
    }

    constexpr bool Contains(int layer) const { return (Bits & Of(layer).Bits) != 0u; }
    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(Bits | other.Bits); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(Bits & other.Bits); }
    constexpr LayerMask operator~() const { return LayerMask(~Bits); }
    constexpr bool operator==(const LayerMask&) const = default;
};

constexpr LayerMask EVERYTHING_MASK = LayerMask::Everything();

// Whether a query reports trigger colliders. Solid colliders are always reported.
enum class e_QueryTriggers { Include, Ignore };

// A collider as the physics kind sees it; its shape (sphere or box, centre offset, radius or size)
// is set on the engine classes.
class ICollider {
public:
    virtual ~ICollider() = default;
    // A trigger only reports overlaps; pairs in which neither collider is a trigger give no notice.
    virtual bool IsTrigger() const = 0;
    virtual void SetIsTrigger(bool trigger) = 0;
    // The layer of the collider's game object.
    virtual int Layer() const = 0;
};

// The world of colliders: stepped once per frame before Update for the trigger notices.
class IPhysicsWorld {
public:
    virtual ~IPhysicsWorld() = default;
    // Side of a square cell of the broad-phase grid over the x-z plane, in world units.
    virtual float CellSize() const = 0;
    virtual void SetCellSize(float size) = 0;
    // Colliders taking part now (active and enabled).
    virtual std::size_t ColliderCount() const = 0;
    // Pairs with at least one trigger that have had their enter notice and not yet their exit.
    virtual std::size_t TriggerPairCount() const = 0;
};

} // namespace Platform
