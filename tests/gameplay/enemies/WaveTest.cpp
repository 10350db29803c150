// Waves as the spawner composes and plays them: how many enemies, where the boss enters and
// after which spawn, boss levels by global number, a boss kill that ends the wave, and what the
// HUD is told of each wave (its strength, the time until the next level).

#include "gameplay/enemies/EnemyFieldFixture.h"

#include "engine/camera/VirtualCamera.h"
#include "gameplay/cameras/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using Kav::Gameplay::Enemies::Enemy;

class WaveTest : public KavTest::EnemyFieldFixture {};

TEST_F(WaveTest, EnemiesPerWaveFiveToEightGivesFiveSixOrSevenNeverEight)
{
    UseChapters(KavTest::FieldChapters("[5, 8]", 0));
    StartField();
    std::set<std::size_t> counts;
    for (int level = 2; level < 80; ++level) {
        Enemies().SpawnNextWave(level, 0);
        counts.insert(Enemies().WaveKinds().size());
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{5, 6, 7}));
}

TEST_F(WaveTest, EqualBoundsGiveExactlyThatMany)
{
    UseChapters(KavTest::FieldChapters("[4, 4]", 0));
    StartField();
    EXPECT_EQ(Enemies().WaveKinds().size(), 4u);
    Advance(1.0 + 4 * 1.0 + 0.1);
    EXPECT_EQ(Enemies().CurrentEnemyCount(), 4);
}

TEST_F(WaveTest, BossLevelsFollowTheGlobalLevelNumber)
{
    UseChapters(KavTest::FieldChapters("[1, 1]", 10));
    StartField();
    for (int level : {10, 20, 30})
        EXPECT_TRUE(Enemies().IsBossOnLevel(level)) << level;
    for (int level : {1, 9, 11, 25})
        EXPECT_FALSE(Enemies().IsBossOnLevel(level)) << level;
}

struct BossPlacementCase {
    int Regulars;
    int RegularsBeforeBoss;
};

class BossPlacementTest : public KavTest::EnemyFieldFixture, public testing::WithParamInterface<BossPlacementCase> {};

TEST_P(BossPlacementTest, TheBossEntersRightAfterItsRegularSpawnFurtherOut)
{
    // Appended rather than "[" + ...: GCC 12 warns falsely (-Wrestrict) on a literal-first +.
    std::string perWave = "[";
    perWave += std::to_string(GetParam().Regulars);
    perWave += ", ";
    perWave += std::to_string(GetParam().Regulars);
    perWave += "]";
    UseChapters(KavTest::FieldChapters(perWave, -1));
    StartField(); // level 1 is a boss level; its first spawn comes 1 s after the level began
    EXPECT_TRUE(Enemies().BossLevel());

    Advance(1.0 + GetParam().RegularsBeforeBoss - 1 + 0.5);
    ASSERT_EQ(CountEnemies(true), 1);
    EXPECT_EQ(CountEnemies(false), GetParam().RegularsBeforeBoss);

    const Enemy* boss = nullptr;
    for (const auto& enemy : Enemies().CurrentEnemies())
        if (enemy && enemy->IsBoss())
            boss = enemy.Get();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GoldPerEnemy(), 50.0f);
    // It entered 1.6 x (range 10 + spawn radius 5) out and has barely left its spawn pause.
    EXPECT_NEAR(DistanceToTower(*boss), 1.6f * (TOWER_RANGE_F + 5.0f), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Waves, BossPlacementTest,
                         testing::Values(BossPlacementCase{9, 1}, BossPlacementCase{25, 3}),
                         [](const auto& info) { return std::to_string(info.param.Regulars) + "Regulars"; });

TEST_F(WaveTest, KillingTheBossEndsTheSpawningAndTheFieldDiesWithRewards)
{
    UseChapters(KavTest::FieldChapters("[9, 9]", -1));
    StartField();
    Advance(1.5); // the first regular and the boss are in
    ASSERT_EQ(CountEnemies(true), 1);
    Advance(2.0); // two more regulars
    ASSERT_EQ(CountEnemies(false), 3);

    for (const auto& enemy : Enemies().CurrentEnemies())
        if (enemy && enemy->IsBoss())
            enemy->KillEnemy();
    EXPECT_TRUE(Enemies().BossDead());
    const float expBefore = Stats().Exp.Value;

    Advance(0.5); // the boss sequence kills the field after 0.4 s
    EXPECT_EQ(Enemies().CurrentEnemyCount(), 0);
    Advance(5.0);
    EXPECT_EQ(Enemies().CurrentEnemyCount(), 0); // no further spawns
    EXPECT_EQ(Enemies().GetKilledEnemies(), 4);
    EXPECT_EQ(Run().BossesKilled(), 1);
    EXPECT_GE(Stats().Exp.Value, expBefore + 3 * 3.0f);
}

TEST_F(WaveTest, TheLevelEndsAfterItsLastSpawnAndTheAfterWaveDelay)
{
    UseChapters(KavTest::FieldChapters("[3, 3]", 0));
    StartField(); // spawns at 1, 2 and 3 s into the level, each followed by a 1 s wait
    Advance(1.0 + 3 * 1.0 + 2.0 - 0.1);
    EXPECT_EQ(Run().CurrentLevel(), 1);
    Advance(0.2);
    EXPECT_EQ(Run().CurrentLevel(), 2);
}

