// The transform's cached world placement: whatever changes in a hierarchy (a parent's move, turn or
// scale, a new parent, a grandparent's change after a child was read), every world read matches the
// placement worked out afresh from the local values, and the move counts tell what may have moved.

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Eng::Quaternion;
using Eng::Transform;
using Eng::Vector3;

// The world point of a local one, composed from the local values alone.
Vector3 Composed(const Transform& transform, Vector3 local)
{
    const Vector3 own =
        transform.LocalRotation() * Vector3::Scale(transform.LocalScale(), local) + transform.LocalPosition();
    return transform.Parent() ? Composed(*transform.Parent(), own) : own;
}

Quaternion ComposedRotation(const Transform& transform)
{
    return transform.Parent() ? ComposedRotation(*transform.Parent()) * transform.LocalRotation()
                              : transform.LocalRotation();
}

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

class TransformCacheTest : public KavTest::EngineFixture {
protected:
    Transform& Make(const std::string& name, Transform* parent = nullptr)
    {
        return Engine().CreateGameObject(name, parent)->GetTransform();
    }

    // Reads every world value of every transform, checking it against the composed one.
    void ExpectAllComposed(const std::vector<Transform*>& all, const std::string& when)
    {
        for (const Transform* t : all) {
            const std::string what = when + ": " + t->GetGameObject().Name();
            ExpectNear(t->Position(), Composed(*t, Vector3::Zero()), what + " position");
            ExpectNear(t->TransformPoint({1, 2, 3}), Composed(*t, {1, 2, 3}), what + " point");
            ExpectNear(t->Forward(), ComposedRotation(*t) * Vector3::Forward(), what + " forward");
        }
    }
};

