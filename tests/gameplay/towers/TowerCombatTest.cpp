// The tower's combat: how often it fires and at whom, the rolls and damage rules of a shot, what
// reaches it after reflect and absorb, regeneration, death and revive, the frozen arrow, the
// skills' area effects and the range ring.

#include "core/systems/FormatNumber.h"
#include "core/systems/ObjectPool.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/effects/LineEffect.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/projectiles/Bomb.h"
#include "gameplay/projectiles/Projectile.h"
#include "gameplay/towers/RangeCircle2D.h"
#include "gameplay/towers/TowerGraphics.h"
#include "gameplay/towers/TowerSceneFixture.h"

#include <cmath>

namespace {

using Kav::Gameplay::Towers::Tower;

// Puts the tower through its combat rules with dummies that record damage twice: in Booked when an
// attack is committed, and in Hits when it lands. Rate of fire is therefore counted from Booked,
// while delays and final damage are read from Hits. Tests that need a shot ready begin with
// StartIdleRun, which also turns critical hits off so that damage is exact. Skill tests set
// CanShoot to false, which keeps ordinary shots out of the dummies' records. Tables of cases cover
// the rate of fire, the critical roll, shot damage and damage taken.
class TowerCombatTest : public KavTest::TowerSceneFixture {
protected:
    // The run has begun and the tower has stood idle long enough for its first shot to be ready.
    void StartIdleRun()
    {
        StartRun();
        SetStat(Stats().CriticalChance, 0.0f);
        Advance(1.0);
    }
};

// One rate of fire at one frame length. ExpectedShots is the total, including those of the frame
// in which the target enters.
struct RateCase {
    const char* Name;
    float AttackSpeed;
    double FrameSeconds;
    int Frames; // after the frame in which the target entered the range
    std::size_t ExpectedShots;
};

class AttackRateTest : public TowerCombatTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(AttackRateTest, ShotsFollowTheIntervalWithoutDrift)
{
    const RateCase& rate = GetParam();
    StartIdleRun();
    SetStat(Stats().AttackSpeed, rate.AttackSpeed);
    Frames(1, rate.FrameSeconds); // the idle timer settles at the new interval
    KavTest::TargetDummy& dummy = PlaceDummy({5.0f, 0.0f, 0.0f});

