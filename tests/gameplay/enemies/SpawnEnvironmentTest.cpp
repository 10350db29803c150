// Where the wave spawner sends enemies in, and how fast, as the live scenery of the chapter says:
// its spawn points, its spawn radius, and in cart and ship chapters its speed factor and the moving
// world the enemies travel with.

#include "gameplay/enemies/EnemyFieldFixture.h"
#include "gameplay/environment/ChapterEnvironment.h"
#include "gameplay/environment/EnvironmentContent.h"
#include "gameplay/environment/EnvironmentManager.h"
#include "gameplay/run/RunContent.h"

#include <set>

namespace {

using Kav::Gameplay::Enemies::Enemy;
using Kav::Metagame::Progression::e_GameplayType;

// "Pit": one spawn point 1.5 ahead of the tower; "Plain": no spawn points and a radius of 2;
// "Road": a world that moves along +z with two spawn points and a speed factor of 1.3.
const char* const SPAWN_ENVIRONMENTS = R"({
  "Environments": [
    {"Name": "Pit", "Kind": "Static", "EnemySpawnRadius": 9, "SpawnPoints": [[0, 0, 1.5]]},
    {"Name": "Plain", "Kind": "Static", "EnemySpawnRadius": 2},
    {"Name": "Road", "Kind": "Moving", "SpawnPoints": [[0, 0, 1.5], [1.5, 0, 0]],
     "Grounds": [[0, 0, 0]], "WayPoints": [[0, 0, 10], [0, 0, 20]], "SwitchGroundIndex": 1,
     "MoveDuration": 0.5, "EnemySpeedMultiplier": 1.3, "MoveGroundsBy": [0, 0, 40]}
  ],
  "RunCameras": {
    "TowerRange": [8, 20], "CameraDistances": [10, 20], "GUIMask": 32, "BlendSeconds": 0,
    "TowerCamera": {"Priority": 10, "Rotation": [55, 0, 0]},
    "UpgradesCamera": {"Priority": 0, "Rotation": [55, 0, 0]},
    "BossCamera": {"Priority": 0, "Rotation": [40, 0, 0]},
    "SuperSpeedCamera": {"Priority": 0, "Rotation": [65, 0, 0]}
  },
  "MenuCameras": {
    "BookClosedCamera": {"Position": [0, 6, -7], "Rotation": [40, 0, 0]},
    "BookOpenCamera": {"Position": [0, 4, -3], "Rotation": [55, 0, 0]},
    "MenuCamera": {"Position": [0, 9, -12], "Rotation": [35, 0, 0]},
    "BlendSeconds": 0
  }
})";

class SpawnEnvironmentTest : public KavTest::EnemyFieldFixture {
protected:
    SpawnEnvironmentTest()
    {
        Content.Environment = KavTest::LoadTestContent<Kav::Gameplay::Progression::EnvironmentContent>(
            SPAWN_ENVIRONMENTS, "environments.json");
    }

    // The first chapter plays in the named scenery, the second on "Plain".
    void StartFieldIn(const std::string& environment, e_GameplayType type, int maxLevel = 30)
    {
        auto& chapters = Content.Progression.AllChapters;
        chapters[0].Environment.Name = environment;
        chapters[0].GameplayType = type;
        chapters[0].MaxLevel = maxLevel;
        chapters[1].Environment.Name = "Plain";
        StartField();
    }

    Kav::Gameplay::Progression::ChapterEnvironment& Scenery()
    {
        return *Kav::Gameplay::Progression::EnvironmentManager::Instance->CurrentChapterEnvironment();
    }
};

TEST_F(SpawnEnvironmentTest, AnEnvironmentWithOneSpawnPointSendsEveryEnemyThere)
{
    StartFieldIn("Pit", e_GameplayType::Tower);
    // range 10 x the point's offset from the tower; the boss 1.6 times as far; the radius unused.
    for (int i = 0; i < 8; ++i) {
        const Enemy& walker = Spawn("Walker");
        EXPECT_NEAR(walker.GetTransform().Position().x, 0.0f, 1e-4f);
        EXPECT_NEAR(walker.GetTransform().Position().z, 15.0f, 1e-4f);
    }
    const Enemy& archer = Spawn("Archer");
    EXPECT_NEAR(archer.GetTransform().Position().z, 15.0f, 1e-4f);
    EXPECT_FLOAT_EQ(archer.GetTransform().Position().y, Kav::Gameplay::Enemies::EnemyManager::AIR_HEIGHT_F);
    EXPECT_NEAR(Spawn("King", true).GetTransform().Position().z, 24.0f, 1e-4f);
}

