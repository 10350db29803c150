// One enemy on the field: where it stops to attack, how its health takes hits, what the tower
// sees of damage in flight, freezing, and removal without rewards after a revive.

#include "gameplay/enemies/EnemyFieldFixture.h"
#include "gameplay/projectiles/Projectile.h"
#include "metagame/quests/QuestSettings.h"

namespace {

using Kav::Gameplay::Enemies::Enemy;
using Kav::Metagame::PersistantData;
using Kav::Metagame::Quests::e_QuestTrigger;

class EnemyTest : public KavTest::EnemyFieldFixture {};

// Distance is the expected gap to the tower. The ranged case is the tower's range times
// RangePercentage: 10 x 0.8 = 8.
struct StoppingCase {
    const char* Name;
    const char* Kind;
    bool Boss;
    float Distance;
};

// The fixture already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EnemyStoppingTest : public KavTest::EnemyFieldFixture, public testing::WithParamInterface<StoppingCase> {};

TEST_P(EnemyStoppingTest, WalksUpToItsAttackDistanceThenStandsAndHitsTheTower)
{
    StartField();
    // StartField has just made the tower invincible; without this the health check at the end
    // could not see any hits.
    Tower().Invincible = false;
    const float healthBefore = Tower().CurrentHealth();
    Enemy& enemy = Spawn(GetParam().Kind, GetParam().Boss);
    EXPECT_FLOAT_EQ(enemy.StoppingDistance(), GetParam().Distance);

    // At 2 units per second this is time for 40 units, enough to arrive and also to attack.
    Advance(20.0);
    // It re-checks every 0.05 s at 2 units per second: it stops within one tick past the line.
    EXPECT_FALSE(enemy.IsMoving());
    EXPECT_LE(DistanceToTower(enemy), GetParam().Distance);
    // One tick covers 0.05 x 2 = 0.1 units, and the window of 0.15 leaves half a tick to spare. A
    // Walker must end up between 2.65 and 2.8.
    EXPECT_GT(DistanceToTower(enemy), GetParam().Distance - 0.15f);
    EXPECT_LT(Tower().CurrentHealth(), healthBefore);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyStoppingTest,
                         testing::Values(StoppingCase{"Melee", "Walker", false, 2.8f},
                                         StoppingCase{"MeleeBoss", "King", true, 4.3f},
                                         StoppingCase{"RangedAtRangeTen", "Archer", false, 8.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EnemyTest, ARangeUpgradeAfterSpawningLeavesARangedEnemysDistance)
{
    StartField();
    Enemy& enemy = Spawn("Archer");
    Stats().Range.BaseValue = 20.0f;
    // The new base takes effect through this recalculation at the current level. With no growth
    // per level the range becomes 20.
    Stats().Range.CalculateLeveledValue(Stats().Range.Level());
    // The first archer keeps 10 x 0.8 = 8 from its spawn, while one spawned now gets 20 x 0.8 =
    // 16.
    EXPECT_FLOAT_EQ(enemy.StoppingDistance(), 8.0f);
    EXPECT_FLOAT_EQ(Spawn("Archer").StoppingDistance(), 16.0f);
}

TEST_F(EnemyTest, DamageBeyondHealthClampsToZeroKillsOnceAndAfterwardsChangesNothing)
{
    StartField();
    Enemy& enemy = Spawn("Walker");
    ASSERT_EQ(enemy.MaxHealth(), 40.0f);

    enemy.TakeDamage(15.0f, false, nullptr);
    EXPECT_EQ(enemy.CurrentHealth(), 25.0f);
    EXPECT_FALSE(enemy.IsDead());

    // 25 health is left, so an unclamped result would be -75.
    enemy.TakeDamage(100.0f, false, nullptr);
    EXPECT_EQ(enemy.CurrentHealth(), 0.0f);
    EXPECT_TRUE(enemy.IsDead());
    // No frame has passed since the hit: the enemy leaves the count at the moment of death,
    // although its object stays on for the dissolve.
    EXPECT_EQ(Enemies().CurrentEnemyCount(), 0);
    EXPECT_EQ(Enemies().GetKilledEnemies(), 1);

    enemy.TakeDamage(100.0f, false, nullptr);
    // Time for a second kill to show in the counters. The reads below need the dead enemy's object
    // to last longer than this second.
    Advance(1.0);
    EXPECT_EQ(enemy.CurrentHealth(), 0.0f);
    EXPECT_EQ(Enemies().GetKilledEnemies(), 1);
    EXPECT_EQ(Stats().Exp.Value, 3.0f); // one kill's exp
    EXPECT_EQ(PersistantData::GetQuestSettings().ReportedProgress(e_QuestTrigger::KillEnemies), 1);
    // The Walker's EnemyType is Skeleton, so one kill reports to the general trigger and to the
    // skeleton one.
    EXPECT_EQ(PersistantData::GetQuestSettings().ReportedProgress(e_QuestTrigger::KillSkeletons), 1);
}

TEST_F(EnemyTest, ADeadEnemyIsRemovedAfterItsDissolve)
{
    StartField();
    // The Ref turns false once its object is destroyed, which a plain pointer could not show. The
    // checks lie 0.1 s on either side of the removal delay.
    Eng::Ref<Enemy> enemy = &Spawn("Walker");
    enemy->KillEnemy();
    Advance(Enemy::REMOVAL_DELAY_F - 0.1);
    EXPECT_TRUE(enemy);
    Advance(0.2);
    EXPECT_FALSE(enemy);
}

TEST_F(EnemyTest, DamageInFlightThatCoversTheHealthTakesItOutOfTheTowersChoice)
{
    StartField();
    Enemy& enemy = Spawn("Walker");
    // 39 of 40 leaves the enemy a valid target. The next point makes the pending damage equal to
    // its health, and equality already counts as covered.
    enemy.AddAcumulatedDamage(39.0f);
    EXPECT_TRUE(enemy.CanBeAttacked());
    enemy.AddAcumulatedDamage(1.0f);
    EXPECT_FALSE(enemy.CanBeAttacked());
    EXPECT_TRUE(enemy.IsAlive()); // nothing has landed yet
}

TEST_F(EnemyTest, RemovalAfterAReviveGivesNoCoinsExpOrQuestProgress)
{
    Store().SetInt("GamesPlayed_1", 5);
    StartField();
    Stats().AddExp(20.0f, false);
    for (int i = 0; i < 3; ++i)
        Spawn("Walker");
    Tower().Invincible = false;
    KillTower();
    Advance(2.5);
    EXPECT_TRUE(AllEnemiesStopped());
    // Taken after the tower's fall and before the revive, so that any later difference comes from
    // the revive and the removal.
    const float exp = Stats().Exp.Value;
    const float gold = Stats().CollectedGold.Value;

    Run().Revive(true);
    EXPECT_EQ(Enemies().CurrentEnemyCount(), 0);
    Advance(3.0);
    // Only the revive's own experience is added. Three rewarded kills would have brought 9 more.
    EXPECT_EQ(Stats().Exp.Value, exp + static_cast<float>(Run().ReviveAdExperience()));
    EXPECT_EQ(Stats().CollectedGold.Value, gold);
    EXPECT_EQ(Enemies().AccumulatedGold(), 0);
    EXPECT_TRUE(Enemies().SpawnedGoldCoins().empty());
    EXPECT_EQ(PersistantData::GetQuestSettings().ReportedProgress(e_QuestTrigger::KillEnemies), 0);
    // The removed enemies still count as killed here, although the quests saw none of them.
    EXPECT_EQ(Enemies().GetKilledEnemies(), 3);
}

TEST_F(EnemyTest, ARangedEnemysShotFliesFromItsProjectilePointAndGoesAwayWithIt)
{
    StartField();
    Enemy& archer = Spawn("Archer");
    Eng::Transform* point = archer.GetTransform().Find("ProjectileTarget");
    ASSERT_NE(point, nullptr);
    Eng::Ref<Kav::Gameplay::Towers::Projectile> shot;
    // Looks for at most 400 x 0.05 = 20 s and stops at the first shot. The steps must stay short:
    // at speed 10 a shot needs about 0.8 s for 8 units, so a coarse step could miss its whole
    // flight.
    for (int step = 0; step < 400 && !shot; ++step) {
        Advance(0.05);
        for (Eng::Transform* child : point->Children())
            if (auto* projectile = child->GetGameObject().GetComponent<Kav::Gameplay::Towers::Projectile>())
                shot = projectile;
    }
    ASSERT_TRUE(shot) << "the archer never shot";
    EXPECT_TRUE(shot->IsProjectileActive());

    // The archer's object goes before the shot lands: the shot goes with it and never hits.
    Engine().Destroy(&archer.GetGameObject());
    // In flight the shot is a child of the archer's projectile point, so destroying the archer
    // takes it along and the Ref empties.
    Frames(1);
    EXPECT_FALSE(shot);
}

// SpeedAfterFiveSeconds is a fraction of the unfrozen speed: 0.5 means still frozen, 1 means
// recovered.
struct FreezeCase {
    const char* Name;
    const char* ChapterKind;
    float SpeedAfterFiveSeconds;
};

class EnemyFreezeTest : public KavTest::EnemyFieldFixture, public testing::WithParamInterface<FreezeCase> {};

TEST_P(EnemyFreezeTest, AFrozenEnemyRunsAtHalfSpeedUntilItWearsOffInMovingChaptersOnly)
{
    UseChapters(KavTest::FieldChapters("[0, 0]", 0, GetParam().ChapterKind));
    StartField();
    Enemy& enemy = Spawn("Walker");
    const float speed = enemy.RunSpeed();

    enemy.ApplyFreezing();
    EXPECT_TRUE(enemy.IsFreezing());
    EXPECT_FLOAT_EQ(enemy.RunSpeed(), speed * 0.5f);
    Advance(2.0);
    // The freeze lasts 3 s from the first call. Stacking would give a quarter of the speed, and a
    // restarted clock would run on to 2 + 3 = 5 s, when the last check is made.
    enemy.ApplyFreezing(); // again: changes nothing, not even the wear-off time
    EXPECT_FLOAT_EQ(enemy.RunSpeed(), speed * 0.5f);
    Advance(3.0);
    EXPECT_FLOAT_EQ(enemy.RunSpeed(), speed * GetParam().SpeedAfterFiveSeconds);
}

INSTANTIATE_TEST_SUITE_P(Chapters, EnemyFreezeTest,
                         testing::Values(FreezeCase{"Standing", "Tower", 0.5f}, FreezeCase{"Cart", "Cart", 1.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
