/*
 * Places sphere and box colliders in a physics world, runs whole frames and compares the enter and
 * exit notices that listeners recorded with the exact lists expected. A test builds its colliders
 * with the fixture's helpers, puts a recording listener on the ones it watches, changes something
 * (a place, a shape, an enabled state) and runs frames so that the world looks at the overlaps
 * again. The listeners of a test write to one shared Notices record, so it shows the order between
 * them as well as what each heard. Some listeners carry a handler that changes the scene while
 * notices are being delivered. Creation order matters, since the notices of one step follow it.
 */
#include "PhysicsScene.h"

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace Eng;
using KavTest::Notice;
using KavTest::PhysicsFixture;
using KavTest::RecordingListener;

namespace {

using TriggerNoticeTest = PhysicsFixture;

// A solid sphere walks through a trigger sphere and back, half a unit per frame.
TEST_F(TriggerNoticeTest, EachCrossingGivesOneEnterAndOneExitOnBothSides)
{
    // Radius 1 and radius 0.5 meet when the centres are 1.5 apart. The walker moves in halves,
    // which a float holds exactly, so the positions at exactly 1.5 test the touching case without
    // rounding.
    SphereCollider* range = Sphere("Range", {0, 0, 0}, 1.0f, true);
    SphereCollider* walker = Sphere("Walker", {-5, 0, 0}, 0.5f);
    Listen(range);
    Listen(walker);

    std::vector<int64_t> insideFrames;
    for (int step = 0; step <= 40; ++step) {
        // Steps 0 to 20 go from -5 to 5 and steps 21 to 40 come back: step 20 gives 5, step 21
        // gives 4.5, step 40 gives -5. The turning point is visited once.
        const float x = step <= 20 ? -5.0f + 0.5f * step : 5.0f - 0.5f * (step - 20);
        MoveTo(walker, {x, 0, 0});
        Frames(1);
        // The pair count is read after the frame, so it tells what that frame's step found at the
        // new position. One pair stands for both sides, although two listeners are told of it.
        if (World().TriggerPairCount() == 1)
            insideFrames.push_back(Engine().FrameCount());
    }

    EXPECT_EQ(Notices->Heard("Range"), (std::vector<std::string>{"+Walker", "-Walker", "+Walker", "-Walker"}));
    EXPECT_EQ(Notices->Heard("Walker"), (std::vector<std::string>{"+Range", "-Range", "+Range", "-Range"}));
    // Touching counts: |x| <= 1.5 is inside, which is 7 positions on each pass.
    const std::vector<Notice>& all = Notices->All();
    // Two crossings, each with an enter and an exit, told to two listeners: 2 * 2 * 2 = 8. It
    // asserts, because the next check indexes into the list.
    ASSERT_EQ(all.size(), 8u);
    // Entries 0 and 1 are the two sides of the first enter, 2 and 3 those of the first exit. The
    // enter falls at step 7 (x = -1.5) and the exit at step 14 (x = 2), hence 7 frames.
    EXPECT_EQ(all[2].Frame - all[0].Frame, 7); // exit in the first frame after the last touching one
    EXPECT_EQ(insideFrames.size(), 14u);
}

// One row of the table of solid and trigger combinations. Both orders of the mixed pair are
// listed, since the code that finds pairs may meet the trigger as the first or as the second
// collider.
struct PairingCase {
    const char* Name;
    bool FirstTrigger;
    bool SecondTrigger;
    bool Notified;
};

// GoogleTest finds this overload by argument lookup and uses it when it prints a parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const PairingCase& c, std::ostream* os) { *os << c.Name; }

// Combines the fixture with WithParamInterface rather than TestWithParam, because the fixture
// already brings in ::testing::Test and a second copy of that base would be ambiguous.
class TriggerPairingTest : public PhysicsFixture, public ::testing::WithParamInterface<PairingCase> {};

TEST_P(TriggerPairingTest, OnlyPairsWithATriggerAreNotified)
{
    const PairingCase& c = GetParam();
    Listen(Sphere("A", {0, 0, 0}, 1.0f, c.FirstTrigger));
    Listen(Sphere("B", {1, 0, 0}, 1.0f, c.SecondTrigger));
    // The second frame has the same overlap as the first. A count of exactly 1 afterwards
    // therefore also proves that a lasting overlap is not announced again.
    Frames(2);
    EXPECT_EQ(Notices->Count("A", "B", true), c.Notified ? 1 : 0);
    EXPECT_EQ(Notices->Count("B", "A", true), c.Notified ? 1 : 0);
}

// The last argument names each case after its Name field. GoogleTest needs these names to be
// unique within the suite and made of letters, digits and underscores, so a new row must keep to
// that.
INSTANTIATE_TEST_SUITE_P(Kinds, TriggerPairingTest,
                         ::testing::Values(PairingCase{"SolidSolid", false, false, false},
                                           PairingCase{"TriggerSolid", true, false, true},
                                           PairingCase{"SolidTrigger", false, true, true},
                                           PairingCase{"TriggerTrigger", true, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TriggerNoticeTest, TwoCollidersOfOneObjectNeverPair)
{
    SphereCollider* range = Sphere("Tower", {0, 0, 0}, 5.0f, true);
    // This collider shares the range's object and place, so the two overlap from the start. If
    // colliders of one object could pair, the tower would hear its own name besides the enemy's.
    range->GetGameObject().AddComponent<SphereCollider>(1.0f);
    Listen(range);
    Listen(Sphere("Enemy", {3, 0, 0}, 0.5f));
    Frames(2);
    EXPECT_EQ(Notices->Heard("Tower"), (std::vector<std::string>{"+Enemy"}));
}

TEST_F(TriggerNoticeTest, ExitsComeBeforeEntersAndEachListIsInColliderOrder)
{
    SphereCollider* range = Sphere("Range", {0, 0, 0}, 2.0f, true);
    Listen(range);
    // Created in this order, placed so that their grid cells are in a different order.
    SphereCollider* first = Sphere("First", {30, 0, 30}, 0.5f);
    SphereCollider* second = Sphere("Second", {-30, 0, -30}, 0.5f);
    SphereCollider* third = Sphere("Third", {30, 0, -30}, 0.5f);
    SphereCollider* fourth = Sphere("Fourth", {-30, 0, 30}, 0.5f);
    Frames(1);
    // Moved as third, first, second, while the expected list reads first, second, third: neither
    // the order of the moves nor that of the places may show in the notices.
    MoveTo(third, {1, 0, 0});
    MoveTo(first, {0, 0, 1});
    MoveTo(second, {-1, 0, 0});
    Frames(1);
    EXPECT_EQ(Notices->Heard("Range"), (std::vector<std::string>{"+First", "+Second", "+Third"}));

    // Second stays inside from here on and must add nothing to the new list. Clear empties the
    // record only; the pairs in the world live on, which is why First and Third can still give
    // exits.
    Notices->Clear();
    // The one enter is set up before the two exits, yet it has to be heard last. Third is also
    // moved before First, and their exits must come the other way round.
    MoveTo(fourth, {0, 0, -1});
    MoveTo(third, {30, 0, -30});
    MoveTo(first, {30, 0, 30});
    Frames(1);
    EXPECT_EQ(Notices->Heard("Range"), (std::vector<std::string>{"-First", "-Third", "+Fourth"}));
}

// Hundreds of pairs entering in one step, found in an order far from their keys' (scattered cells,
// ids past one byte on both sides of the keys): the enters still come in key order, the pairs of
// the first trigger (lowest id) before those of the last (highest id).
TEST_F(TriggerNoticeTest, ManyEntersOfOneStepComeInColliderOrder)
{
    constexpr int WALKERS = 600;
    // Created before the walkers, and its twin after them, so the two triggers hold the lowest and
    // the highest id and the walkers' ids lie between. In its pairs First has the lower id, in
    // Last's pairs the walker has it.
    SphereCollider* first = Sphere("First", {0, 0, 0}, 200.0f, true);
    Listen(first);
    std::vector<SphereCollider*> walkers;
    for (int i = 0; i < WALKERS; ++i)
        walkers.push_back(Sphere("W" + std::to_string(i), {1000.0f + static_cast<float>(i), 0, 0}, 0.5f));
    SphereCollider* last = Sphere("Last", {0, 0, 0}, 200.0f, true);
    Listen(last);
    Frames(1); // the two triggers pair with each other
    Notices->Clear();

    // The walkers have no listeners, so the record holds the two zones' notices only: 600 lines
    // for First in walker order, then 600 for Last.
    std::vector<std::string> expected;
    for (const char* zone : {"First", "Last"})
        for (int i = 0; i < WALKERS; ++i)
            expected.push_back(std::string(zone) + "+W" + std::to_string(i));
    for (int i = 0; i < WALKERS; ++i) {
        // 379 and 600 share no factor, so i * 379 modulo 600 takes each value from 0 to 599 once:
        // i = 1 gives 379, i = 2 gives 758 - 600 = 158. A multiplier with a common factor would
        // put several walkers on one place.
        const int spread = (i * 379) % WALKERS; // a permutation: cells in another order than the ids
        // Lays the walkers on a grid 25 wide and 24 deep: 379 gives column 4 and row 15, so x =
        // -48 and z = 15. The farthest corner is about 94 from the origin, well inside the radius
        // of 200, so every walker enters both zones.
        MoveTo(walkers[static_cast<std::size_t>(i)],
               {static_cast<float>(spread % 25) * 6.0f - 72.0f, 0, static_cast<float>(spread / 25) * 5.0f - 60.0f});
    }
    Frames(1);
    std::vector<std::string> heard;
    for (const Notice& notice : Notices->All())
        heard.push_back(notice.Listener + (notice.Enter ? "+" : "-") + notice.Other);
    EXPECT_EQ(heard, expected);
    // Each walker pairs with both zones, which makes 1200, and the pair of the two zones from the
    // first frame is still there, because clearing the record did not end it.
    EXPECT_EQ(World().TriggerPairCount(), 2u * WALKERS + 1u);
}

// Each way a collider can stop taking part, while it overlaps a listening trigger.
struct LeavingCase {
    const char* Name;
    // Takes the collider out of play. It gets the engine too, since destroying goes through the
    // engine while disabling goes through the object itself.
    std::function<void(Engine&, SphereCollider&)> Leave;
    bool CanReturn; // undone by the matching call, which must give a new enter
    // Left empty where CanReturn is false. Calling an empty std::function throws, so the test must
    // look at CanReturn first.
    std::function<void(Engine&, SphereCollider&)> Return;
    // It is 1 where only the collider goes and the listener beside it stays active, and 0 where
    // the whole object is deactivated or destroyed, which silences that listener as well.
    int OwnExits; // exits heard by a listener on the leaving collider's own object
};

void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.Name; }

class ColliderLeavingTest : public PhysicsFixture, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(ColliderLeavingTest, LeavesItsOverlapsWithOneExit)
{
    const LeavingCase& c = GetParam();
    // Gives the enemy an ancestor, so that the parent cases can act on it from above. The other
    // cases run under the same parent and ignore it.
    Eng::GameObject* parent = Engine().CreateGameObject("Parent");
    Listen(Sphere("Range", {0, 0, 0}, 3.0f, true));
    SphereCollider* enemy = Sphere("Enemy", {1, 0, 0}, 0.5f);
    enemy->GetTransform().SetParent(&parent->GetTransform());
    Listen(enemy);
    Frames(2);
    // Without this first enter the exit counts below would mean nothing, so the test stops here if
    // it is missing.
    ASSERT_EQ(Notices->Count("Range", "Enemy", true), 1);

    c.Leave(Engine(), *enemy);
    // Three frames instead of one: an exit that was repeated on later frames, or a pair that was
    // found again, would show up in the counts.
    Frames(3);
    EXPECT_EQ(Notices->Count("Range", "Enemy", false), 1);
    EXPECT_EQ(Notices->Count("Enemy", "Range", false), c.OwnExits);
    EXPECT_EQ(Notices->Count("Range", "Enemy", true), 1);
    EXPECT_EQ(World().TriggerPairCount(), 0u);
    // The sphere query must have lost the enemy too, not just the trigger pairs. The range is a
    // trigger and is still returned, so the expected size is 1 and not 0.
    EXPECT_TRUE(World().OverlapSphere({0, 0, 0}, 3.0f).size() == 1u); // the range alone

    // In the destroy cases the enemy pointer no longer refers to a live collider, so it may be
    // used again only inside this branch.
    if (c.CanReturn) {
        c.Return(Engine(), *enemy);
        Frames(2);
        // The counts run from the start of the test, so 2 means one new enter after the return.
        EXPECT_EQ(Notices->Count("Range", "Enemy", true), 2);
        EXPECT_EQ(World().TriggerPairCount(), 1u);
    }
}

// Each way to leave is given with its counterpart where there is one. The parent cases reach the
// parent through the collider's own transform, which works because the test attached it before
// calling them.
INSTANTIATE_TEST_SUITE_P(
    Ways, ColliderLeavingTest,
    ::testing::Values(
        LeavingCase{"Disabled", [](Engine&, SphereCollider& c) { c.SetEnabled(false); }, true,
                    [](Engine&, SphereCollider& c) { c.SetEnabled(true); }, 1},
        LeavingCase{"ObjectDeactivated", [](Engine&, SphereCollider& c) { c.GetGameObject().SetActive(false); }, true,
                    [](Engine&, SphereCollider& c) { c.GetGameObject().SetActive(true); }, 0},
        LeavingCase{"ParentDeactivated",
                    [](Engine&, SphereCollider& c) { c.GetTransform().Parent()->GetGameObject().SetActive(false); },
                    true,
                    [](Engine&, SphereCollider& c) { c.GetTransform().Parent()->GetGameObject().SetActive(true); }, 0},
        LeavingCase{"ObjectDestroyed", [](Engine& e, SphereCollider& c) { e.Destroy(&c.GetGameObject()); }, false, {},
                    0},
        LeavingCase{"ParentDestroyed",
                    [](Engine& e, SphereCollider& c) { e.Destroy(&c.GetTransform().Parent()->GetGameObject()); },
                    false, {}, 0},
        LeavingCase{"ColliderDestroyed", [](Engine& e, SphereCollider& c) { e.Destroy(&c); }, false, {}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TriggerNoticeTest, ADisabledListenerHearsNothingAndGetsNoExitForAnEnterItMissed)
{
    SphereCollider* range = Sphere("Range", {0, 0, 0}, 2.0f, true);
    RecordingListener* listener = Listen(range);
    SphereCollider* enemy = Sphere("Enemy", {10, 0, 0}, 0.5f);
    Frames(1);

    // The enemy comes within the range while the listener is off, so the enter goes unheard.
    // Enabling the listener afterwards does not make up for it, and the exit that follows, though
    // the listener is on by then, is held back because it would have no enter to match.
    listener->SetEnabled(false);
    MoveTo(enemy, {1, 0, 0});
    Frames(1);
    listener->SetEnabled(true);
    MoveTo(enemy, {10, 0, 0});
    Frames(1);
    EXPECT_TRUE(Notices->All().empty());

    // A missed enter must not leave the listener deaf to that collider: the next overlap is
    // announced as usual.
    MoveTo(enemy, {1, 0, 0});
    Frames(1);
    EXPECT_EQ(Notices->Heard("Range"), (std::vector<std::string>{"+Enemy"}));
}

TEST_F(TriggerNoticeTest, AListenerThatDestroysTheOtherObjectOnEnterIsSafe)
{
    // The tower's weapon kills what it touches; the victims' own listeners must not hear a dying
    // object's enter, and the weapon hears each victim leave once when it is gone.
    SphereCollider* weapon = Sphere("Weapon", {0, 0, 0}, 2.0f, true);
    // The handler acts on enters only. The exits that its own destruction causes come back through
    // this same handler, and then there is nothing left for it to do.
    Listen(weapon, [](RecordingListener& self, Collider& other, bool enter) {
        if (enter)
            self.GetEngine().Destroy(&other.GetGameObject());
    });
    // Held by Ref rather than by plain pointer, because both objects are destroyed during the
    // frame and a Ref then tests false, where a pointer would dangle.
    Ref<GameObject> first = &Sphere("First", {1, 0, 0}, 0.5f)->GetGameObject();
    // A trigger, unlike the first victim, so both a solid and a trigger are destroyed during
    // delivery. The two victims are 2 apart with radii of 0.5, so they do not pair with each
    // other.
    Ref<GameObject> second = &Sphere("Second", {-1, 0, 0}, 0.5f, true)->GetGameObject();
    Listen(first->GetComponent<SphereCollider>());
    Listen(second->GetComponent<SphereCollider>());

    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // Both enters come before both exits: destroying First in its enter does not stop the enter of
    // Second in the same step, and the exits follow within the same frame.
    EXPECT_EQ(Notices->Heard("Weapon"), (std::vector<std::string>{"+First", "+Second", "-First", "-Second"}));
    EXPECT_TRUE(Notices->Heard("First").empty());
    EXPECT_TRUE(Notices->Heard("Second").empty());
    // Two further frames must add nothing to the four notices, so the destroyed objects leave no
    // pair behind that would be ended a second time.
    Frames(2);
    EXPECT_EQ(Notices->All().size(), 4u);
    EXPECT_EQ(World().TriggerPairCount(), 0u);
}

TEST_F(TriggerNoticeTest, DisablingTheOtherColliderDuringTheEnterEndsThePairAtOnce)
{
    SphereCollider* trap = Sphere("Trap", {0, 0, 0}, 2.0f, true);
    Listen(trap, [](RecordingListener&, Collider& other, bool enter) {
        if (enter)
            other.SetEnabled(false);
    });
    SphereCollider* enemy = Sphere("Enemy", {1, 0, 0}, 0.5f);
    Listen(enemy);
    Frames(3);
    // The trap heard the enter and then the exit; the enemy, whose turn had not come, hears neither.
    EXPECT_EQ(Notices->Heard("Trap"), (std::vector<std::string>{"+Enemy", "-Enemy"}));
    EXPECT_TRUE(Notices->Heard("Enemy").empty());
    // The disable inside the handler took the collider out of the world as a whole, which is why
    // later frames do not pair it again although it still stands within the trap.
    EXPECT_FALSE(enemy->IsRegistered());
}

TEST_F(TriggerNoticeTest, AColliderEnabledDuringANoticeCountsFromTheNextStep)
{
    SphereCollider* trap = Sphere("Trap", {0, 0, 0}, 2.0f, true);
    SphereCollider* late = Sphere("Late", {1, 0, 0}, 0.5f);
    // Disabled before the first frame, so no step has seen this collider when the handler turns it
    // on.
    late->SetEnabled(false);
    Listen(trap, [late](RecordingListener&, Collider&, bool enter) {
        if (enter)
            late->SetEnabled(true);
    });
    Sphere("Early", {-1, 0, 0}, 0.5f);
    // Late is enabled by the enter of Early, already within the trap's reach, but the overlaps of
    // that step were found before the notices went out. It is up to the next frame to find it.
    Frames(1);
    EXPECT_EQ(Notices->Heard("Trap"), (std::vector<std::string>{"+Early"}));
    Frames(1);
    // The enter of Late runs the handler again, which enables a collider that is already enabled;
    // that must not produce another notice.
    EXPECT_EQ(Notices->Heard("Trap"), (std::vector<std::string>{"+Early", "+Late"}));
}

TEST_F(TriggerNoticeTest, ADeactivatedListenerObjectHearsNoMoreNoticesOfTheStep)
{
    // The first enter deactivates the trap: its collider leaves at once, and the second enemy's
    // enter, found in the same step, is never delivered.
    SphereCollider* trap = Sphere("Trap", {0, 0, 0}, 2.0f, true);
    Listen(trap, [](RecordingListener& self, Collider&, bool enter) {
        if (enter)
            self.GetGameObject().SetActive(false);
    });
    Listen(Sphere("First", {1, 0, 0}, 0.5f));
    Listen(Sphere("Second", {-1, 0, 0}, 0.5f));
    Frames(2);
    // The trap hears no exit for First either. Its listener sits on the object that was
    // deactivated, so the end of the pair has nobody to reach on that side.
    EXPECT_EQ(Notices->Heard("Trap"), (std::vector<std::string>{"+First"}));
    EXPECT_TRUE(Notices->Heard("First").empty()); // its turn came after the trap had left
    EXPECT_TRUE(Notices->Heard("Second").empty());
    EXPECT_EQ(World().TriggerPairCount(), 0u);
}

TEST_F(TriggerNoticeTest, TriggerChangesAndShapeChangesApplyAtTheNextStep)
{
    // Starts as a solid, 3 away from an enemy it could touch at 1.5. Becoming a trigger changes
    // nothing by itself, and the enter comes only with the radius of 3, when contact begins at
    // 3.5.
    SphereCollider* range = Sphere("Range", {0, 0, 0}, 1.0f);
    Listen(range);
    Sphere("Enemy", {3, 0, 0}, 0.5f);
    Frames(1);
    range->SetIsTrigger(true);
    Frames(1);
    EXPECT_TRUE(Notices->All().empty());
    range->SetRadius(3.0f); // the tower's range grows
    Frames(1);
    EXPECT_EQ(Notices->Heard("Range"), (std::vector<std::string>{"+Enemy"}));
    // The shapes still overlap. With no trigger left in the pair it has to end, and it ends with
    // an ordinary exit.
    range->SetIsTrigger(false);
    Frames(1);
    EXPECT_EQ(Notices->Heard("Range"), (std::vector<std::string>{"+Enemy", "-Enemy"}));
}

// Sizes are full edge lengths, so a size of 1 reaches 0.5 to either side of the position.
struct BoxPairCase {
    const char* Name;
    Vector3 SolidPosition;
    Vector3 SolidSize;
    bool Overlapping;
};

void PrintTo(const BoxPairCase& c, std::ostream* os) { *os << c.Name; }

class OrientedBoxTriggerTest : public PhysicsFixture, public ::testing::WithParamInterface<BoxPairCase> {};

// A box turned 45 degrees about y is a diamond reaching 1.414 along x and z; the cases sit inside
// its axis-aligned bounds, where only the oriented test tells them apart.
TEST_P(OrientedBoxTriggerTest, BoxesFollowTheirRotation)
{
    const BoxPairCase& c = GetParam();
    Listen(Box("Diamond", {0, 0, 0}, {2, 2, 2}, true, 0, Quaternion::Euler(0, 45, 0)));
    Box("Solid", c.SolidPosition, c.SolidSize);
    Frames(1);
    EXPECT_EQ(Notices->Count("Diamond", "Solid", true), c.Overlapping ? 1 : 0);
}

// The diamond covers |x| + |z| up to 1.414. PastTheFace has its nearest corner at (0.9, 0.9), sum
// 1.8, outside; OverTheFace at (0.5, 0.5), sum 1, inside. On the x axis the solids begin at 1.8 -
// 0.4 = 1.4, inside, and at 1.9 - 0.4 = 1.5, outside. Above begins at 1.6 - 0.5 = 1.1, over the
// diamond's top at 1.
INSTANTIATE_TEST_SUITE_P(Cases, OrientedBoxTriggerTest,
                         ::testing::Values(BoxPairCase{"PastTheFace", {1.4f, 0, 1.4f}, {1, 1, 1}, false},
                                           BoxPairCase{"OverTheFace", {1.0f, 0, 1.0f}, {1, 1, 1}, true},
                                           BoxPairCase{"AtTheCorner", {1.8f, 0, 0}, {0.8f, 0.8f, 0.8f}, true},
                                           BoxPairCase{"PastTheCorner", {1.9f, 0, 0}, {0.8f, 0.8f, 0.8f}, false},
                                           BoxPairCase{"Above", {0, 1.6f, 0}, {1, 1, 1}, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TriggerNoticeTest, ATriggerTouchingTheGroundIsNotified)
{
    // The top of the box lies at y = -0.5 + 0.5 = 0. The arrow comes down 250 units from the box's
    // centre, so a huge collider must be found wherever it reaches and not only near its middle.
    Box("Ground", {0, -0.5f, 0}, {1000, 1, 1000}, false, 9);
    SphereCollider* arrow = Sphere("Arrow", {200, 3, -150}, 0.25f, true);
    Listen(arrow);
    Frames(1);
    EXPECT_TRUE(Notices->All().empty());
    MoveTo(arrow, {200, 0.2f, -150}); // 0.05 below the surface
    Frames(1);
    EXPECT_EQ(Notices->Heard("Arrow"), (std::vector<std::string>{"+Ground"}));
}

TEST_F(TriggerNoticeTest, ScaleAndParentsMoveAndGrowTheShapes)
{
    Eng::GameObject* rig = Engine().CreateGameObject("Rig");
    rig->GetTransform().SetPosition({10, 0, 0});
    rig->GetTransform().SetLocalScale({2, 2, 2});
    SphereCollider* range = Sphere("Range", {0, 0, 0}, 1.0f, true);
    // False keeps the local values instead of the world placement, so the range takes on the rig's
    // position and scale. Keeping the world placement would cancel the very effect under test.
    range->GetTransform().SetParent(&rig->GetTransform(), false);
    range->SetCenter({1, 0, 0}); // world centre (12, 0, 0), world radius 2
    Listen(range);
    // Inside is 1.9 from the world centre, with contact up to 2.1; Outside is 2.1 away, with
    // contact up to 2.05. If the radius were not scaled, Inside would be missed; if the centre
    // offset were not, the centre would lie at 11 and Outside would be hit.
    Sphere("Inside", {13.9f, 0, 0}, 0.1f);
    Sphere("Outside", {9.9f, 0, 0}, 0.05f);
    Frames(1);
    EXPECT_EQ(Notices->Heard("Range"), (std::vector<std::string>{"+Inside"}));
}

// A trigger two levels down a rig, looked at by a step, then changed in one way: the next step
// must see the new shape, however it came about (the world keeps shapes that did not move).
struct HeldShapeCase {
    const char* Name;
    // Gets both ancestors and the range, so a case can act at any level of the rig. Each change
    // has to bring the range within reach of the target, or the common check in the test cannot
    // hold.
    std::function<void(Engine&, Transform& grand, Transform& parent, SphereCollider& range)> Change;
};

void PrintTo(const HeldShapeCase& c, std::ostream* os) { *os << c.Name; }

class HeldShapeTest : public PhysicsFixture, public ::testing::WithParamInterface<HeldShapeCase> {};

TEST_P(HeldShapeTest, AChangedShapeIsSeenAtTheNextStep)
{
    Transform& grand = Engine().CreateGameObject("Grand")->GetTransform();
    Transform& parent = Engine().CreateGameObject("Parent", &grand)->GetTransform();
    SphereCollider* range = Sphere("Range", {0, 0, 0}, 1.0f, true);
    range->GetTransform().SetParent(&parent, false);
    Listen(range);
    Sphere("Target", {3, 0, 0}, 0.5f);
    // The range ends at x = 1 and the target begins at 2.5, so nothing touches yet. Two frames let
    // a step go by with the shape unchanged before the change is made.
    Frames(2);
    ASSERT_TRUE(Notices->All().empty());

    GetParam().Change(Engine(), grand, parent, *range);
    Frames(1);
    EXPECT_EQ(Notices->Heard("Range"), (std::vector<std::string>{"+Target"}));
    Frames(2); // unchanged since: the pair stays
    EXPECT_EQ(Notices->Heard("Range"), (std::vector<std::string>{"+Target"}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HeldShapeTest,
    ::testing::Values(
        HeldShapeCase{"GrandparentMoves", [](Engine&, Transform& grand, Transform&,
                                             SphereCollider&) { grand.SetPosition({2, 0, 0}); }},
        HeldShapeCase{"GrandparentMovesTwice",
                      [](Engine&, Transform& grand, Transform&, SphereCollider&) {
                          // Two moves between two steps: only the last place counts. Stopping at
                          // 50 would miss the target, while 2 leaves the centres 1 apart, with
                          // contact at 1.5.
                          grand.SetPosition({50, 0, 0});
                          grand.SetPosition({2, 0, 0});
                      }},
        HeldShapeCase{"MovedAfterItsPlaceWasRead",
                      [](Engine&, Transform& grand, Transform&, SphereCollider& range) {
                          grand.SetPosition({50, 0, 0});
                          // Reads the world place between the moves. Whatever a transform keeps
                          // from such a read must be given up at the second move, or the step
                          // would still see the range at 50.
                          EXPECT_EQ(range.GetTransform().Position(), Vector3(50, 0, 0));
                          grand.SetPosition({2, 0, 0});
                      }},
        HeldShapeCase{"ParentGrows", [](Engine&, Transform&, Transform& parent,
                                        SphereCollider&) { parent.SetLocalScale({2.6f, 2.6f, 2.6f}); }},
        HeldShapeCase{"GrandparentGrows", [](Engine&, Transform& grand, Transform&,
                                             SphereCollider&) { grand.SetLocalScale({2.6f, 2.6f, 2.6f}); }},
        HeldShapeCase{"OwnCentre", [](Engine&, Transform&, Transform&,
                                      SphereCollider& range) { range.SetCenter({2, 0, 0}); }},
        HeldShapeCase{"OwnRadius",
                      [](Engine&, Transform&, Transform&, SphereCollider& range) { range.SetRadius(2.6f); }},
        HeldShapeCase{"AnotherParent",
                      [](Engine& engine, Transform&, Transform&, SphereCollider& range) {
                          Transform& other = engine.CreateGameObject("Other")->GetTransform();
                          // The range has a local position of zero, so under its new parent it
                          // lands at 2.5, half a unit from the target. None of its own values
                          // changed; only its parent did.
                          other.SetPosition({2.5f, 0, 0});
                          range.GetTransform().SetParent(&other, false);
                      }},
        HeldShapeCase{"GrandparentMovesWhileItIsDisabled",
                      [](Engine& engine, Transform& grand, Transform&, SphereCollider& range) {
                          range.SetEnabled(false);
                          // One step passes with the range disabled before the move and one after
                          // it, so the world cannot have noted the move through an enabled
                          // collider. Enabling it must bring in the new place, not the shape held
                          // from before.
                          engine.Tick(1.0 / 60.0);
                          grand.SetPosition({2, 0, 0});
                          engine.Tick(1.0 / 60.0);
                          range.SetEnabled(true);
                      }}),
    [](const auto& info) { return std::string(info.param.Name); });

// A collider whose placement stops being numbers (a broken transform) leaves its pairs rather than
// touching everything, and pairs again once placed properly.
struct BrokenPlacementCase {
    const char* Name;
    std::function<void(Transform&)> Break;
};

void PrintTo(const BrokenPlacementCase& c, std::ostream* os) { *os << c.Name; }

class BrokenPlacementTest : public PhysicsFixture, public ::testing::WithParamInterface<BrokenPlacementCase> {};

TEST_P(BrokenPlacementTest, LeavesItsPairsUntilPlacedAgain)
{
    Listen(Sphere("Range", {0, 0, 0}, 2.0f, true));
    SphereCollider* broken = Sphere("Broken", {1, 0, 0}, 0.5f);
    Frames(1);
    GetParam().Break(broken->GetTransform());
    Frames(1);
    // Comparisons with NaN are false, so a test written as apart when the distance is greater
    // would call such a collider touching. Here the pair must end with a normal exit instead.
    EXPECT_EQ(Notices->Heard("Range"), (std::vector<std::string>{"+Broken", "-Broken"}));

    // Sets position, rotation and scale together, since the test does not know which of the three
    // its case has broken.
    broken->GetTransform().SetLocalPosition({1, 0, 0});
    broken->GetTransform().SetLocalRotation(Quaternion::Identity());
    broken->GetTransform().SetLocalScale({1, 1, 1});
    Frames(1);
    EXPECT_EQ(Notices->Heard("Range"), (std::vector<std::string>{"+Broken", "-Broken", "+Broken"}));
}

// The cases break one part of the transform each, and mostly a single component of it, so checking
// just one axis or just the position would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Placements, BrokenPlacementTest,
    ::testing::Values(
        BrokenPlacementCase{"PositionNotANumber",
                            [](Transform& t) { t.SetLocalPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0}); }},
        BrokenPlacementCase{"PositionEndless",
                            [](Transform& t) { t.SetLocalPosition({0, 0, -std::numeric_limits<float>::infinity()}); }},
        BrokenPlacementCase{"ScaleEndless",
                            [](Transform& t) { t.SetLocalScale({1, std::numeric_limits<float>::infinity(), 1}); }},
        BrokenPlacementCase{"RotationNotANumber",
                            [](Transform& t) {
                                // Turning a sphere about its own centre would not change its
                                // shape, yet a rotation that is not a number still makes the whole
                                // placement unusable.
                                t.SetLocalRotation(Quaternion(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1));
                            }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TriggerNoticeTest, UnusableValuesAreRefusedWithAWarning)
{
    SphereCollider* sphere = Sphere("Sphere", {0, 0, 0}, 1.0f, true);
    BoxCollider* box = Box("Box", {0, 0, 0}, {1, 1, 1});
    // Four bad values, one for each warning counted below: a negative radius, a size with one
    // negative axis, a centre with a NaN and a cell size of zero. One bad component refuses the
    // whole vector, so the box keeps its size on the good axes too.
    sphere->SetRadius(-2.0f);
    box->SetSize({1, -1, 1});
    sphere->SetCenter({std::nanf(""), 0, 0});
    World().SetCellSize(0.0f);
    EXPECT_EQ(sphere->Radius(), 1.0f);
    EXPECT_EQ(box->Size(), Vector3(1, 1, 1));
    EXPECT_EQ(sphere->Center(), Vector3::Zero());
    EXPECT_EQ(World().CellSize(), PhysicsWorld::DEFAULT_CELL_SIZE_F);
    EXPECT_EQ(Log().Count(e_LogLevel::Warning), 4u);
}

} // namespace

namespace {

// A listener that, on one exit, disables colliders whose pairs are still due in the same step: one
// whose own exit is queued, one whose pair goes on, and one whose enter is queued. Each ended pair
// gives its exit once, the queued enter is dropped, and the pairs count what is left.
TEST_F(TriggerNoticeTest, PairsEndedByAListenerDuringTheNoticesEndOnce)
{
    SphereCollider* zone = Sphere("Zone", {0, 0, 0}, 2.0f, true);
    SphereCollider* leaving = Sphere("Leaving", {1, 0, 0}, 0.5f);
    SphereCollider* alsoLeaving = Sphere("AlsoLeaving", {-1, 0, 0}, 0.5f);
    SphereCollider* staying = Sphere("Staying", {0, 0, 1}, 0.5f);
    SphereCollider* coming = Sphere("Coming", {0, 0, 9}, 0.5f);
    SphereCollider* arriving = Sphere("Arriving", {0, 0, -9}, 0.5f);
    // The pointers are captured by value, so the handler stays valid for later frames. It waits
    // for the exit of Leaving, the first exit in creation order, so the notices for the others are
    // still due when it runs.
    Listen(zone, [=](RecordingListener&, Collider& other, bool enter) {
        if (!enter && &other == leaving) {
            alsoLeaving->SetEnabled(false);
            staying->SetEnabled(false);
            coming->SetEnabled(false);
        }
    });
    Frames(1);
    EXPECT_EQ(World().TriggerPairCount(), 3u);

    // After these moves Leaving and AlsoLeaving are 9 away, and Coming and Arriving are 1.5 away
    // with contact up to 2.5. The step thus queues two exits and two enters, and Staying has no
    // notice of its own due.
    MoveTo(leaving, {9, 0, 0});
    MoveTo(alsoLeaving, {-9, 0, 0});
    MoveTo(coming, {0, 0, 1.5f});
    MoveTo(arriving, {0, 0, -1.5f});
    Frames(1);
    // AlsoLeaving was both moved out and disabled, and still gives one exit. Staying gives one
    // because of the disable alone, Coming gives none as its enter was never heard, and Arriving,
    // which the handler left alone, enters as usual.
    EXPECT_EQ(Notices->Heard("Zone"), (std::vector<std::string>{"+Leaving", "+AlsoLeaving", "+Staying", "-Leaving",
                                                                "-AlsoLeaving", "-Staying", "+Arriving"}));
    EXPECT_EQ(World().TriggerPairCount(), 1u);

    // Back in: each pairs again from the next step, once.
    staying->SetEnabled(true);
    coming->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Notices->Count("Zone", "Staying", true), 2);
    EXPECT_EQ(Notices->Count("Zone", "Coming", true), 1);
    EXPECT_EQ(Notices->Count("Zone", "Arriving", true), 1);
    // Staying, Coming and Arriving. AlsoLeaving is still disabled and far away, so it does not
    // come back.
    EXPECT_EQ(World().TriggerPairCount(), 3u);
    // Moving the zone instead of the others ends the three pairs in one step. Staying has then
    // left twice in all, the others once, which matches their enters.
    MoveTo(zone, {50, 0, 0});
    Frames(1);
    EXPECT_EQ(World().TriggerPairCount(), 0u);
    EXPECT_EQ(Notices->Count("Zone", "Staying", false), 2);
    EXPECT_EQ(Notices->Count("Zone", "Coming", false), 1);
    EXPECT_EQ(Notices->Count("Zone", "Arriving", false), 1);
}

// Many pairs begun and ended over many steps, in an order that shuffles the keys: every enter is
// matched by one exit, and the count follows the overlaps.
TEST_F(TriggerNoticeTest, ManyPairsComingAndGoingStayMatched)
{
    SphereCollider* zone = Sphere("Zone", {0, 0, 0}, 5.0f, true);
    Listen(zone);
    std::vector<SphereCollider*> walkers;
    for (int i = 0; i < 40; ++i)
        walkers.push_back(Sphere("W" + std::to_string(i), {20.0f + static_cast<float>(i), 0, 0}, 0.5f));
    for (int step = 0; step < 60; ++step) {
        std::size_t inside = 0;
        for (int i = 0; i < 40; ++i) {
            // A walker is in for two steps and out for three, at a phase given by its index:
            // walker 1 is out at step 0 (7 % 5 = 2), in at steps 3 and 4, and out again at step 5.
            // As 40 is a multiple of 5, 16 walkers are inside at each step.
            const bool in = (i * 7 + step) % 5 < 2;
            // Inside places run from -2 to 2, well within the radius of 5. Outside is 30, where
            // many walkers share one spot; they are solids, so they do not pair among themselves.
            MoveTo(walkers[static_cast<std::size_t>(i)], {in ? static_cast<float>(i % 5) - 2.0f : 30.0f, 0, 0});
            inside += in ? 1u : 0u;
        }
        Frames(1);
        ASSERT_EQ(World().TriggerPairCount(), inside) << step;
    }
    // Ends the pairs that were still open after the last step. Without it the walkers inside at
    // that moment would have one enter more than exits.
    MoveTo(zone, {500, 0, 0});
    Frames(1);
    EXPECT_EQ(World().TriggerPairCount(), 0u);
    for (int i = 0; i < 40; ++i) {
        const std::string name = "W" + std::to_string(i);
        EXPECT_EQ(Notices->Count("Zone", name, true), Notices->Count("Zone", name, false)) << name;
    }
}

} // namespace