TEST_F(SpawnEnvironmentTest, TheWavesOwnSpawnsUseTheSpawnPointsToo)
{
    UseChapters(KavTest::FieldChapters("[4, 4]", 0));
    StartFieldIn("Pit", e_GameplayType::Tower);
    Advance(1.0 + 3 * 1.0 + 0.02); // the four spawns of level 1, before they walk far
    ASSERT_EQ(Enemies().CurrentEnemyCount(), 4);
    for (const auto& enemy : Enemies().CurrentEnemies()) {
        EXPECT_NEAR(enemy->GetTransform().Position().x, 0.0f, 1e-3f);
        EXPECT_GT(enemy->GetTransform().Position().z, 8.0f);
    }
}

TEST_F(SpawnEnvironmentTest, WithoutSpawnPointsEnemiesEnterOnTheRangePlusTheEnvironmentsRadius)
{
    StartFieldIn("Plain", e_GameplayType::Tower);
    std::set<int> directions;
    for (int i = 0; i < 12; ++i) {
        const Enemy& walker = Spawn("Walker");
        EXPECT_NEAR(DistanceToTower(walker), TOWER_RANGE_F + 2.0f, 1e-3f);
        directions.insert(static_cast<int>(walker.GetTransform().Position().x > 0.0f) +
                          2 * static_cast<int>(walker.GetTransform().Position().z > 0.0f));
    }
    EXPECT_GT(directions.size(), 2u); // all round the tower, not from one side
}

TEST_F(SpawnEnvironmentTest, InAMovingChapterEnemiesRunFasterAndTravelWithTheWorld)
{
    StartFieldIn("Road", e_GameplayType::Cart);
    EXPECT_FLOAT_EQ(Enemies().EnemySpeedMultiplier(), 1.3f);
    ASSERT_TRUE(Scenery().IsMoving());
    Advance(1.0); // the world has moved on by 2 units
    const Enemy& walker = Spawn("Walker");
    EXPECT_TRUE(walker.GetTransform().IsChildOf(Scenery().GetTransform()));
    // Spawn points stay where they are while the world moves: the enemy still enters ahead.
    const Eng::Vector3 entered = walker.GetTransform().Position();
    EXPECT_TRUE(std::abs(entered.z - 15.0f) < 1e-3f || std::abs(entered.x - 15.0f) < 1e-3f)
        << entered.x << ", " << entered.z;
}

TEST_F(SpawnEnvironmentTest, AStandingChapterAfterAMovingOneDropsTheWorldAndItsSpeed)
{
    UseChapters(KavTest::FieldChapters("[0, 0]", 0, "Cart"));
    StartFieldIn("Road", e_GameplayType::Cart, 1);
    ASSERT_FLOAT_EQ(Enemies().EnemySpeedMultiplier(), 1.3f);
    Advance(3.0 + 4.9 + 0.1); // level 1, the chapter switch, level 2 begins on "Plain"
    ASSERT_EQ(Run().CurrentLevel(), 2);
    EXPECT_FLOAT_EQ(Enemies().EnemySpeedMultiplier(), 1.0f);
    EXPECT_EQ(Enemies().GetTransform().Parent(), nullptr);
    EXPECT_FALSE(Scenery().HasSpawnPoints());
    EXPECT_NEAR(DistanceToTower(Spawn("Walker")), TOWER_RANGE_F + 2.0f, 1e-3f);
}

// In a cart or ship chapter the spawner hangs under the moving world, so a standing enemy is
// carried along at the world's speed (1 / MoveDuration units per second) and must walk back.
// Every kind that the chapter rolls must outrun the world by a clear margin, or it drifts out of
// range and a boss level never ends.
TEST(ShippedMovingChaptersTest, EveryEnemyOutrunsTheWorldItRidesOn)
{
    constexpr float MARGIN = 1.5f;
    Kav::Gameplay::RunContent content;
    ASSERT_EQ(Kav::Gameplay::LoadRunContent(KAV_CONTENT_DIR, content), "");
    int moving = 0;
    for (auto& chapter : content.Progression.AllChapters) {
        if (!chapter.IsMoving())
            continue;
        ++moving;
        const auto* layout = content.Environment.Find(chapter.Environment.Name);
        ASSERT_NE(layout, nullptr) << chapter.LevelID;
        ASSERT_EQ(layout->Kind, Kav::Gameplay::Progression::e_EnvironmentKind::Moving) << chapter.LevelID;
        const float worldSpeed = 1.0f / layout->MoveDuration;
        for (auto* table : {&chapter.EnemyRollTable(), &chapter.BossRollTable()})
            for (const auto& item : table->GetItems()) {
                const auto* kind = dynamic_cast<const Kav::Metagame::Enemies::EnemySettings*>(item.GetItem());
                ASSERT_NE(kind, nullptr);
                const float speed =
                    kind->RunCycleSpeed * kind->MovementAnimationMultiplier * layout->EnemySpeedMultiplier;
                EXPECT_GE(speed, MARGIN * worldSpeed) << chapter.LevelID << ": " << kind->Name;
            }
    }
    EXPECT_GE(moving, 2);
}

} // namespace
