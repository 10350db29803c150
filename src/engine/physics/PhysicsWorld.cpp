#include "engine/physics/PhysicsWorld.h"

#include "engine/Log.h"
#include "engine/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace Eng {

namespace {

constexpr uint32_t NO_STAMP = std::numeric_limits<uint32_t>::max();

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3 Lowest(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Highest(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// A shape moved to infinity or NaN (a broken transform) would otherwise touch everything.
// x * 0 is zero for every finite x and NaN for an infinity or a NaN, so one sum without branches
// tells whether all sixteen values are finite.
bool IsUsable(const ColliderShape& shape)
{
    float sum = shape.Radius * 0.0f;
    for (const Vector3& v : {shape.Center, shape.HalfExtents, shape.Axes[0], shape.Axes[1], shape.Axes[2]})
        sum += v.x * 0.0f + v.y * 0.0f + v.z * 0.0f;
    return sum == 0.0f;
}

// Below this many pairs a comparison sort is as quick.
constexpr std::size_t RADIX_SORT_FROM = 64;

// Sorts by key with a byte-wise radix sort (least significant byte first), passing only over the
// bytes in which the keys differ: ids are small, and the pairs of a wide trigger share one side.
// A step finds about one pair per live enemy, and comparison sorting them was a few percent of the
// frame. The result may end in either buffer; `pairs` holds it on return.
template <class Found>
void SortByKey(std::vector<Found>& pairs, std::vector<Found>& scratch)
{
    const auto byKey = [](const Found& a, const Found& b) { return a.Key < b.Key; };
    if (pairs.size() < RADIX_SORT_FROM) {
        std::sort(pairs.begin(), pairs.end(), byKey);
        return;
    }
    uint64_t lowDiffers = 0;
    uint64_t highDiffers = 0;
    for (const Found& pair : pairs) {
        lowDiffers |= pair.Key.Low ^ pairs.front().Key.Low;
        highDiffers |= pair.Key.High ^ pairs.front().Key.High;
    }
    scratch.resize(pairs.size());
    std::vector<Found>* from = &pairs;
    std::vector<Found>* to = &scratch;
    for (int pass = 0; pass < 16; ++pass) {
        const bool high = pass < 8; // the low half of the key (High) first
        const int shift = 8 * (pass % 8);
        if ((((high ? highDiffers : lowDiffers) >> shift) & 0xFFu) == 0)
            continue;
        const auto digit = [high, shift](const Found& pair) {
            return static_cast<std::size_t>(((high ? pair.Key.High : pair.Key.Low) >> shift) & 0xFFu);
        };
        std::array<uint32_t, 256> starts{};
        for (const Found& pair : *from)
            ++starts[digit(pair)];
        uint32_t offset = 0;
        for (uint32_t& start : starts)
            offset += std::exchange(start, offset);
        for (const Found& pair : *from)
            (*to)[starts[digit(pair)]++] = pair;
        std::swap(from, to);
    }
    if (from != &pairs)
        pairs.swap(scratch);
}

bool ReceivesNotices(const Behaviour& behaviour)
{
    return behaviour.IsActiveAndEnabled() && !behaviour.IsDestroying() &&
           behaviour.GetGameObject().ActiveInHierarchy() && !behaviour.GetGameObject().IsDestroying();
}

} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : m_Engine(engine)
{
    m_Engine.AddFrameSystem(e_FramePhase::Physics, this);
}

PhysicsWorld::~PhysicsWorld()
{
    // The engine destroys every object before its modules; this only guards a collider that
    // somehow outlives the world from calling into it.
    for (Collider* collider : m_Colliders)
        collider->m_World = nullptr;
    m_Engine.RemoveFrameSystem(this);
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) { return engine.GetModule<PhysicsWorld>(); }

void PhysicsWorld::SetCellSize(float size)
{
    if (!std::isfinite(size) || size <= 0.0f) {
        Log::Warning("SetCellSize: " + std::to_string(size) + " is not a positive cell size; the cell size stays " +
                     std::to_string(m_CellSize));
        return;
    }
    m_CellSize = size;
}

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider& a, const Collider& b)
{
    return a.m_Id < b.m_Id ? PairKey{a.m_Id, b.m_Id} : PairKey{b.m_Id, a.m_Id};
}

void PhysicsWorld::Register(Collider& collider)
{
    if (collider.m_World == this)
        return;
    if (collider.m_Id == 0)
        collider.m_Id = m_NextId++;
    collider.m_World = this;
    collider.m_Slot = m_Colliders.size();
    collider.m_SnapshotIndex = NO_STAMP;
    m_Colliders.push_back(&collider);
    m_GridCurrent = false;
}

void PhysicsWorld::Unregister(Collider& collider)
{
    if (collider.m_World != this)
        return;
    Collider* last = m_Colliders.back();
    m_Colliders[collider.m_Slot] = last;
    last->m_Slot = collider.m_Slot;
    m_Colliders.pop_back();
    collider.m_World = nullptr;
    // The snapshot must not hand the collider out again: it may be gone by the next query.
    if (collider.m_SnapshotIndex < m_Snapshot.size() && m_Snapshot[collider.m_SnapshotIndex].Body == &collider)
        m_Snapshot[collider.m_SnapshotIndex].Body = nullptr;
    collider.m_SnapshotIndex = NO_STAMP;
    if (collider.m_PairCount == 0)
        return;

    // Take every pair out before the first notice, so that a listener that disables another
    // collider meanwhile finds a consistent set. The notices go in the order of the keys.
    std::vector<Pair> ended;
    for (std::vector<Pair>* list : {&m_Pairs, &m_Entering})
        for (Pair& pair : *list)
            if (pair.First && (pair.First == &collider || pair.Second == &collider)) {
                ended.push_back(EndPair(pair));
                if (collider.m_PairCount == 0)
                    break;
            }
    if (ended.size() > 1)
        std::sort(ended.begin(), ended.end(), [](const Pair& a, const Pair& b) { return a.Key < b.Key; });
    for (const Pair& pair : ended)
        NotifyExit(pair);
}

PhysicsWorld::Pair* PhysicsWorld::FindPair(const PairKey& key)
{
    for (std::vector<Pair>* list : {&m_Pairs, &m_Entering}) {
        const auto at = std::lower_bound(list->begin(), list->end(), key,
                                         [](const Pair& pair, const PairKey& wanted) { return pair.Key < wanted; });
        if (at != list->end() && at->Key == key && at->First)
            return &*at;
    }
    return nullptr;
}

PhysicsWorld::Pair PhysicsWorld::EndPair(Pair& pair)
{
    --pair.First->m_PairCount;
    --pair.Second->m_PairCount;
    Pair ended = std::move(pair);
    pair.First = nullptr;
    pair.Second = nullptr;
    pair.FirstHeard.clear();
    pair.SecondHeard.clear();
    --m_LivePairs;
    ++m_EndedPairs;
    return ended;
}

void PhysicsWorld::CompactPairs()
{
    if (m_Entering.empty() && m_EndedPairs == 0)
        return;
    if (m_Entering.empty()) {
        std::erase_if(m_Pairs, [](const Pair& pair) { return !pair.First; });
    } else {
        std::vector<Pair> merged;
        merged.reserve(m_LivePairs);
        auto entering = m_Entering.begin();
        for (Pair& pair : m_Pairs) {
            for (; entering != m_Entering.end() && entering->Key < pair.Key; ++entering)
                if (entering->First)
                    merged.push_back(std::move(*entering));
            if (pair.First)
                merged.push_back(std::move(pair));
        }
        for (; entering != m_Entering.end(); ++entering)
            if (entering->First)
                merged.push_back(std::move(*entering));
        m_Pairs = std::move(merged);
        m_Entering.clear();
    }
    m_EndedPairs = 0;
}

void PhysicsWorld::Step(e_FramePhase phase)
{
    if (phase != e_FramePhase::Physics)
        return;
    CollectOverlaps();

    // Merge the committed pairs with this step's, both sorted by key.
    std::vector<PairKey> exits;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> enters;
    auto found = m_Found.begin();
    auto enter = [&](const FoundPair& pair) {
        enters.emplace_back(m_Snapshot[pair.First].Body, m_Snapshot[pair.Second].Body);
    };
    for (const Pair& pair : m_Pairs) {
        if (!pair.First)
            continue;
        const PairKey& key = pair.Key;
        while (found != m_Found.end() && found->Key < key)
            enter(*found++);
        if (found != m_Found.end() && found->Key == key)
            ++found;
        else
            exits.push_back(key);
    }
    for (; found != m_Found.end(); ++found)
        enter(*found);

    // Each notice rechecks the world: earlier listeners may have ended pairs or colliders.
    for (const PairKey& key : exits) {
        Pair* at = FindPair(key);
        if (!at)
            continue;
        const Pair pair = EndPair(*at);
        NotifyExit(pair);
    }
    for (const auto& [firstRef, secondRef] : enters) {
        Collider* first = firstRef.Get();
        Collider* second = secondRef.Get();
        if (!first || !second || first->m_World != this || second->m_World != this || first->IsDestroying() ||
            second->IsDestroying())
            continue;
        Admit(KeyOf(*first, *second), *first, *second);
    }
    CompactPairs();
}

void PhysicsWorld::Admit(const PairKey& key, Collider& first, Collider& second)
{
    if (FindPair(key))
        return;
    // The enters come in key order, each after the last: the list stays sorted.
    m_Entering.push_back(Pair{key, &first, &second, {}, {}});
    ++m_LivePairs;
    ++first.m_PairCount;
    ++second.m_PairCount;
    for (const bool firstSide : {true, false}) {
        Collider& own = firstSide ? first : second;
        Collider& other = firstSide ? second : first;
        // A listener may add behaviours to the object; walk a copy of the list.
        std::vector<std::pair<Behaviour*, ITriggerListener*>> listeners;
        for (const auto& behaviour : own.GetGameObject().Behaviours())
            if (auto* listener = dynamic_cast<ITriggerListener*>(behaviour.get()))
                listeners.emplace_back(behaviour.get(), listener);
        for (const auto& [behaviour, listener] : listeners) {
            // A listener may end the pair (its exit then went to those that heard the enter).
            Pair* at = FindPair(key);
            if (!at)
                return;
            if (!ReceivesNotices(*behaviour))
                continue;
            (firstSide ? at->FirstHeard : at->SecondHeard).push_back({behaviour, listener});
            listener->OnTriggerEnter(other);
        }
    }
}

void PhysicsWorld::NotifyExit(const Pair& pair)
{
    for (const bool firstSide : {true, false}) {
        Collider& other = firstSide ? *pair.Second : *pair.First;
        for (const Heard& heard : firstSide ? pair.FirstHeard : pair.SecondHeard)
            if (const Behaviour* owner = heard.Owner.Get(); owner && ReceivesNotices(*owner))
                heard.Listener->OnTriggerExit(other);
    }
}

void PhysicsWorld::CollectOverlaps()
{
    m_Snapshot.clear();
    for (Collider* collider : m_Colliders) {
        collider->m_SnapshotIndex = NO_STAMP;
        if (collider->IsDestroying())
            continue;
        // A transform's move count advances with every change of its world placement (its own
        // moves and its ancestors'), so an unchanged count means the held shape is the shape.
        const uint64_t moves = collider->GetTransform().MoveCount();
        if (!collider->m_ShapeHeld || collider->m_HeldMoves != moves) {
            collider->m_HeldShape = collider->WorldShape();
            collider->m_HeldUsable = IsUsable(collider->m_HeldShape);
            if (collider->m_HeldUsable)
                collider->m_HeldBox = collider->m_HeldShape.WorldBounds();
            collider->m_HeldMoves = moves;
            collider->m_ShapeHeld = true;
        }
        if (!collider->m_HeldUsable)
            continue;
        collider->m_SnapshotIndex = static_cast<uint32_t>(m_Snapshot.size());
        m_Snapshot.push_back({collider, &collider->GetGameObject(), collider->m_HeldShape, collider->m_HeldBox,
                              collider->IsTrigger()});
    }

    m_Grid.Reset(m_CellSize);
    for (uint32_t i = 0; i < m_Snapshot.size(); ++i)
        m_Grid.Insert(i, m_Snapshot[i].Box);
    m_Grid.Build();
    m_GridCurrent = true;
    m_GridEpoch = Transform::MoveEpoch();

    m_Found.clear();
    m_Stamp.assign(m_Snapshot.size(), NO_STAMP);
    for (uint32_t i = 0; i < m_Snapshot.size(); ++i) {
        const Snapshot& self = m_Snapshot[i];
        if (!self.Trigger)
            continue;
        m_Grid.ForEachCandidate(self.Box, [&](uint32_t j) {
            if (j == i || m_Stamp[j] == i)
                return;
            m_Stamp[j] = i;
            const Snapshot& other = m_Snapshot[j];
            // Two triggers find each other; the pair is taken from the lower index only. The
            // grid is symmetric for overlapping bounds, so the other side does find it.
            if (other.Trigger && j < i)
                return;
            if (other.Object == self.Object || !self.Box.Intersects(other.Box) || !Overlaps(self.Shape, other.Shape))
                return;
            const bool selfFirst = self.Body->m_Id < other.Body->m_Id;
            m_Found.push_back({KeyOf(*self.Body, *other.Body), selfFirst ? i : j, selfFirst ? j : i});
        });
    }
    SortByKey(m_Found, m_FoundScratch);
}

bool PhysicsWorld::IsCandidate(const Collider& collider, LayerMask layerMask, e_QueryTriggers triggers) const
{
    return layerMask.Contains(collider.Layer()) && !(triggers == e_QueryTriggers::Ignore && collider.IsTrigger()) &&
           !collider.IsDestroying();
}

bool PhysicsWorld::GridHolds() const { return m_GridCurrent && m_GridEpoch == Transform::MoveEpoch(); }

template <class Visit>
void PhysicsWorld::ForEachQueried(const Bounds& box, LayerMask layerMask, e_QueryTriggers triggers,
                                  Visit&& visit) const
{
    if (!GridHolds()) {
        for (Collider* collider : m_Colliders) {
            if (!IsCandidate(*collider, layerMask, triggers))
                continue;
            const ColliderShape shape = collider->WorldShape();
            if (IsUsable(shape) && box.Intersects(shape.WorldBounds()))
                visit(*collider, shape);
        }
        return;
    }
    // A collider may sit in several of the cells; the stamp lets each through once.
    if (m_QueryStamp.size() != m_Snapshot.size() || ++m_QueryCount == NO_STAMP) {
        m_QueryStamp.assign(m_Snapshot.size(), NO_STAMP);
        m_QueryCount = 0;
    }
    const uint32_t stamp = m_QueryCount;
    m_Grid.ForEachCandidate(box, [&](uint32_t item) {
        if (m_QueryStamp[item] == stamp)
            return;
        m_QueryStamp[item] = stamp;
        const Snapshot& entry = m_Snapshot[item];
        if (entry.Body && IsCandidate(*entry.Body, layerMask, triggers) && box.Intersects(entry.Box))
            visit(*entry.Body, entry.Shape);
    });
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask layerMask,
                                                   e_QueryTriggers triggers) const
{
    std::vector<Collider*> results;
    OverlapSphere(center, radius, layerMask, triggers, results);
    return results;
}

std::size_t PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask layerMask, e_QueryTriggers triggers,
                                        std::vector<Collider*>& results) const
{
    results.clear();
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Warning("OverlapSphere: the centre or the radius (" + std::to_string(radius) +
                     ") is not usable; no colliders reported");
        return 0;
    }
    const ColliderShape query = ColliderShape::Sphere(center, radius);
    ForEachQueried(query.WorldBounds(), layerMask, triggers, [&](Collider& collider, const ColliderShape& shape) {
        if (Overlaps(query, shape))
            results.push_back(&collider);
    });
    std::sort(results.begin(), results.end(), [](const Collider* a, const Collider* b) { return a->m_Id < b->m_Id; });
    return results.size();
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                           e_QueryTriggers triggers) const
{
    const float length = ray.Direction.Magnitude();
    if (!IsFinite(ray.Origin) || !IsFinite(ray.Direction) || !(length > 0.0f) || !std::isfinite(length)) {
        Log::Warning("Raycast: the ray's origin or direction is not usable; no hit reported");
        return false;
    }
    if (!(maxDistance >= 0.0f))
        return false;
    const Vector3 direction = ray.Direction / length;

    Collider* nearest = nullptr;
    ShapeRayHit best;
    auto consider = [&](Collider& collider, const ColliderShape& shape) {
        ShapeRayHit candidate;
        if (!IntersectRay(shape, ray.Origin, direction, maxDistance, candidate))
            return;
        if (!nearest || candidate.Distance < best.Distance ||
            (candidate.Distance == best.Distance && collider.m_Id < nearest->m_Id)) {
            nearest = &collider;
            best = candidate;
        }
    };
    // The segment's box bounds every shape the ray can enter; an endless ray has none.
    const Vector3 end = ray.Origin + direction * maxDistance;
    Bounds segment{Lowest(ray.Origin, end), Highest(ray.Origin, end)};
    if (!IsFinite(end)) {
        constexpr float FAR_F = std::numeric_limits<float>::infinity();
        segment = {Vector3(-FAR_F, -FAR_F, -FAR_F), Vector3(FAR_F, FAR_F, FAR_F)};
    }
    ForEachQueried(segment, layerMask, triggers, consider);
    if (!nearest)
        return false;
    hit.Point = ray.Origin + direction * best.Distance;
    hit.Distance = best.Distance;
    hit.Normal = best.Normal;
    hit.Collider = nearest;
    return true;
}

} // namespace Eng
