// Waves as the spawner composes and plays them: how many enemies, where the boss enters and
// after which spawn, boss levels by global number, and a boss kill that ends the wave.

#include "gameplay/enemies/EnemyFieldFixture.h"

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
    const std::string perWave = "[" + std::to_string(GetParam().Regulars) + ", " + std::to_string(GetParam().Regulars) + "]";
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

} // namespace