TEST_F(TransformCacheTest, ChildrenFollowWhateverChangesAboveThem)
{
    Transform& root = Make("root");
    Transform& middle = Make("middle", &root);
    Transform& leaf = Make("leaf", &middle);
    Transform& other = Make("other");
    middle.SetLocalPosition({0, 0, 2});
    leaf.SetLocalPosition({1, 0, 0});
    const std::vector<Transform*> all{&root, &middle, &leaf, &other};
    ExpectAllComposed(all, "built");

    // Each change comes after every world value was read (and cached).
    struct Change {
        std::string Name;
        std::function<void()> Apply;
    };
    const std::vector<Change> changes{
        {"root moved", [&] { root.SetLocalPosition({5, 1, -3}); }},
        {"root turned", [&] { root.SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
        {"root scaled unevenly", [&] { root.SetLocalScale({2, 1, 0.5f}); }},
        {"middle turned about x", [&] { middle.Rotate({30, 0, 0}); }},
        {"leaf placed in world", [&] { leaf.SetPosition({-4, 2, 7}); }},
        {"middle reparented keeping its place", [&] { middle.SetParent(&other, true); }},
        {"other moved", [&] { other.Translate({0, 3, 0}); }},
        {"leaf reparented to the root as is", [&] { leaf.SetParent(&root, false); }},
        {"root turned again", [&] { root.SetEulerAngles({0, -45, 10}); }},
        {"middle unparented", [&] { middle.SetParent(nullptr, true); }},
    };
    for (const Change& change : changes) {
        change.Apply();
        ExpectAllComposed(all, change.Name);
    }
}

TEST_F(TransformCacheTest, ReparentingKeepsTheWorldPlacementWhenAsked)
{
    Transform& from = Make("from");
    from.SetLocalPosition({3, 0, 0});
    from.SetLocalScale({2, 2, 2});
    Transform& to = Make("to");
    to.SetLocalPosition({-1, 0, 4});
    to.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    Transform& child = Make("child", &from);
    child.SetLocalPosition({0, 0, 1});
    const Vector3 before = child.Position();

    child.SetParent(&to, true);
    ExpectNear(child.Position(), before, "kept");
    // Moving the new parent now moves the child; the old one no longer does.
    to.SetLocalPosition({-1, 5, 4});
    ExpectNear(child.Position(), before + Vector3(0, 5, 0), "after the new parent moved");
    from.SetLocalPosition({100, 0, 0});
    ExpectNear(child.Position(), before + Vector3(0, 5, 0), "after the old parent moved");
}

TEST_F(TransformCacheTest, MoveCountsAdvanceForTheMovedSubtreeOnly)
{
    Transform& root = Make("root");
    Transform& child = Make("child", &root);
    Transform& grandchild = Make("grandchild", &child);
    Transform& stranger = Make("stranger");
    for (Transform* t : {&root, &child, &grandchild, &stranger})
        (void)t->Position();
    const uint64_t epoch = Transform::MoveEpoch();
    const uint64_t rootCount = root.MoveCount();
    const uint64_t childCount = child.MoveCount();
    const uint64_t grandchildCount = grandchild.MoveCount();
    const uint64_t strangerCount = stranger.MoveCount();

    (void)grandchild.Position(); // reading moves nothing
    EXPECT_EQ(Transform::MoveEpoch(), epoch);
    EXPECT_EQ(grandchild.MoveCount(), grandchildCount);

    child.SetLocalScale({3, 3, 3});
    EXPECT_NE(Transform::MoveEpoch(), epoch);
    EXPECT_EQ(root.MoveCount(), rootCount);
    EXPECT_NE(child.MoveCount(), childCount);
    EXPECT_NE(grandchild.MoveCount(), grandchildCount);
    EXPECT_EQ(stranger.MoveCount(), strangerCount);
}

// A random hierarchy, moved at random between reads: the cache never drifts from the composition.
TEST_F(TransformCacheTest, RandomChangesNeverLeaveAStaleWorldPlacement)
{
    std::mt19937 random{20261226u};
    auto draw = [&random](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    auto pick = [&random](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    std::vector<Transform*> all;
    for (int i = 0; i < 24; ++i)
        all.push_back(&Make(std::string("t").append(std::to_string(i)), i > 0 && i % 5 != 0 ? all[pick(all.size())] : nullptr));
    for (int step = 0; step < 300; ++step) {
        Transform& t = *all[pick(all.size())];
        switch (step % 5) {
        case 0:
            t.SetLocalPosition({draw(-10, 10), draw(-10, 10), draw(-10, 10)});
            break;
        case 1:
            t.SetLocalRotation(Quaternion::Euler(draw(-180, 180), draw(-180, 180), draw(-180, 180)));
            break;
        case 2:
            t.SetLocalScale({draw(0.8f, 1.25f), draw(0.8f, 1.25f), draw(0.8f, 1.25f)});
            break;
        case 3:
            t.SetParent(pick(4) == 0 ? nullptr : all[pick(all.size())], step % 2 == 0); // cycles are refused
            break;
        default:
            t.SetPosition({draw(-10, 10), draw(-10, 10), draw(-10, 10)});
            break;
        }
        // Read a few, so that parts of the tree are cached and parts stale at the next change.
        for (int read = 0; read < 3; ++read) {
            const Transform& r = *all[pick(all.size())];
            ExpectNear(r.Position(), Composed(r, Vector3::Zero()), "step " + std::to_string(step));
        }
    }
    ExpectAllComposed(all, "end");
}

} // namespace

namespace {

// A walking enemy: its own placement is read every frame, its children's now and then, and a
// child may join between moves. Every child read sees every move of the parent and grandparent.
TEST_F(TransformCacheTest, ChildrenReadNowAndThenSeeEveryMoveOfTheirParent)
{
    Transform& field = Make("field");
    Transform& enemy = Make("enemy", &field);
    Transform& target = Make("target", &enemy);
    Transform& effect = Make("effect", &target);
    target.SetLocalPosition({0, 1, 0});
    effect.SetLocalPosition({0, 0, 1});
    for (int frame = 1; frame <= 12; ++frame) {
        enemy.SetPosition({static_cast<float>(frame), 0, 0});
        (void)enemy.Position();
        if (frame == 4)
            field.SetLocalRotation(Quaternion::Euler({0, 90, 0}));
        if (frame % 3 == 0)
            ExpectNear(target.Position(), Composed(target, Vector3::Zero()), "target " + std::to_string(frame));
        if (frame % 5 == 0)
            ExpectNear(effect.Position(), Composed(effect, Vector3::Zero()), "effect " + std::to_string(frame));
        // Read or not, the count has advanced since the last read once the parent moved.
        const uint64_t before = target.MoveCount();
        const bool read = frame % 3 == 0;
        enemy.Translate({0, 0, 0.5f});
        if (read) {
            EXPECT_NE(target.MoveCount(), before) << frame;
        }
    }
    Transform& late = Make("late", &enemy);
    late.SetLocalPosition({2, 0, 0});
    (void)late.Position();
    enemy.SetPosition({-3, 0, 0});
    ExpectNear(late.Position(), Composed(late, Vector3::Zero()), "late");
    ExpectNear(target.Position(), Composed(target, Vector3::Zero()), "target at the end");
    ExpectNear(effect.Position(), Composed(effect, Vector3::Zero()), "effect at the end");
}

} // namespace
