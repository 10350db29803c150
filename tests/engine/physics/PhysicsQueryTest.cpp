/*
 * Checks what sphere overlaps and rays report from the physics world: which colliders, in what
 * order, at what distance and with what normal. Two fixtures build fixed scenes, and tables of
 * cases query them with different masks, trigger settings and reaches; the other tests reuse a
 * scene or build a small one. Expected values are worked out by hand from positions and sizes, so
 * moving an object in a SetUp changes the numbers of the cases that use it. Only one test runs a
 * frame before it asks, because the queries must answer from the colliders' present state.
 */
#include "PhysicsScene.h"

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace Eng;
using KavTest::PhysicsFixture;

namespace {

constexpr int TOWER_LAYER = 3;
constexpr int ENEMY_LAYER = 8;
constexpr int GROUND_LAYER = 9;
constexpr int COIN_LAYER = 10;

// The field around the tower: an enemy and a coin within reach, one enemy far off, the ground,
// and an object whose layer is out of the 0..31 range.
class OverlapLayerFixture : public PhysicsFixture {
protected:
    // The order of these calls is part of the test, as the expected lists name the colliders in
    // creation order.
    void SetUp() override
    {
        Sphere("Enemy", {1, 0, 0}, 0.5f, false, ENEMY_LAYER);
        Sphere("Coin", {-1, 0, 0}, 0.3f, true, COIN_LAYER);
        // The centre lies at -0.5 and half the height is 0.5, so the top is at y = 0 and passes
        // through the query's centre.
        Box("Ground", {0, -0.5f, 0}, {1000, 1, 1000}, false, GROUND_LAYER);
        Sphere("Tower", {0, 0, 1}, 0.5f, false, TOWER_LAYER);
        // Its surface is 19.5 from the origin, far past the radius of 2, so it shows that a
        // matching layer alone is not enough.
        Sphere("FarEnemy", {20, 0, 0}, 0.5f, false, ENEMY_LAYER);
        // Its surface is only 0.5 from the origin, well within reach. Nothing but its layer keeps
        // it out of the results, even with EVERYTHING_MASK.
        Sphere("Stray", {0, 0, -1}, 0.5f, false, 40);
    }
};

struct OverlapLayerCase {
    // Also used as the suffix of the generated test name, so it must be unique in its table and
    // hold only letters, digits and underscores.
    const char* Name;
    LayerMask Mask;
    e_QueryTriggers Triggers;
    std::vector<std::string> Expected; // in creation order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would print the raw bytes of the case.
void PrintTo(const OverlapLayerCase& c, std::ostream* os) { *os << c.Name; }

class OverlapSphereLayerTest : public OverlapLayerFixture, public ::testing::WithParamInterface<OverlapLayerCase> {};

TEST_P(OverlapSphereLayerTest, ReportsTheMaskedLayersOnly)
{
    const OverlapLayerCase& c = GetParam();
    // Comparing whole vectors checks the order too, and fails on an extra collider as well as on a
    // missing one.
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 2.0f, c.Mask, c.Triggers)), c.Expected);
}

