/*
 * Checks a scenery that carries the chapter's world past a tower that stays put, in two settings.
 * RoadTest builds the "Road" layout alone, with no run scene, and compares positions with the
 * times its speed gives; MovingChapterRunTest loads the whole scene and watches what the tower's
 * death, a revive and a chapter switch do to the world. Progress shows as a falling z of the
 * environment's own transform. A leg takes 5 s, so several waits end just past a multiple of that.
 */
#include "gameplay/environment/EnvironmentRunFixture.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "gameplay/environment/ChapterEnvironmentMoving.h"

#include <gtest/gtest.h>

namespace {

using Kav::Gameplay::Progression::BuildChapterEnvironment;
using Kav::Gameplay::Progression::ChapterEnvironmentMoving;
using Kav::Metagame::Progression::e_GameplayType;

constexpr float TOLERANCE_F = 1e-3f;

// "Road" on its own: 2 units per second, waypoints 10 and 20 units ahead, grounds 20 apart that
// jump 40 ahead when the leg to the second waypoint starts.
class RoadTest : public KavTest::EngineFixture {
protected:
    // Members are initialised from top to bottom, and Road's initialiser reads both Environments
    // and Parent, so this order must stay. Index 1 is the layout of Kind Moving, which the
    // static_cast relies on.
    Kav::Gameplay::Progression::EnvironmentContent Environments = KavTest::TestEnvironmentContent();
    Eng::Transform& Parent = Engine().CreateGameObject("EnvironmentManager")->GetTransform();
    ChapterEnvironmentMoving* Road = static_cast<ChapterEnvironmentMoving*>(
        BuildChapterEnvironment(Engine(), Environments.Environments[1], Parent));

    RoadTest() { Road->InitializeChapterEnvironment(e_GameplayType::Cart); }