// The field's enemies have 40 health and 4 damage at every level: a wave of three walkers shows
// those as its strength, and its level lasts its three waits of 1 s plus the delays of 1 s before
// and 2 s after it.
TEST_F(WaveTest, AWaveTellsTheHudItsStrengthAndHowLongItsLevelLasts)
{
    UseChapters(KavTest::FieldChapters("[3, 3]", 0));
    StartField();
    EXPECT_EQ(Hud().EnemyDamageText(), "4");
    EXPECT_EQ(Hud().EnemyHealthText(), "40");
    EXPECT_FLOAT_EQ(Enemies().TimeToNextLevel(), 6.0f);

    // Level 2 comes after exactly that long.
    Advance(6.0 - 0.05);
    EXPECT_EQ(Run().CurrentLevel(), 1);
    Advance(0.1);
    EXPECT_EQ(Run().CurrentLevel(), 2);
}

// The shipped first chapter, cut to waves of three: level 1 rolls only skeletons (18 health and
// 2.2 damage, rounded to 2, at enemy level 1), so the status bar reads 2 and 18.
class ShippedWaveTest : public KavTest::RunSceneFixture {
protected:
    ShippedWaveTest()
    {
        const std::string error = Kav::Gameplay::LoadRunContent(KAV_CONTENT_DIR, Content);
        EXPECT_TRUE(error.empty()) << error;
        Content.Progression.AllChapters[0].EnemiesPerWave = {3, 3};
    }
};

TEST_F(ShippedWaveTest, AThreeSkeletonFirstLevelShowsTheSkeletonsStrength)
{
    StartRunAtLevelOne();
    ASSERT_EQ(Enemies().WaveKinds().size(), 3u);
    for (const auto* kind : Enemies().WaveKinds())
        EXPECT_EQ(kind->Name, "Skeleton");
    EXPECT_EQ(Hud().EnemyDamageText(), "2");
    EXPECT_EQ(Hud().EnemyHealthText(), "18");
}

TEST_F(WaveTest, TheStrengthIsTheAverageOfTheRolledKindsRoundedToHundredths)
{
    // Walkers of 40 and archers of 40 x 1.37 health, 4 and 4 x 1.13 damage, rolled at random.
    Kav::Metagame::Enemies::EnemySettings& archer = *Content.Enemies.Find("Archer");
    archer.HealthMultiplier = 1.37f;
    archer.DamageMultiplier = 1.13f;
    // Both chapters roll the same: the first chapter's table is the first occurrence.
    std::string chapters = KavTest::FieldChapters("[7, 7]", 0);
    const std::string walkers = R"("Regulars", "Items": [{"Item": "Walker", "Frequency": 1, "RankRange": [1, -1]})";
    chapters.replace(chapters.find(walkers), walkers.size(),
                     walkers + R"(, {"Item": "Archer", "Frequency": 1, "RankRange": [1, -1]})");
    UseChapters(chapters);
    StartField();
    std::set<std::size_t> archerCounts;
    for (int level = 2; level < 40; ++level) {
        Enemies().SpawnNextWave(level, 0);
        const auto& kinds = Enemies().WaveKinds();
        const auto archers = static_cast<std::size_t>(
            std::count_if(kinds.begin(), kinds.end(), [](const auto* kind) { return kind->Name == "Archer"; }));
        archerCounts.insert(archers);
        const double share = static_cast<double>(archers) / static_cast<double>(kinds.size());
        const double health = 40.0 * (1.0 - share) + 40.0 * 1.37 * share;
        const double damage = 4.0 * (1.0 - share) + 4.0 * 1.13 * share;
        SCOPED_TRACE(std::to_string(archers) + " archers of " + std::to_string(kinds.size()));
        EXPECT_NEAR(Enemies().CurrentWaveStrength().Health, std::round(health * 100.0) / 100.0, 1e-3);
        EXPECT_NEAR(Enemies().CurrentWaveStrength().Damage, std::round(damage * 100.0) / 100.0, 1e-3);
    }
    EXPECT_GT(archerCounts.size(), 2u); // the mix really varied
}

TEST_F(WaveTest, ABossLevelLeavesTheLevelStepToTheBossSequence)
{
    UseChapters(KavTest::FieldChapters("[1, 1]", -1));
    StartField();
    ASSERT_TRUE(Enemies().BossLevel());
    Advance(1.5); // the regular and the boss are in
    for (const auto& enemy : Enemies().CurrentEnemies())
        if (enemy && enemy->IsBoss())
            enemy->KillEnemy();
    auto* cameras = Kav::Gameplay::CameraManager::Instance;
    ASSERT_NE(cameras, nullptr);
    ASSERT_NE(cameras->BossCamera(), nullptr);
    EXPECT_LT(cameras->BossCamera()->Priority(), Kav::Gameplay::CameraManager::BOSS_PRIORITY);

    // 0.4 s after the boss fell the camera turns to it; it turns back when the gold is banked,
    // 0.3 + 1.5 + 2 s later, and the next level follows DelayAfterBoss (6 s) after that.
    Advance(0.45);
    EXPECT_EQ(cameras->BossCamera()->Priority(), Kav::Gameplay::CameraManager::BOSS_PRIORITY);
    Advance(3.7);
    EXPECT_EQ(cameras->BossCamera()->Priority(), Kav::Gameplay::CameraManager::BOSS_PRIORITY);
    Advance(0.1);
    EXPECT_LT(cameras->BossCamera()->Priority(), Kav::Gameplay::CameraManager::BOSS_PRIORITY);
    EXPECT_EQ(Run().CurrentLevel(), 1);
    Advance(6.1);
    EXPECT_EQ(Run().CurrentLevel(), 2);
}

} // namespace