// The trigger setting narrows the result after the mask has chosen the layers: with enemies and
// coins both in the mask, Ignore still drops Coin, the one trigger in the scene. RawBits builds
// its mask by hand, as bit 3 plus bit 9, or 8 + 512 = 520, and must select the same layers as the
// named constants.
INSTANTIATE_TEST_SUITE_P(
    Masks, OverlapSphereLayerTest,
    ::testing::Values(
        OverlapLayerCase{"Everything", EVERYTHING_MASK, e_QueryTriggers::Include, {"Enemy", "Coin", "Ground", "Tower"}},
        OverlapLayerCase{"EverythingButTriggers", EVERYTHING_MASK, e_QueryTriggers::Ignore,
                         {"Enemy", "Ground", "Tower"}},
        OverlapLayerCase{"Enemies", LayerMask::Of(ENEMY_LAYER), e_QueryTriggers::Include, {"Enemy"}},
        OverlapLayerCase{"EnemiesAndCoins", LayerMask::Of({ENEMY_LAYER, COIN_LAYER}), e_QueryTriggers::Include,
                         {"Enemy", "Coin"}},
        OverlapLayerCase{"EnemiesAndCoinsButTriggers", LayerMask::Of({ENEMY_LAYER, COIN_LAYER}),
                         e_QueryTriggers::Ignore, {"Enemy"}},
        OverlapLayerCase{"AllButGround", ~LayerMask::Of(GROUND_LAYER), e_QueryTriggers::Include,
                         {"Enemy", "Coin", "Tower"}},
        OverlapLayerCase{"RawBits", LayerMask((1u << TOWER_LAYER) | (1u << GROUND_LAYER)), e_QueryTriggers::Include,
                         {"Ground", "Tower"}},
        OverlapLayerCase{"Nothing", LayerMask::Nothing(), e_QueryTriggers::Include, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The checks are made while compiling, so a broken rule stops the build and the body does nothing
// at run time.
TEST(LayerMaskTest, LayersOutOfRangeBelongToNoMask)
{
    static_assert(LayerMask::Of(31).Bits == 0x80000000u);
    // Shifting a 32-bit value by 32 or by -1 is undefined and not allowed in a constant
    // expression, so these lines compile only if the range is tested before the shift.
    static_assert(LayerMask::Of(32) == LayerMask::Nothing());
    static_assert(LayerMask::Of(-1) == LayerMask::Nothing());
    static_assert(!EVERYTHING_MASK.Contains(32));
    static_assert(EVERYTHING_MASK.Contains(0) && EVERYTHING_MASK.Contains(31));
    // Layers 2 and 5 give the bits 4 + 32 = 36, and layer 4 would need bit 16, which is not set.
    static_assert(LayerMask::Of({2, 5}).Contains(5) && !LayerMask::Of({2, 5}).Contains(4));
}

// Along the x axis at height 0.25 from x = -10: Near enters at 4, Middle (a box) at 9, Trigger at
// 14, Far at 19. The ray runs parallel to the ground's top, above it.
class RaycastFixture : public PhysicsFixture {
protected:
    // The height is that of the centres of Near, Middle, Trigger and Far, so a ray along x meets
    // them head on, with normals straight back along x and whole-number distances.
    static constexpr Vector3 ORIGIN{-10, 0.25f, 0};

    void SetUp() override
    {
        // Near and Far share layer 1, so a mask of that layer alone still has to pick the nearer
        // of two hits.
        Sphere("Near", {-5, 0.25f, 0}, 1.0f, false, 1);
        Box("Middle", {0, 0.25f, 0}, {2, 2, 2}, false, 2);
        Sphere("Trigger", {5, 0.25f, 0}, 1.0f, true, 3);
        Sphere("Far", {10, 0.25f, 0}, 1.0f, false, 1);
        Box("Ground", {0, -0.5f, 0}, {1000, 1, 1000}, false, GROUND_LAYER);
    }

    // Turns the out parameter into an optional, so a test cannot read a hit left over from an
    // earlier cast by mistake.
    std::optional<RaycastHit> Cast(Ray ray, float maxDistance, LayerMask mask,
                                   e_QueryTriggers triggers = e_QueryTriggers::Include)
    {
        RaycastHit hit;
        if (!World().Raycast(ray, maxDistance, mask, hit, triggers))
            return std::nullopt;
        return hit;
    }
};

struct RaycastCase {
    const char* Name;
    LayerMask Mask;
    e_QueryTriggers Triggers;
    float MaxDistance;
    const char* Expected; // nullptr: no hit
    // Read only when a hit is expected; the cases without one leave it at 0.
    float Distance;
};

void PrintTo(const RaycastCase& c, std::ostream* os) { *os << c.Name; }

class RaycastLayerTest : public RaycastFixture, public ::testing::WithParamInterface<RaycastCase> {};

TEST_P(RaycastLayerTest, HitsTheNearestOfTheMaskedLayersWithinReach)
{
    const RaycastCase& c = GetParam();
    const std::optional<RaycastHit> hit = Cast({ORIGIN, {1, 0, 0}}, c.MaxDistance, c.Mask, c.Triggers);
    if (!c.Expected) {
        // The message is evaluated only when the check fails, which means there is a hit, so the
        // optional is not read while empty.
        EXPECT_FALSE(hit) << hit->Collider->GetGameObject().Name();
        return;
    }
    // Has to be an ASSERT: the lines below read the optional and must not run if it is empty.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider->GetGameObject().Name(), c.Expected);
    EXPECT_NEAR(hit->Distance, c.Distance, 1e-4f);
    // The direction has length 1 and runs along x, so the distance adds straight to the origin:
    // for Near, -10 + 4 = -6.
    EXPECT_NEAR(hit->Point.x, ORIGIN.x + c.Distance, 1e-4f);
    EXPECT_NEAR(hit->Normal.x, -1.0f, 1e-5f);
}

// The reach is inclusive: Near's surface is exactly 4 away, so 4.0 hits and 3.99 does not.
// ZeroReach finds nothing because the origin lies in free space, 0.25 above the ground; from
// inside a collider the ray would hit at distance 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastLayerTest,
    ::testing::Values(RaycastCase{"Everything", EVERYTHING_MASK, e_QueryTriggers::Include, 100, "Near", 4},
                      RaycastCase{"BoxLayer", LayerMask::Of(2), e_QueryTriggers::Include, 100, "Middle", 9},
                      RaycastCase{"BoxAndTrigger", LayerMask::Of({2, 3}), e_QueryTriggers::Include, 100, "Middle", 9},
                      RaycastCase{"TriggerLayer", LayerMask::Of(3), e_QueryTriggers::Include, 100, "Trigger", 14},
                      RaycastCase{"TriggerIgnored", LayerMask::Of(3), e_QueryTriggers::Ignore, 100, nullptr, 0},
                      RaycastCase{"AllButNear", ~LayerMask::Of(1), e_QueryTriggers::Include, 100, "Middle", 9},
                      RaycastCase{"ParallelAboveGround", LayerMask::Of(GROUND_LAYER), e_QueryTriggers::Include, 100,
                                  nullptr, 0},
                      RaycastCase{"Nothing", LayerMask::Nothing(), e_QueryTriggers::Include, 100, nullptr, 0},
                      RaycastCase{"ShortOfNear", EVERYTHING_MASK, e_QueryTriggers::Include, 3.99f, nullptr, 0},
                      RaycastCase{"JustReachingNear", EVERYTHING_MASK, e_QueryTriggers::Include, 4.0f, "Near", 4},
                      RaycastCase{"ShortOfTheBox", LayerMask::Of(2), e_QueryTriggers::Include, 8.99f, nullptr, 0},
                      RaycastCase{"NearestOfOneLayer", LayerMask::Of(1), e_QueryTriggers::Include, 100, "Near", 4},
                      RaycastCase{"ZeroReach", EVERYTHING_MASK, e_QueryTriggers::Include, 0.0f, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RaycastFixture, ATapRayFindsTheGroundBelow)
{
    std::optional<RaycastHit> hit = Cast({{3, 10, -2}, {0, -1, 0}}, 500, LayerMask::Of(GROUND_LAYER));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->Distance, 10.0f, 1e-5f);
    EXPECT_NEAR(hit->Point.x, 3.0f, 1e-5f);
    EXPECT_NEAR(hit->Point.y, 0.0f, 1e-5f);
    EXPECT_NEAR(hit->Point.z, -2.0f, 1e-5f);
    // Compared exactly, as the face of an unturned box has a normal with no rounding in it.
    EXPECT_EQ(hit->Normal, Vector3(0, 1, 0));

    // A slanted camera ray with an unnormalised direction: distances are in world units.
    hit = Cast({{0, 10, 0}, {3, -3, 0}}, 500, LayerMask::Of(GROUND_LAYER));
    ASSERT_TRUE(hit);
    // Falling 10 units at 45 degrees also takes 10 units sideways, a path of about 14.14. Had the
    // distance been counted in lengths of the given direction, it would be 10 / 3.
    EXPECT_NEAR(hit->Distance, 10.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(hit->Point.x, 10.0f, 1e-4f);

    // Pointing up, the ground is behind the ray.
    EXPECT_FALSE(Cast({{0, 10, 0}, {0, 1, 0}}, 500, LayerMask::Of(GROUND_LAYER)));
}

TEST_F(RaycastFixture, ASphereIsHitOnItsSurfaceWithItsOutwardNormal)
{
    // From above and to the side of Near's centre (-5, 0.25, 0), radius 1.
    const std::optional<RaycastHit> hit = Cast({{-5.6f, 5, 0}, {0, -2, 0}}, 500, LayerMask::Of(1));
    ASSERT_TRUE(hit);
    const float height = std::sqrt(1.0f - 0.36f); // above the centre where x is 0.6 off
    // The height is 0.8, so the surface is at y = 1.05 and the ray travels 3.95. Its direction has
    // length 2, which must not halve that result.
    EXPECT_NEAR(hit->Distance, 5.0f - 0.25f - height, 1e-5f);
    // The normal is the offset of the hit from the centre divided by the radius of 1, here (-0.6,
    // 0.8, 0).
    EXPECT_NEAR(hit->Normal.x, -0.6f, 1e-5f);
    EXPECT_NEAR(hit->Normal.y, height, 1e-5f);
    // Just past its side.
    EXPECT_FALSE(Cast({{-3.99f, 5, 0}, {0, -1, 0}}, 500, LayerMask::Of(1)));
}

// The ray runs at z = 0.3 because at z = 0 it would strike the edge between two faces, where
// either normal could be right.
TEST_F(PhysicsFixture, ARotatedBoxIsHitOnTheFaceTheRayMeets)
{
    // Turned 45 degrees about y, the box's left faces face (-1, 0, +-1) / sqrt(2).
    Box("Crate", {0, 0, 0}, {2, 2, 2}, false, 0, Quaternion::Euler(0, 45, 0));
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({{-10, 0, 0.3f}, {1, 0, 0}}, 100, EVERYTHING_MASK, hit));
    // The turned box has its left edge at x = -sqrt(2), and at z = 0.3 the face is 0.3 further
    // right, about -1.114. From x = -10 that leaves about 8.886.
    EXPECT_NEAR(hit.Distance, 10.3f - std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(hit.Normal.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(hit.Normal.z, std::sqrt(0.5f), 1e-5f);
    // Along that face, just outside it: through the box's axis-aligned bounds, and through the box
    // as it would be unturned, but not through the box.
    EXPECT_FALSE(World().Raycast({{-10, 0, -8.5f}, {1, 0, 1}}, 100, EVERYTHING_MASK, hit));
    // The ray passes the centre at 1.3 / sqrt(2), about 0.92, which is inside the half size of 1.
    // The one before it started at z = -8.5 and passed at 1.5 / sqrt(2), about 1.06, so it missed.
    EXPECT_TRUE(World().Raycast({{-10, 0, -8.7f}, {1, 0, 1}}, 100, EVERYTHING_MASK, hit));
}

TEST_F(RaycastFixture, ARayStartingInsideAColliderHitsItAtOnce)
{
    std::optional<RaycastHit> hit = Cast({{-5, 0.25f, 0}, {1, 0, 0}}, 100, EVERYTHING_MASK);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider->GetGameObject().Name(), "Near");
    EXPECT_EQ(hit->Distance, 0.0f);
    EXPECT_EQ(hit->Point, Vector3(-5, 0.25f, 0));
    // The ray starts at the sphere's very centre, where no outward direction exists, so the
    // expected normal is the ray's direction reversed.
    EXPECT_EQ(hit->Normal, Vector3(-1, 0, 0));

    // A point sunk a little into the ground still finds it (an enemy dropping to the ground).
    hit = Cast({{4, -0.2f, 4}, {0, -1, 0}}, 500, LayerMask::Of(GROUND_LAYER));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Distance, 0.0f);

    // Inside a collider of a layer left out of the mask, the ray goes on to the next one.
    hit = Cast({{-5, 0.25f, 0}, {1, 0, 0}}, 100, LayerMask::Of(2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider->GetGameObject().Name(), "Middle");
    // Middle's left face is at x = -1, 4 units from the start at x = -5.
    EXPECT_NEAR(hit->Distance, 4.0f, 1e-5f);
}

TEST_F(PhysicsFixture, QueriesSeeWhereObjectsAreNowNotWhereTheStepSawThem)
{
    SphereCollider* enemy = Sphere("Enemy", {0, 0, 0}, 0.5f, false, ENEMY_LAYER);
    // Lets a step see the enemy at the origin, so an answer taken from the step's own data would
    // be wrong after the move below.
    Frames(1);
    MoveTo(enemy, {30, 0, 0}); // as an Update would, after the step
    EXPECT_TRUE(World().OverlapSphere({0, 0, 0}, 1.0f).empty());
    EXPECT_EQ(Names(World().OverlapSphere({30, 0, 0}, 1.0f)), (std::vector<std::string>{"Enemy"}));
    RaycastHit hit;
    EXPECT_TRUE(World().Raycast({{30, 10, 0}, {0, -1, 0}}, 20, EVERYTHING_MASK, hit));

    // A collider made in the frame is found before any step has seen it.
    Sphere("Spawned", {-30, 0, 0}, 0.5f);
    EXPECT_EQ(Names(World().OverlapSphere({-30, 0, 0}, 1.0f)), (std::vector<std::string>{"Spawned"}));
}

TEST_F(PhysicsFixture, DisabledAndDyingCollidersAreNotReported)
{
    SphereCollider* dead = Sphere("Dead", {1, 0, 0}, 0.5f, false, ENEMY_LAYER);
    SphereCollider* dying = Sphere("Dying", {-1, 0, 0}, 0.5f, false, ENEMY_LAYER);
    SphereCollider* inactive = Sphere("Inactive", {0, 0, 1}, 0.5f, false, ENEMY_LAYER);
    Sphere("Alive", {0, 0, -1}, 0.5f, false, ENEMY_LAYER);
    // No frame runs between these three changes and the queries, so each way of leaving must take
    // effect at once.
    dead->SetEnabled(false); // an enemy's death switches its collider off
    Engine().Destroy(&dying->GetGameObject());
    inactive->GetGameObject().SetActive(false);
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 3.0f)), (std::vector<std::string>{"Alive"}));
    RaycastHit hit;
    // The ray along z = 0 crosses the places of Dying and Dead. Alive reaches only to z = -0.5, so
    // a hit here could not come from it.
    EXPECT_FALSE(World().Raycast({{-10, 0, 0}, {1, 0, 0}}, 100, EVERYTHING_MASK, hit));
}

TEST_F(PhysicsFixture, OverlapResultsKeepColliderOrderAcrossReRegistration)
{
    SphereCollider* a = Sphere("A", {0, 0, 0}, 0.5f);
    SphereCollider* b = Sphere("B", {0.1f, 0, 0}, 0.5f);
    Sphere("C", {0.2f, 0, 0}, 0.5f);
    Sphere("D", {0.3f, 0, 0}, 0.5f);
    // The two are switched back on in the order B, A. If the results followed the order of
    // registration, they would read C, D, B, A.
    b->SetEnabled(false);
    a->SetEnabled(false);
    b->SetEnabled(true);
    a->SetEnabled(true);
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"A", "B", "C", "D"}));

    // The buffer starts with an entry to show that a query replaces its contents; appending would
    // give A twice.
    std::vector<Collider*> buffer{a};
    EXPECT_EQ(World().OverlapSphere({0.3f, 0, 0}, 0.1f, EVERYTHING_MASK, e_QueryTriggers::Include, buffer), 4u);
    EXPECT_EQ(Names(buffer), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(PhysicsFixture, TheBlastRadiusIsMeasuredToTheSurfaceOfEachCollider)
{
    // Contact counts as overlap, since this surface lies at exactly the query's radius. The
    // centres in this scene are all more than 2 away, so a test of centres alone would find
    // nothing.
    Sphere("Touching", {3, 0, 0}, 1.0f, false, ENEMY_LAYER);      // surface at 2
    Sphere("JustOutside", {-3.01f, 0, 0}, 1.0f, false, ENEMY_LAYER);
    Box("Crate", {0, 0, 2.5f}, {1, 1, 1}, false, ENEMY_LAYER);    // near face at 2
    Box("CrateCorner", {1.8f, 0, -1.8f}, {1, 1, 1}, false, ENEMY_LAYER); // corner 1.84 away
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 2.0f, LayerMask::Of(ENEMY_LAYER))),
              (std::vector<std::string>{"Touching", "Crate", "CrateCorner"}));
    // The nearest point of the four is the corner, at about 1.84, so a radius of 1.8 must find
    // none.
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 1.8f, LayerMask::Of(ENEMY_LAYER))), std::vector<std::string>{});
}

