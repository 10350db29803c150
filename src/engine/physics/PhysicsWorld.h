#pragma once
// The engine's physics module: the colliders taking part (active and enabled), the trigger pairs
// that have entered and not yet exited, and the overlap and ray queries. The engine makes it on
// first use (Engine::GetModule, PhysicsWorld::Of) and owns it; colliders join and leave it
// themselves.
//
// Step (e_FramePhase::Physics, before Update): it takes every collider's shape at that moment,
// finds the overlapping pairs in which at least one collider is a trigger (through a uniform grid
// over the x-z plane), then gives the exit notices of pairs that stopped overlapping, then the
// enter notices of new pairs, each list in the order of the pairs' collider ids (first
// registration order). An enter notice goes to every ITriggerListener behaviour of each of the two
// game objects; the exit goes to the listeners that heard the enter. Two colliders of one game object never form a pair. During the notices listeners may
// move, destroy, enable or disable anything: a collider that stops taking part leaves its pairs at
// once (with their exits) and gets no further notice of this step; moves and newly enabled
// colliders count from the next step. A collider whose object is being destroyed takes part in no
// new pair; its pairs end at the next step or when its destruction takes effect, whichever comes
// first.
//
// Queries answer for each collider's shape at the time of the call, not at the step: objects move
// during Update, and a query made after a move must see it. While nothing has moved, no collider
// has joined and no shape has changed since the step (Transform::MoveEpoch tells), the step's grid
// still holds every shape and a query visits only the cells it covers; otherwise it is one pass
// over the colliders with a layer check first, reading the transforms' cached world placement.
// Colliders being destroyed are not reported.

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/Ray.h"
#include "engine/physics/SpatialGrid.h"
#include "platform/Physics.h"

#include <compare>
#include <cstdint>
#include <vector>

namespace Eng {

using LayerMask = Platform::LayerMask;
using Platform::e_QueryTriggers;
using Platform::EVERYTHING_MASK;

class PhysicsWorld final : public IEngineModule, public Platform::IPhysicsWorld {
public:
    // Enemies are about a unit wide and projectiles smaller: a few of them share a cell.
    static constexpr float DEFAULT_CELL_SIZE_F = 4.0f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's physics world, made on first use.
    static PhysicsWorld& Of(Engine& engine);

    void Step(e_FramePhase phase) override;

    // Platform::IPhysicsWorld. A cell size that is not a positive finite number is refused with
    // a warning; a new size applies from the next step.
    float CellSize() const override { return m_CellSize; }
    void SetCellSize(float size) override;
    std::size_t ColliderCount() const override { return m_Colliders.size(); }
    std::size_t TriggerPairCount() const override { return m_LivePairs; }

    // The colliders of the masked layers that overlap the sphere (touching counts), in the order
    // of their ids. Triggers are reported unless `triggers` is Ignore: the tower's range query and
    // a blast query read enemy colliders whatever their trigger flag. A negative or non-finite
    // radius reports nothing, with a warning. The pointers are valid for the frame.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask layerMask = EVERYTHING_MASK,
                                         e_QueryTriggers triggers = e_QueryTriggers::Include) const;
    // The same into a buffer the caller keeps (cleared first); returns the count.
    std::size_t OverlapSphere(Vector3 center, float radius, LayerMask layerMask, e_QueryTriggers triggers,
                              std::vector<Collider*>& results) const;

    // The nearest collider of the masked layers that the ray enters within maxDistance; ties go
    // to the lower id. A ray that starts inside a collider (or on its surface) hits it at distance
    // 0, with the normal facing back along the ray: a point below the ground still finds the
    // ground. A zero or non-finite direction reports no hit, with a warning. `hit` is written only
    // on a hit.
    bool Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                 e_QueryTriggers triggers = e_QueryTriggers::Include) const;

    // Whether queries are answered from the step's grid now: it still holds every taking-part
    // collider's shape (nothing moved, joined or changed shape since the step).
    bool GridHolds() const;

private:
    friend class Collider;

    struct PairKey {
        uint64_t Low = 0;
        uint64_t High = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    // A listener that got a pair's enter notice; it alone gets the exit.
    struct Heard {
        Ref<Behaviour> Owner;
        ITriggerListener* Listener = nullptr; // valid while Owner is
    };
    // First holds the lower id. An ended pair keeps its key and loses its colliders (First is
    // nullptr) until the step closes the gap.
    struct Pair {
        PairKey Key;
        Collider* First = nullptr;
        Collider* Second = nullptr;
        std::vector<Heard> FirstHeard;  // listeners on First's object
        std::vector<Heard> SecondHeard; // listeners on Second's object
    };
    struct Snapshot {
        Collider* Body = nullptr;
        const GameObject* Object = nullptr;
        ColliderShape Shape;
        Bounds Box;
        bool Trigger = false;
    };
    struct FoundPair {
        PairKey Key;
        uint32_t First = 0; // snapshot indices, First with the lower id
        uint32_t Second = 0;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);

    // Fills m_Found with this step's overlapping trigger pairs, sorted by key.
    void CollectOverlaps();
    void Admit(const PairKey& key, Collider& first, Collider& second);
    void NotifyExit(const Pair& pair);
    // The live pair of the key, in the committed list or among this step's enters; nullptr if none.
    Pair* FindPair(const PairKey& key);
    // Takes the pair out (leaving its gap) and returns it, for its exit notice.
    Pair EndPair(Pair& pair);
    // Merges this step's enters into the committed list and closes the gaps of ended pairs.
    void CompactPairs();
    bool IsCandidate(const Collider& collider, LayerMask layerMask, e_QueryTriggers triggers) const;
    // Calls visit(collider, shape) for each candidate of the masked layers whose bounds may meet
    // `box`, each once: from the grid where it holds, else from every collider.
    template <class Visit>
    void ForEachQueried(const Bounds& box, LayerMask layerMask, e_QueryTriggers triggers, Visit&& visit) const;

    static PairKey KeyOf(const Collider& a, const Collider& b);

    Engine& m_Engine;
    float m_CellSize = DEFAULT_CELL_SIZE_F;
    uint64_t m_NextId = 1;
    std::vector<Collider*> m_Colliders; // registered; order changes on removal
    // Entered and not exited, sorted by key: the step merges its sorted finds with it in one pass
    // over contiguous memory. The enters of a step wait in m_Entering (also sorted, as they are
    // admitted in key order) until the step's notices are over, so that no insertion shifts the
    // list; ended pairs leave gaps that the step closes.
    std::vector<Pair> m_Pairs;
    std::vector<Pair> m_Entering;
    std::size_t m_LivePairs = 0;
    std::size_t m_EndedPairs = 0; // gaps in m_Pairs and m_Entering

    // Scratch of the step, kept to spare allocations.
    std::vector<Snapshot> m_Snapshot;
    std::vector<uint32_t> m_Stamp;
    std::vector<FoundPair> m_Found;
    std::vector<FoundPair> m_FoundScratch; // the sort's second buffer, kept to spare an allocation
    SpatialGrid m_Grid;
    // What makes the grid hold for queries: built, with the move epoch of its snapshot, and no
    // collider joined or reshaped since (Collider clears m_GridCurrent).
    bool m_GridCurrent = false;
    uint64_t m_GridEpoch = 0;
    mutable std::vector<uint32_t> m_QueryStamp;
    mutable uint32_t m_QueryCount = 0;
};

} // namespace Eng