    Frames(1, rate.FrameSeconds);
    // The full timer is worth one shot and the frame adds its own share: at 100 shots a second and
    // 60 frames, 1 + 1.67 gives 2 shots at once.
    ASSERT_EQ(dummy.Booked.size(), static_cast<std::size_t>(std::floor(1.0 + rate.FrameSeconds * rate.AttackSpeed)))
        << "the first shot leaves in the frame the target enters";
    std::size_t previous = dummy.Booked.size();
    for (int frame = 0; frame < rate.Frames; ++frame) {
        Frames(1, rate.FrameSeconds);
        // A frame may owe a fraction more than its own time, so the limit is rounded up: 0.3 s at
        // 4 shots a second is 1.2 intervals, hence 2 at most.
        const std::size_t shots = dummy.Booked.size() - previous;
        // No frame skips a shot it was due, and none fires one early.
        EXPECT_LE(shots, static_cast<std::size_t>(std::ceil(rate.FrameSeconds * rate.AttackSpeed)));
        previous = dummy.Booked.size();
    }
    // For 5 shots a second, the entry frame plus 1800 more at 60 fps are 30.02 s, or 150.08
    // intervals; with the full timer that makes 151 whole shots.
    EXPECT_EQ(dummy.Booked.size(), rate.ExpectedShots);
}

// Shots = (the full timer at entry + every frame's time) ÷ the interval. Intervals of a whole number
// of frames are where summed frame steps would let a shot slip to the next frame.
INSTANTIATE_TEST_SUITE_P(Cases, AttackRateTest,
                         ::testing::Values(RateCase{"FifthOfASecondAtSixtyFps", 5.0f, 1.0 / 60.0, 1800, 151},
                                           RateCase{"ThreeTenthsAtSixtyFps", 3.33f, 1.0 / 60.0, 1800, 100},
                                           RateCase{"HalfSecondAtThirtyFps", 2.0f, 1.0 / 30.0, 900, 61},
                                           RateCase{"QuarterSecondInFramesOfThreeTenths", 4.0f, 0.3, 99, 121},
                                           RateCase{"IntervalShorterThanAFrame", 100.0f, 1.0 / 60.0, 60, 102}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TowerCombatTest, QuarterSecondShotsInFramesOfThreeTenthsComeOneOrTwoAFrame)
{
    StartIdleRun();
    SetStat(Stats().AttackSpeed, 4.0f);
    Frames(1, 0.3);
    KavTest::TargetDummy& dummy = PlaceDummy({5.0f, 0.0f, 0.0f});
    Frames(1, 0.3);
    // A frame of 0.3 s holds one interval of 0.25 s and leaves 0.05 s over, so the remainders add
    // up to one extra shot in every fifth frame.
    int doubles = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const std::size_t before = dummy.Booked.size();
        Frames(1, 0.3);
        const std::size_t shots = dummy.Booked.size() - before;
        EXPECT_TRUE(shots == 1 || shots == 2) << "frame " << frame << ": " << shots;
        doubles += shots == 2 ? 1 : 0;
    }
    EXPECT_EQ(doubles, 8); // 40 × 0.3 s hold 48 intervals of 0.25 s
}

// An interval below the shot timer's tolerance never brought the timer down: the frame's loop
// fired for ever. A frame now fires at most its cap.
TEST_F(TowerCombatTest, ARateOfFireBeyondTheShotTimerFiresAtMostTheCapAFrame)
{
    using Kav::Gameplay::Towers::Tower;
    StartIdleRun();
    // The interval becomes a millionth of a second, so one ordinary frame would owe thousands of
    // shots.
    SetStat(Stats().AttackSpeed, 1e6f);
    Frames(1);
    KavTest::TargetDummy& dummy = PlaceDummy({5.0f, 0.0f, 0.0f});
    for (int frame = 0; frame < 3; ++frame) {
        const std::size_t before = dummy.Booked.size();
        Frames(1);
        const std::size_t shots = dummy.Booked.size() - before;
        // The cap must limit the fire without stopping it, and must do so again in the following
        // frames.
        EXPECT_GT(shots, 0u) << "frame " << frame;
        EXPECT_LE(shots, static_cast<std::size_t>(Tower::MAX_SHOTS_PER_FRAME)) << "frame " << frame;
    }
}

TEST_F(TowerCombatTest, AnIdleTowerFiresTheMomentATargetEntersItsRange)
{
    StartIdleRun();
    // Waiting longer must not save up shots: after three idle seconds in all, the frame of entry
    // still fires just one.
    Advance(2.0);
    KavTest::TargetDummy& dummy = PlaceDummy({6.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(dummy.Booked.size(), 1u);
    ASSERT_EQ(Tower().PossibleTargets().size(), 1u);
}

TEST_F(TowerCombatTest, EachShotGoesToTheNearestListedEnemy)
{
    StartIdleRun();
    // The farther dummy is placed first, so choosing by order of arrival instead of distance would
    // fail the test.
    KavTest::TargetDummy& far = PlaceDummy({0.0f, 0.0f, 6.0f});
    KavTest::TargetDummy& near = PlaceDummy({-4.0f, 0.0f, 0.0f});
    KavTest::TargetDummy& outside = PlaceDummy({0.0f, 0.0f, 20.0f});
    Frames(1);
    EXPECT_EQ(near.Booked.size(), 1u);
    EXPECT_TRUE(far.Booked.empty());
    EXPECT_EQ(Tower().PossibleTargets().size(), 2u);

    near.GetGameObject().SetActive(false); // leaves the range
    // One second is one interval at the starting rate, so exactly one more shot is due, and it
    // goes to the enemy that is left.
    Advance(1.0);
    EXPECT_EQ(far.Booked.size(), 1u);
    EXPECT_TRUE(outside.Booked.empty());
}

TEST_F(TowerCombatTest, ShotLandsWithTheDamageItBookedAndTheTowerAsAttacker)
{
    StartIdleRun();
    KavTest::TargetDummy& dummy = PlaceDummy({5.0f, 0.0f, 0.0f}, 1.0f);
    // Long enough for the release after 0.3 s and the flight, but short of the second shot at 1 s,
    // so one booking and one hit are expected.
    Advance(0.6);
    ASSERT_EQ(dummy.Hits.size(), 1u);
    EXPECT_EQ(dummy.Hits[0].Damage, 10.0f);
    EXPECT_FALSE(dummy.Hits[0].Crit);
    EXPECT_EQ(dummy.Hits[0].Attacker, &Tower());
    EXPECT_EQ(dummy.Booked, std::vector<float>{10.0f});
}

struct CritCase {
    float Chance;
    double ExpectedRate;
};

// Calls the roll directly, without targets or shots, so the measured share depends on the chance
// alone.
class CriticalRollTest : public TowerCombatTest, public ::testing::WithParamInterface<CritCase> {};

TEST_P(CriticalRollTest, CritsAsOftenAsTheChanceAllows)
{
    StartRun();
    SetStat(Stats().CriticalChance, GetParam().Chance);
    // At a true rate of one half, 20000 rolls have a standard deviation of about 0.0035, so the
    // tolerance of 0.015 lies more than four of them away and a chance failure is rare.
    constexpr int ROLLS = 20000;
    int crits = 0;
    for (int i = 0; i < ROLLS; ++i)
        crits += Tower().GetCritical() ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(crits) / ROLLS, GetParam().ExpectedRate, 0.015);
}

// Below 90 the roll runs up to 120, so 60 crits half the time; from 90 on it runs up to 100.
INSTANTIATE_TEST_SUITE_P(Cases, CriticalRollTest,
                         ::testing::Values(CritCase{0.0f, 0.0}, CritCase{30.0f, 0.25}, CritCase{60.0f, 0.5},
                                           CritCase{89.0f, 89.0 / 120.0}, CritCase{90.0f, 0.9},
                                           CritCase{95.0f, 0.95}));

// One shot with its stats and distance. The bonus for distance comes before the critical
// multiplier: 100 grows to 118 at distance 9, and a multiplier of 2 makes that 236.
struct DamageCase {
    const char* Name;
    float Damage;
    float DamageOverRange;
    float CriticalMultiplier;
    float Distance;
    bool Crit;
    float Expected;
};

class ShotDamageTest : public TowerCombatTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ShotDamageTest, DistanceBonusAndCriticalRoundHalvesToEven)
{
    const DamageCase& shot = GetParam();
    StartRun();
    SetStat(Stats().Damage, shot.Damage);
    SetStat(Stats().DamageOverRange, shot.DamageOverRange);
    SetStat(Stats().CriticalMultiplier, shot.CriticalMultiplier);
    // The distance runs to the target's aim point, 1 unit above its feet.
    const float ground = std::sqrt(shot.Distance * shot.Distance - 1.0f);
    KavTest::TargetDummy& dummy = PlaceDummy({ground, 0.0f, 0.0f}, 1.0f);
    // The critical flag is passed in, so no roll is involved. Halves go to the even neighbour: 5 x
    // 2.5 = 12.5 becomes 12, and 5 x 1.5 = 7.5 becomes 8.
    EXPECT_EQ(Tower().GetDamage(shot.Crit, dummy), shot.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShotDamageTest,
                         ::testing::Values(DamageCase{"DistanceBonus", 100, 6, 1.5f, 9, false, 118},
                                           DamageCase{"NoBonusWithoutTheStat", 100, 0, 1.5f, 9, false, 100},
                                           DamageCase{"BonusThenCritical", 100, 6, 2, 9, true, 236},
                                           DamageCase{"CriticalHalfRoundsDown", 5, 0, 2.5f, 9, true, 12},
                                           DamageCase{"CriticalHalfRoundsUp", 5, 0, 1.5f, 9, true, 8}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct HitCase {
    const char* Name;
    float Damage;
    float Absorb;
    float Reflect;
    bool WithAttacker;
    bool Invincible;
    float ExpectedLoss;
    // An empty list means that nothing may be booked on the attacker or hit it.
    std::vector<float> ExpectedReflected;
};

class TowerHitTest : public TowerCombatTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TowerHitTest, ReflectThenAbsorbThenLoss)
{
    const HitCase& hit = GetParam();
    StartRun();
    Advance(1.0);
    // Reflection is a share of the tower's own Damage, not of the incoming hit: with 40 coming in,
    // a tenth of 55 rounds to 6, whereas a tenth of the hit would be 4.
    SetStat(Stats().Damage, 55.0f);
    SetStat(Stats().AbsorbDamage, hit.Absorb);
    SetStat(Stats().ReflectDamage, hit.Reflect);
    Tower().Invincible = hit.Invincible;
    // Stands far outside the range, so whatever it records comes from reflection and not from a
    // shot.
    KavTest::TargetDummy& attacker = PlaceDummy({30.0f, 0.0f, 0.0f});

    Tower().TakeDamage(hit.Damage, false, hit.WithAttacker ? &attacker : nullptr);

    // No time passes after the hit, so regeneration cannot blur the value. A hit of 5 with half
    // absorbed leaves 2.5, which rounds to the even 2, so 98 health remain.
    EXPECT_FLOAT_EQ(Tower().CurrentHealth(), 100.0f - hit.ExpectedLoss);
    EXPECT_EQ(attacker.DamageTaken(), hit.ExpectedReflected);
    EXPECT_EQ(attacker.Booked, hit.ExpectedReflected);
    for (const auto& reflected : attacker.Hits) {
        EXPECT_FALSE(reflected.Crit);
        EXPECT_EQ(reflected.Attacker, &Tower());
    }
    // An invincible tower shows a word instead of a number, and its loss is 0 although the
    // reflection still goes out.
    if (hit.Invincible)
        EXPECT_EQ(Hud().FloatingTexts(), std::vector<std::string>{"Invincible"});
    else
        EXPECT_EQ(Hud().FloatingDamageTakenTexts().back(), Kav::Core::Systems::FormatNumber::LetterFormat(hit.ExpectedLoss));
}

// 55 × 0.1 = 5.5 reflects as 6; 40 less a quarter is 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, TowerHitTest,
    ::testing::Values(HitCase{"ReflectAndAbsorb", 40, 0.25f, 0.1f, true, false, 30, {6.0f}},
                      HitCase{"NoAttackerNothingReflected", 40, 0.25f, 0.1f, false, false, 30, {}},
                      HitCase{"NoReflectStat", 40, 0.25f, 0.0f, true, false, 30, {}},
                      HitCase{"LossHalfRoundsToEven", 5, 0.5f, 0.0f, true, false, 2, {}},
                      HitCase{"InvincibleStillReflects", 40, 0.25f, 0.1f, true, true, 0, {6.0f}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TowerCombatTest, RegenerationRefillsEveryHalfSecondUpToTheMaximum)
{
    StartRun();
    Advance(1.0); // regeneration ticks at 0.6 s, 1.1 s, 1.6 s... after the start
    Tower().TakeDamage(10.0f, false, nullptr);
    Tower().SetMana(0.0f);
    // Runs from 1 s to 3 s and so takes in the ticks at 1.1, 1.6, 2.1 and 2.6 s: health goes from
    // 90 to 92, mana from 0 to 2.
    Advance(2.0);
    EXPECT_FLOAT_EQ(Tower().CurrentHealth(), 92.0f); // HealthRegen 1 × 0.5, four ticks
    EXPECT_FLOAT_EQ(Tower().Mana(), 2.0f);

    Tower().SetHealth(99.8f);
    // The tick at 3.1 s falls in this half second; 99.8 + 0.5 would be 100.3, so the result shows
    // the limit at the maximum.
    Advance(0.5);
    EXPECT_FLOAT_EQ(Tower().CurrentHealth(), 100.0f);
    EXPECT_FLOAT_EQ(Hud().HealthbarValue(), 1.0f);
    EXPECT_EQ(Hud().HealthbarText(), "100/100");
}

TEST_F(TowerCombatTest, DeathSinksTheTowerOnceAndReviveRaisesItAndRestartsRegeneration)
{
    Store().SetInt("GamesPlayed_1", 5);
    StartRunAtLevelOne();
    Stats().AddExp(50.0f, false);
    // Taken while the tower still stands, because the launcher moves on death and both the sunk
    // and the raised position are checked against this height.
    const float launcherHeight = Tower().CurrentGraphics()->GetLauncherPosition().y;

    Tower().TakeDamage(150.0f, false, nullptr);
    EXPECT_FALSE(Tower().IsAlive());
    // 150 damage against 100 health stops at 0 and does not go to -50.
    EXPECT_EQ(Tower().CurrentHealth(), 0.0f);
    Tower().TakeDamage(20.0f, false, nullptr); // a second hit after death
    EXPECT_EQ(Tower().CurrentHealth(), 0.0f);

    // Covers the sinking and also several half-second regeneration intervals, so a tick that still
    // ran would show up in the health.
    Advance(2.1);
    EXPECT_EQ(Tower().CurrentHealth(), 0.0f) << "no regeneration while dead";
    EXPECT_NEAR(Tower().GetTransform().Position().y, -(launcherHeight + 1.5f), 1e-4f);
    EXPECT_NEAR(Tower().References().LauncherBody->LocalPosition().y, 0.5f, 1e-4f);
    EXPECT_TRUE(Hud().RevivePopup().Shown);

    Run().Revive(true);
    EXPECT_TRUE(Tower().IsAlive());
    EXPECT_EQ(Tower().CurrentHealth(), 50.0f);
    // The rhythm starts over at the revive: its first tick comes after 0.6 s and adds 0.5 to the
    // 50.
    Advance(0.61);
    EXPECT_FLOAT_EQ(Tower().CurrentHealth(), 50.5f);
    // The tower needs longer to rise than to its first tick; 0.91 s after the revive it stands at
    // ground level with the launcher back at its old height.
    Advance(0.3);
    EXPECT_NEAR(Tower().GetTransform().Position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(Tower().References().LauncherBody->Position().y, launcherHeight, 1e-4f);
}

TEST_F(TowerCombatTest, DeadTowerHoldsFire)
{
    StartIdleRun();
    KavTest::TargetDummy& dummy = PlaceDummy({5.0f, 0.0f, 0.0f});
    // The tower dies before a frame has passed with the dummy in place, so no shot can have been
    // booked earlier.
    Tower().TakeDamage(1000.0f, false, nullptr);
    Advance(2.0);
    EXPECT_TRUE(dummy.Booked.empty());
}

// The card's frozen-arrow share applies to the frozen arrow itself (every third shot here), and the
// damage booked on the target matches what lands.
TEST_F(TowerCombatTest, FrozenArrowCarriesTheFrozenShareOfDamage)
{
    StartIdleRun();
    Stats().FrozenArrow = true;
    Stats().FrozenArrowCount = 3;
    Stats().FrozenArrowDamage = 0.5f;
    KavTest::TargetDummy& dummy = PlaceDummy({5.0f, 0.0f, 0.0f});
    const auto* frozenPool = Tower().FrozenProjectilePool();
    ASSERT_NE(frozenPool, nullptr);
    Advance(2.2); // shots at 0, 1 and 2 s, each released 0.3 s after it began
    EXPECT_EQ(frozenPool->GetAvailableObjects().size(), 1u);
    // 2.4 s in all: the shot begun at 2 s was released at 2.3 s and has not landed yet, so the
    // pool's single frozen arrow is out.
    Advance(0.2); // the third shot is in flight
    EXPECT_TRUE(frozenPool->GetAvailableObjects().empty());
    // Reaches 3.6 s, after the fourth shot of 3 s has landed and before the fifth at 4 s. The
    // third hit is 10 x 0.5 = 5, and the sum of 35 is the same for bookings and hits.
    Advance(1.2);
    EXPECT_EQ(dummy.DamageTaken(), (std::vector<float>{10.0f, 10.0f, 5.0f, 10.0f}));
    EXPECT_FLOAT_EQ(dummy.TotalBooked(), 35.0f);
    EXPECT_EQ(frozenPool->GetAvailableObjects().size(), 1u);
    EXPECT_FALSE(Tower().FrozenArrowPrepared());
}

TEST_F(TowerCombatTest, BombExplodesOnItsTargetAndReturnsToItsPoolAfterItsEffect)
{
    StartRun();
    Tower().CanShoot = false;
    EXPECT_FALSE(Tower().UseSkillBomb(1, 2.0f, 3.0f)) << "no enemy listed";
    KavTest::TargetDummy& target = PlaceDummy({5.0f, 0.0f, 0.0f});
    // 1.5 units from the target and so inside the blast of 3; the third dummy is 10 units away,
    // well outside.
    KavTest::TargetDummy& beside = PlaceDummy({6.5f, 0.0f, 0.0f});
    KavTest::TargetDummy& apart = PlaceDummy({-5.0f, 0.0f, 0.0f});
    // The bomb picks from the listed enemies, and the range lists them once a frame has passed.
    Frames(1);
    const auto& pool = *Tower().BombPool();
    ASSERT_EQ(pool.GetAvailableObjects().size(), 3u);

    // One bomb at twice the tower's Damage of 10, hence 20 for each dummy within the blast.
    ASSERT_TRUE(Tower().UseSkillBomb(1, 2.0f, 3.0f));
    EXPECT_EQ(pool.GetAvailableObjects().size(), 2u);
    Advance(0.7); // the throw takes the distance over the bomb's speed
    EXPECT_EQ(target.DamageTaken(), std::vector<float>{20.0f});
    EXPECT_EQ(beside.DamageTaken(), std::vector<float>{20.0f});
    EXPECT_TRUE(apart.Hits.empty());
    EXPECT_EQ(target.Booked, std::vector<float>{20.0f});
    EXPECT_EQ(pool.GetAvailableObjects().size(), 2u) << "still showing its explosion";
    // The bomb must stay out of the pool while its explosion plays, or it could be thrown again in
    // the middle of it.
    Advance(1.0);
    EXPECT_EQ(pool.GetAvailableObjects().size(), 3u);
}

TEST_F(TowerCombatTest, VolleyRainsAShareOfDamageOnEveryEnemyInItsReach)
{
    StartRun();
    Tower().CanShoot = false;
    EXPECT_FALSE(Tower().UseSkillVolley(0.5f, 1.0f));
    KavTest::TargetDummy& inside = PlaceDummy({4.0f, 0.0f, 0.0f});
    KavTest::TargetDummy& alsoInside = PlaceDummy({0.0f, 0.0f, -7.0f});
    KavTest::TargetDummy& outside = PlaceDummy({0.0f, 0.0f, 12.0f});
    // No frame is run between placing the dummies and this call, unlike in the bomb and push-back
    // tests.
    ASSERT_TRUE(Tower().UseSkillVolley(0.5f, 1.0f));
    // The damage, half of 10, is booked at the moment of use, before anything has landed.
    EXPECT_EQ(inside.Booked, std::vector<float>{5.0f});
    Advance(2.0);
    EXPECT_EQ(inside.DamageTaken(), std::vector<float>{5.0f});
    EXPECT_EQ(alsoInside.DamageTaken(), std::vector<float>{5.0f});
    EXPECT_TRUE(outside.Hits.empty());
}

TEST_F(TowerCombatTest, PushBackDamagesEveryListedEnemyAMomentLater)
{
    StartRun();
    Tower().CanShoot = false;
    EXPECT_FALSE(Tower().UseSkillPushBack(2.0f, 1.5f));
    KavTest::TargetDummy& dummy = PlaceDummy({4.0f, 0.0f, 0.0f});
    Frames(1);
    // The share of 1.5 makes 15, booked at once although the hit comes later.
    ASSERT_TRUE(Tower().UseSkillPushBack(2.0f, 1.5f));
    EXPECT_EQ(dummy.Booked, std::vector<float>{15.0f});
    // The two advances enclose the delay: nothing has landed at 0.35 s, and the hit is in by 0.45
    // s.
    Advance(0.35);
    EXPECT_TRUE(dummy.Hits.empty());
    Advance(0.1);
    EXPECT_EQ(dummy.DamageTaken(), std::vector<float>{15.0f});
    EXPECT_EQ(Tower().References().PushBackVFX->GetTransform().LocalScale(), Eng::Vector3(8.0f, 8.0f, 8.0f));
}

TEST_F(TowerCombatTest, BuffEffectsKeepTheLoopWhileAnyBuffIsActive)
{
    using Kav::Gameplay::Towers::e_VFXBuffType;
    StartRun();
    Tower().PlayBuffVFX(e_VFXBuffType::AttackSpeed, true);
    Tower().PlayBuffVFX(e_VFXBuffType::Ricochet, true);
    EXPECT_EQ(Tower().ActiveBuffs(), 2);
    EXPECT_TRUE(Tower().References().BuffRicochetVFX[0]->IsPlaying());
    // Ending one buff lowers the count by one and stops that buff's effect; the other is still
    // counted.
    Tower().PlayBuffVFX(e_VFXBuffType::AttackSpeed, false);
    EXPECT_EQ(Tower().ActiveBuffs(), 1);
    EXPECT_FALSE(Tower().References().BuffAttackSpeedVFX[0]->IsPlaying());
    Tower().PlayBuffVFX(e_VFXBuffType::Ricochet, false);
    EXPECT_EQ(Tower().ActiveBuffs(), 0);
}

TEST_F(TowerCombatTest, RangeSizesTheSphereAndDrawsAClosedRing)
{
    StartRun();
    SetStat(Stats().Range, 10.0f);
    // Checked without a frame in between: a change of the stat must reach the collider and the
    // ring at once.
    EXPECT_EQ(Tower().References().RangeCollider->Radius(), 10.0f);
    const auto& ring = *Tower().References().RangeCircle.Get();
    // The ring is drawn 0.15 inside the true range of 10.
    EXPECT_FLOAT_EQ(ring.Radius(), 9.85f);
    const auto& points = ring.GetGameObject().GetComponent<Eng::LineEffect>()->Positions();
    // 50 steps of 7.2 degrees make the full 360, and the extra point repeats the first so that the
    // line closes. The first point lies at 7.2 degrees, not at 0.
    ASSERT_EQ(points.size(), 51u);
    const float first = 7.2f * Eng::DEG_TO_RAD_F;
    EXPECT_NEAR(points.front().x, std::sin(first) * 9.85f, 1e-4f);
    EXPECT_NEAR(points.front().y, std::cos(first) * 9.85f, 1e-4f);
    EXPECT_NEAR(points.back().x, points.front().x, 1e-4f);
    EXPECT_NEAR(points.back().y, points.front().y, 1e-4f);

    Advance(1.0);
    KavTest::TargetDummy& dummy = PlaceDummy({9.5f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(Tower().PossibleTargets().size(), 1u);
    EXPECT_EQ(dummy.Booked.size(), 1u);
}

TEST_F(TowerCombatTest, LifeStealHealsAShareOfMaximumHealthOnKills)
{
    StartRun();
    Advance(1.0);
    Tower().TakeDamage(50.0f, false, nullptr);
    // With LifeSteal off a kill must heal nothing, so health stays at 50.
    Tower().OnEnemyDeath(); // passive off
    EXPECT_EQ(Tower().CurrentHealth(), 50.0f);
    Stats().LifeSteal = true;
    Stats().LifeStealChance = 100.0f;
    Stats().LifeStealPercent = 0.125f;
    Tower().OnEnemyDeath();
    // The share is taken from the maximum: 100 x 0.125 = 12.5. Taken from the current 50 it would
    // heal just 6.25.
    EXPECT_FLOAT_EQ(Tower().CurrentHealth(), 62.5f);
    EXPECT_EQ(Hud().FloatingHealTexts().back(), "+12.5");
}

} // namespace