TEST_F(PhysicsFixture, UnusableQueriesReportNothingWithAWarning)
{
    // Stands where the queries below would find it if their input were valid, so an empty answer
    // comes from the input and not from an empty scene.
    Sphere("Enemy", {0, 0, 0}, 0.5f);
    RaycastHit hit;
    EXPECT_TRUE(World().OverlapSphere({0, 0, 0}, -1.0f).empty());
    EXPECT_TRUE(World().OverlapSphere({std::nanf(""), 0, 0}, 1.0f).empty());
    EXPECT_FALSE(World().Raycast({{0, 5, 0}, {0, 0, 0}}, 10, EVERYTHING_MASK, hit));
    EXPECT_FALSE(World().Raycast({{0, 5, 0}, {0, std::nanf(""), 0}}, 10, EVERYTHING_MASK, hit));
    // One warning for each of the four calls above: a negative radius, a NaN centre, a zero
    // direction and a NaN direction. The cast with a negative reach comes after this count and is
    // not part of it.
    EXPECT_EQ(Log().Count(e_LogLevel::Warning), 4u);
    EXPECT_FALSE(World().Raycast({{0, 5, 0}, {0, -1, 0}}, -1.0f, EVERYTHING_MASK, hit));
    // The same hit was passed to the three failed casts, and none of them may have filled it in.
    EXPECT_EQ(hit.Collider, nullptr);
}

} // namespace
