#include "PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Eng;
using KavTest::PhysicsFixture;

namespace {

// What the test knows of each collider, to work out the overlaps by hand.
struct Known {
    Collider* Body;
    bool IsBox;
    Vector3 Center;
    float Radius;     // sphere
    Vector3 HalfSize; // axis-aligned box
    bool Trigger;
};

float SquaredDistanceToBox(Vector3 point, const Known& box)
{
    auto beyond = [](float offset, float half) { return std::max(0.0f, std::fabs(offset) - half); };
    const float dx = beyond(point.x - box.Center.x, box.HalfSize.x);
    const float dy = beyond(point.y - box.Center.y, box.HalfSize.y);
    const float dz = beyond(point.z - box.Center.z, box.HalfSize.z);
    return dx * dx + dy * dy + dz * dz;
}

bool HandOverlap(const Known& a, const Known& b)
{
    if (a.IsBox && b.IsBox) {
        return std::fabs(a.Center.x - b.Center.x) <= a.HalfSize.x + b.HalfSize.x &&
               std::fabs(a.Center.y - b.Center.y) <= a.HalfSize.y + b.HalfSize.y &&
               std::fabs(a.Center.z - b.Center.z) <= a.HalfSize.z + b.HalfSize.z;
    }
    if (a.IsBox || b.IsBox) {
        const Known& box = a.IsBox ? a : b;
        const Known& sphere = a.IsBox ? b : a;
        return SquaredDistanceToBox(sphere.Center, box) <= sphere.Radius * sphere.Radius;
    }
    const float reach = a.Radius + b.Radius;
    return (a.Center - b.Center).SqrMagnitude() <= reach * reach;
}

std::string NameOf(const Known& known) { return known.Body->GetGameObject().Name(); }

// Many colliders over a field of 80 x 80 units: enemies and projectiles of mixed sizes, some with
// centres exactly on cell borders or spanning several cells, the ground, a wide range sphere, and
// a trigger box as large as the field. Every trigger listens.
class PhysicsGridTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override
    {
        World().SetCellSize(GetParam());
        AddBox("Ground", {0, -0.5f, 0}, {1000, 1, 1000}, false);
        AddBox("Storm", {0, 5, 0}, {90, 1, 90}, true);
        AddSphere("Range", {0, 0, 0}, 12.0f, true);
        // Each draw in its own statement: the order of a call's arguments is the compiler's choice,
        // and the scene must be the same whichever compiler builds the test (this is the order the
        // scene was first drawn in).
        for (int i = 0; i < 500; ++i) {
            const bool trigger = i % 8 == 0;
            const float radius = RandomRadius();
            const Vector3 position = RandomPosition(i);
            AddSphere((trigger ? "Arrow" : "Enemy") + std::to_string(i), position, radius, trigger);
        }
        for (int i = 0; i < 20; ++i) {
            const Vector3 size{Draw(0.2f, 6.0f), Draw(0.2f, 3.0f), Draw(0.2f, 6.0f)}; // braces: left to right
            const Vector3 position = RandomPosition(i);
            AddBox("Crate" + std::to_string(i), position, size, i % 4 == 0);
        }
    }

    float Draw(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_Random); }
    float RandomRadius() { return Draw(0.0f, 1.0f) < 0.9f ? Draw(0.1f, 1.2f) : Draw(2.0f, 9.0f); }
    // One in four sits exactly on a cell border, the corner of four cells.
    Vector3 RandomPosition(int i)
    {
        if (i % 4 == 1) {
            const float cell = GetParam();
            const float span = std::floor(40.0f / cell);
            const float x = cell * std::round(Draw(-span, span));
            const float y = Draw(-1, 6);
            const float z = cell * std::round(Draw(-span, span));
            return {x, y, z};
        }
        const float x = Draw(-40, 40);
        const float y = Draw(-1, 6);
        const float z = Draw(-40, 40);
        return {x, y, z};
    }

    void AddSphere(const std::string& name, Vector3 position, float radius, bool trigger)
    {
        SphereCollider* sphere = Sphere(name, position, radius, trigger);
        m_Known.push_back({sphere, false, position, radius, {}, trigger});
        if (trigger)
            Listen(sphere);
    }
    void AddBox(const std::string& name, Vector3 position, Vector3 size, bool trigger)
    {
        BoxCollider* box = Box(name, position, size, trigger);
        m_Known.push_back({box, true, position, 0.0f, size * 0.5f, trigger});
        if (trigger)
            Listen(box);
    }

    void MoveSpheres()
    {
        for (int i = 0; i < int(m_Known.size()); ++i) {
            Known& known = m_Known[i];
            if (known.IsBox || i % 3 != 0)
                continue;
            known.Center = RandomPosition(i);
            MoveTo(known.Body, known.Center);
        }
    }

    // (listener, other) for every overlapping pair with a trigger, from the hand-made list.
    std::set<std::pair<std::string, std::string>> ExpectedInside() const
    {
        std::set<std::pair<std::string, std::string>> inside;
        for (std::size_t i = 0; i < m_Known.size(); ++i)
            for (std::size_t j = i + 1; j < m_Known.size(); ++j) {
                const Known& a = m_Known[i];
                const Known& b = m_Known[j];
                if (!(a.Trigger || b.Trigger) || !HandOverlap(a, b))
                    continue;
                if (a.Trigger)
                    inside.emplace(NameOf(a), NameOf(b));
                if (b.Trigger)
                    inside.emplace(NameOf(b), NameOf(a));
            }
        return inside;
    }

    // Replays the notices: each exit must follow an enter of the same pair.
    std::set<std::pair<std::string, std::string>> HeardInside() const
    {
        std::set<std::pair<std::string, std::string>> inside;
        for (const KavTest::Notice& notice : Notices->All()) {
            const std::pair<std::string, std::string> pair{notice.Listener, notice.Other};
            if (notice.Enter)
                EXPECT_TRUE(inside.insert(pair).second) << "second enter " << pair.first << " " << pair.second;
            else
                EXPECT_EQ(inside.erase(pair), 1u) << "exit without enter " << pair.first << " " << pair.second;
        }
        return inside;
    }

    std::vector<Known> m_Known;