    float WorldZ() const { return Road->GetTransform().Position().z; }
    Eng::Transform& Child(const char* name) const { return *Road->GetTransform().Find(name); }
};

TEST_F(RoadTest, BringsEachWaypointToTheTowerInTurn)
{
    // WayPointIndex is already one ahead of the leg under way: 1 while the world heads for
    // waypoint 0, and back to 0 on the second leg.
    Advance(2.5);
    EXPECT_NEAR(WorldZ(), -5.0f, TOLERANCE_F);
    EXPECT_EQ(Road->WayPointIndex(), 1);
    Advance(2.6); // the first waypoint arrived at 5 s; the second leg started
    EXPECT_NEAR(WorldZ(), -10.2f, 0.05f);
    EXPECT_EQ(Road->WayPointIndex(), 0);
    Advance(5.0);
    EXPECT_NEAR(WorldZ(), -20.2f, 0.05f);
    EXPECT_EQ(Road->GetTransform().Position().x, 0.0f);
    EXPECT_EQ(Road->GetTransform().Position().y, 0.0f);
}

// Half the jump of 40 is 20: WayPoint0 goes from 10 to 30 when its leg starts, WayPoint1 from 20
// to 40 when its own does. The goals thus run 10, 20, 30, 40 and every leg stays 10 units long.
TEST_F(RoadTest, GroundPiecesLeapfrogAndWaypointsAdvanceByHalfTheJump)
{
    // The first leg never switches grounds; the waypoint it heads for moves on for its next round.
    EXPECT_NEAR(Child("WayPoint0").LocalPosition().z, 30.0f, TOLERANCE_F);
    EXPECT_NEAR(Child("Ground0").LocalPosition().z, 0.0f, TOLERANCE_F);

    Advance(5.1); // the leg to waypoint 1 (the switch index) started
    EXPECT_NEAR(Child("Ground0").LocalPosition().z, 40.0f, TOLERANCE_F);
    EXPECT_NEAR(Child("Ground1").LocalPosition().z, 20.0f, TOLERANCE_F);
    EXPECT_EQ(Road->GroundIndex(), 1);
    EXPECT_NEAR(Child("WayPoint1").LocalPosition().z, 40.0f, TOLERANCE_F);

    // At 25.1 s, legs to waypoint 1 have started at 5, 15 and 25 s. They took Ground0 to 40,
    // Ground1 from 20 to 60 and Ground0 on to 80, which leaves the index at 1 again.
    Advance(20.0); // two more rounds: the second ground jumps next, then the first again
    EXPECT_NEAR(Child("Ground1").LocalPosition().z, 60.0f, TOLERANCE_F);
    EXPECT_NEAR(Child("Ground0").LocalPosition().z, 80.0f, TOLERANCE_F);
    EXPECT_EQ(Road->GroundIndex(), 1);
}

TEST_F(RoadTest, SpawnPointsStayPutWhileTheWorldMovesAndGoBackAtClear)
{
    ASSERT_TRUE(Road->HasSpawnPoints());
    ASSERT_EQ(Road->SpawnPoints().size(), 2u);
    Advance(3.0);
    const Eng::Transform* first = Road->SpawnPoints()[0].Get();
    EXPECT_NEAR(first->Position().z, 1.5f, TOLERANCE_F);
    EXPECT_FALSE(first->IsChildOf(Road->GetTransform()));

    // The road stands at z -6 by now. The point keeps its world position when it goes back under
    // the road, so its local z becomes 7.5, not the 1.5 of the layout.
    Road->ClearEnvironment();
    EXPECT_TRUE(first->IsChildOf(Road->GetTransform()));
    EXPECT_NEAR(first->Position().z, 1.5f, TOLERANCE_F);
}

TEST_F(RoadTest, SuppliesItsSpawningValues)
{
    EXPECT_TRUE(Road->IsMoving());
    EXPECT_FLOAT_EQ(Road->EnemySpeedMultiplier(), 1.3f);
    EXPECT_FLOAT_EQ(Road->EnemySpawnRadius(), 6.0f);
    for (int i = 0; i < 20; ++i) {
        const Eng::Vector3 point = Road->GetRandomSpawnPoint();
        EXPECT_TRUE(point == Eng::Vector3(0, 0, 1.5f) || point == Eng::Vector3(1.5f, 0, 0));
    }
}

class MovingChapterRunTest : public KavTest::EnvironmentRunFixture {};

TEST_F(MovingChapterRunTest, StopsAtTheTowersDeathAndResumesWhereItWasOnRevive)
{
    StartRunIn("Road", e_GameplayType::Cart);
    Advance(2.0);
    ASSERT_NE(Environment(), nullptr);
    const Eng::Transform& world = Environment()->GetTransform();
    const float before = world.Position().z;
    ASSERT_LT(before, -3.0f);

    KillTower();
    Advance(1.5);
    EXPECT_EQ(world.Position().z, before);

    // One second of travel is 2 units from where the world stopped. Had it made up for the 1.5 s
    // of standstill, it would be 3 units further on.
    Run().Revive(true);
    Advance(1.0);
    EXPECT_NEAR(world.Position().z, before - 2.0f, 0.05f);
}

TEST_F(MovingChapterRunTest, TurnsTheTowerTowardsTheFirstWaypointOnceTheTowerExists)
{
    StartRunIn("Road", e_GameplayType::Cart);
    Frames(2);
    auto* road = dynamic_cast<ChapterEnvironmentMoving*>(Environment());
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(road->LastTowerTurn().has_value());
    EXPECT_NEAR(road->LastTowerTurn()->Point.z, 10.0f, 0.2f);
    EXPECT_FLOAT_EQ(road->LastTowerTurn()->Seconds, ChapterEnvironmentMoving::FIRST_TURN_SECONDS_F);

    // Two seconds before the first waypoint arrives (5 s), the tower turns towards the next one.
    Advance(3.1);
    EXPECT_FLOAT_EQ(road->LastTowerTurn()->Seconds, ChapterEnvironmentMoving::TURN_SECONDS_F);
    EXPECT_NEAR(road->LastTowerTurn()->Point.z, 20.0f - 6.0f, 0.1f); // the world has come 6 units
}

TEST_F(MovingChapterRunTest, ChapterSwitchReplacesTheScenery)
{
    StartRunIn("Road", e_GameplayType::Cart);
    Frames(1);
    const Eng::Ref<Kav::Gameplay::Progression::ChapterEnvironment> road = Environment();
    ASSERT_TRUE(road->IsMoving());

    ASSERT_TRUE(Kav::Metagame::PersistantData::GetProgressionSettings().SwitchToNextChapter());
    Kav::Gameplay::Progression::EnvironmentManager::Instance->InitializeEnvironmentManager();
    Frames(1);
    // The Ref tests false once its object is destroyed, so the old scenery is really gone and not
    // merely no longer the current one.
    EXPECT_FALSE(road);
    ASSERT_NE(Environment(), nullptr);
    EXPECT_FALSE(Environment()->IsMoving());
    EXPECT_EQ(Environment()->GetGameObject().Name(), "Environment Field");
}

TEST_F(MovingChapterRunTest, AChapterNamingNoLayoutPlaysInTheFirstOfItsKindWithAWarning)
{
    // "Field" comes first in the content, but Ship needs a moving layout, so the fallback passes
    // over it.
    StartRunIn("Nowhere", e_GameplayType::Ship);
    ASSERT_NE(Environment(), nullptr);
    EXPECT_EQ(Environment()->GetGameObject().Name(), "Environment Road");
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "Chapter Ch_A: no environment named \"Nowhere\"; \"Road\" is used"));
}

} // namespace