private:
    std::mt19937 m_Random{20260101u};
};

TEST_P(PhysicsGridTest, TheStepFindsEveryOverlapWhateverTheCells)
{
    Frames(1);
    const auto expected = ExpectedInside();
    ASSERT_GT(expected.size(), 500u); // the storm box alone holds every enemy
    EXPECT_EQ(HeardInside(), expected);

    for (int round = 0; round < 3; ++round) {
        MoveSpheres();
        Frames(1);
        EXPECT_EQ(HeardInside(), ExpectedInside()) << "after move " << round;
    }
}

TEST_P(PhysicsGridTest, QueriesFindEveryOverlapWhateverTheCells)
{
    const Vector3 centres[] = {{0, 0, 0}, {GetParam(), 0, -GetParam()}, {37, 2, 37}, {-20, 0, 5}};
    for (const Vector3 centre : centres)
        for (const float radius : {0.5f, 3.0f, 15.0f}) {
            const Known probe{nullptr, false, centre, radius, {}, false};
            std::vector<std::string> expected;
            for (const Known& known : m_Known)
                if (HandOverlap(probe, known))
                    expected.push_back(NameOf(known));
            EXPECT_EQ(Names(World().OverlapSphere(centre, radius)), expected) << centre.x << " " << radius;
        }
}

// The nearest collider the ray enters, by scanning every known collider's own shape.
const Known* ScannedHit(const std::vector<Known>& known, Vector3 origin, Vector3 direction, float maxDistance,
                        float& distance)
{
    const Known* nearest = nullptr;
    for (const Known& each : known) {
        ShapeRayHit hit;
        if (each.Body->IsRegistered() &&
            IntersectRay(each.Body->WorldShape(), origin, direction.Normalized(), maxDistance, hit) &&
            (!nearest || hit.Distance < distance)) {
            nearest = &each;
            distance = hit.Distance;
        }
    }
    return nearest;
}

TEST_P(PhysicsGridTest, QueriesThroughTheStepsGridAnswerAsTheScanDoes)
{
    Frames(1);
    // Some colliders change after the step in ways a grid must not miss: one leaves, one grows.
    auto* leaving = m_Known[40].Body;
    leaving->GetGameObject().SetActive(false);
    auto* growing = dynamic_cast<SphereCollider*>(m_Known[41].Body);
    ASSERT_NE(growing, nullptr);
    growing->SetRadius(7.0f);
    m_Known[41].Radius = 7.0f;
    Frames(1);
    ASSERT_TRUE(World().GridHolds());

    std::mt19937 random{99u};
    auto draw = [&random](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    for (int round = 0; round < 2; ++round) {
        for (int c = 0; c < 40; ++c) {
            const Vector3 centre{draw(-50, 50), draw(-2, 8), draw(-50, 50)};
            const float radius = c % 10 == 0 ? 0.0f : draw(0.0f, 20.0f);
            const e_QueryTriggers triggers = c % 2 ? e_QueryTriggers::Ignore : e_QueryTriggers::Include;
            const Known probe{nullptr, false, centre, radius, {}, false};
            std::vector<std::string> expected;
            for (const Known& known : m_Known)
                if (known.Body->IsRegistered() && !(known.Trigger && triggers == e_QueryTriggers::Ignore) &&
                    HandOverlap(probe, known))
                    expected.push_back(NameOf(known));
            EXPECT_EQ(Names(World().OverlapSphere(centre, radius, EVERYTHING_MASK, triggers)), expected)
                << "round " << round << " case " << c;

            const Vector3 origin{draw(-60, 60), draw(0, 8), draw(-60, 60)};
            const Vector3 direction{draw(-1, 1), draw(-0.3f, 0.3f), draw(-1, 1)};
            if (direction.SqrMagnitude() < 1e-4f)
                continue;
            const float maxDistance = c % 7 == 0 ? std::numeric_limits<float>::infinity() : draw(0.0f, 60.0f);
            float scannedDistance = 0.0f;
            const Known* scanned = ScannedHit(m_Known, origin, direction, maxDistance, scannedDistance);
            RaycastHit hit;
            const bool found = World().Raycast({origin, direction}, maxDistance, EVERYTHING_MASK, hit);
            ASSERT_EQ(found, scanned != nullptr) << "round " << round << " ray " << c;
            if (found) {
                EXPECT_FLOAT_EQ(hit.Distance, scannedDistance) << "round " << round << " ray " << c;
            }
        }
        // The second round asks the same after a move: the grid no longer holds, the scan answers.
        MoveSpheres();
        EXPECT_FALSE(World().GridHolds());
    }
}

INSTANTIATE_TEST_SUITE_P(CellSizes, PhysicsGridTest, ::testing::Values(0.5f, 1.0f, 4.0f, 16.0f, 1000.0f),
                         [](const auto& info) { return "Cell" + std::to_string(int(info.param * 10)); });

} // namespace
