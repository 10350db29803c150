// The tower stat set across the two scenes: saved levels and prices at each scene start, in-run
// upgrades that are never saved, permanent upgrades that are, the run's exp and gold rules, and
// the interval between shots that follows AttackSpeed.

#include "core/stats/effects/StatEffect.h"
#include "gameplay/RunSceneFixture.h"
#include "metagame/data/TowerStatsData.h"
#include "metagame/quests/QuestSettings.h"

namespace {

using Kav::Core::Stats::Effects::StatEffect;
using Kav::Core::Stats::Effects::e_CalculationMethod;
using Kav::Metagame::TowerStatsData;
using Kav::Metagame::Towers::AdvancedStatTower;
using Kav::Metagame::Towers::e_PriceType;
using Kav::Metagame::Towers::e_TowerStats;

class TowerStatsTest : public KavTest::RunSceneFixture {
protected:
    // The index must lie from 0 to UPGRADABLE_TOWER_STAT_COUNT - 1; the pointer that comes back is
    // not checked.
    AdvancedStatTower& Stat(int index) { return *Stats().GetUpgradableStat(static_cast<e_TowerStats>(index)); }
};

TEST_F(TowerStatsTest, FreshSaveStartsEveryStatAndBothPricesAtLevelOne)
{
    StartRun();
    for (int i = 0; i < Kav::Metagame::Towers::UPGRADABLE_TOWER_STAT_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Stat(i).Level(), 1);
        EXPECT_EQ(Stat(i).GetPriceLevel(e_PriceType::Gold), 1);
        EXPECT_EQ(Stat(i).GetPriceLevel(e_PriceType::Exp), 1);
    }
    EXPECT_EQ(Stats().Damage.GetPrice(e_PriceType::Exp), 10.0f);
    EXPECT_EQ(Stats().Damage.GetPrice(e_PriceType::Gold), 100.0f);
    EXPECT_EQ(Stats().Range.GetPrice(e_PriceType::Exp), 10.0f); // the multiplier scales the growth only
    EXPECT_EQ(Stats().RicochetChance.Level(), 1);
    EXPECT_EQ(Hud().DamageStatusText(), "10");
}

// A saved level of 7 gives 10 x (1 + 6 x 0.1) = 16 damage. The gold price follows the saved level,
// while the exp price starts every run at level 1. Upgrades in the run raise the stat and its exp
// price and leave the store alone.
TEST_F(TowerStatsTest, InRunUpgradesRaiseThePermanentLevelForTheRunOnly)
{
    Store().SetInt("Damage_1", 7);
    StartRunAtLevelOne();
    EXPECT_EQ(Stats().Damage.Level(), 7);
    EXPECT_EQ(Stats().Damage.Value(), 16.0f);
    EXPECT_EQ(Stats().Damage.GetPriceLevel(e_PriceType::Gold), 7);
    EXPECT_EQ(Stats().Damage.GetPriceLevel(e_PriceType::Exp), 1);

    // False keeps ExpGain out of it, so exactly 100 is added.
    Stats().AddExp(100.0f, false);
    Stats().UpgradeStat(Stats().Damage, e_PriceType::Exp); // 10 exp
    Stats().UpgradeStat(Stats().Damage, e_PriceType::Exp); // 15 exp
    EXPECT_EQ(Stats().Damage.Level(), 9);
    EXPECT_EQ(Stats().Damage.GetPriceLevel(e_PriceType::Exp), 3);
    // Two upgrades bring the exp price to level 3: 10 + 2 x 5 = 20. They cost 10 and 15, which
    // leaves 75 of the 100 exp.
    EXPECT_EQ(Stats().Damage.GetPrice(e_PriceType::Exp), 20.0f);
    EXPECT_EQ(Stats().Exp.Value, 75.0f);
    // Level 9 gives 10 x (1 + 8 x 0.1) = 18.
    EXPECT_EQ(Hud().DamageStatusText(), "18");
    EXPECT_EQ(Tower().LevelUpEffectsPlayed(), 2);
    EXPECT_EQ(Store().GetInt("Damage_1"), 7);

    Run().LoadToMenu(false);
    // Leaving the run takes some game time, so the clock has to move before the menu is the active
    // scene.
    Advance(1.0);
    ASSERT_EQ(Engine().ActiveScene(), MENU_SCENE);
    EXPECT_EQ(Stats().Damage.Level(), 7);
    EXPECT_EQ(Stats().Damage.GetPriceLevel(e_PriceType::Exp), 1);
    EXPECT_EQ(Store().GetInt("Damage_1"), 7);
}

// Health alone has a saved level beforehand. Finding all the keys afterwards shows that the
// start-up writes levels back even when nothing was upgraded, and that it keeps the 4 already
// saved.
TEST_F(TowerStatsTest, MenuStartUpSavesEveryLevelThroughTheListeners)
{
    Store().SetInt("Health_1", 4);
    LoadMenu();
    for (int i = 0; i < Kav::Metagame::Towers::UPGRADABLE_TOWER_STAT_COUNT; ++i) {
        const auto key = TowerStatsData::StatKey(static_cast<e_TowerStats>(i));
        SCOPED_TRACE(std::string(key));
        ASSERT_TRUE(Store().HasKey(key));
        EXPECT_EQ(Store().GetInt(key), i == static_cast<int>(e_TowerStats::Health) ? 4 : 1);
    }
}

// Starting from 250 gold, the first upgrade costs 100 and leaves 150. The second costs 100 + 50 =
// 150 and leaves 0, so a price equal to the gold held is accepted. The third would cost 200 and
// changes neither level nor gold.
TEST_F(TowerStatsTest, PermanentUpgradeCostsGoldAndIsSavedAtOnce)
{
    Store().SetInt("Gold_1", 250);
    LoadMenu();
    Stats().UpgradeStat(Stats().Damage, e_PriceType::Gold);
    EXPECT_EQ(Store().GetInt("Damage_1"), 2);
    EXPECT_EQ(Store().GetInt("Gold_1"), 150);
    EXPECT_EQ(Stats().Damage.GetPriceLevel(e_PriceType::Gold), 2);
    EXPECT_EQ(Stats().Damage.GetPrice(e_PriceType::Gold), 150.0f);
    EXPECT_EQ(Kav::Metagame::PersistantData::GetQuestSettings().ReportedProgress(
                  Kav::Metagame::Quests::e_QuestTrigger::PermanentUpgrades),
              1);

    Stats().UpgradeStat(Stats().Damage, e_PriceType::Gold); // exactly affordable
    EXPECT_EQ(Store().GetInt("Gold_1"), 0);
    Stats().UpgradeStat(Stats().Damage, e_PriceType::Gold); // 200 not affordable
    EXPECT_EQ(Store().GetInt("Damage_1"), 3);
    EXPECT_EQ(Store().GetInt("Gold_1"), 0);
}

// The test content caps CriticalChance at level 3. A refused upgrade must not take the exp either,
// hence the check on the 100.
TEST_F(TowerStatsTest, StatAtItsCapCannotBeUpgraded)
{
    Store().SetInt("CriticalChance_1", 3);
    StartRunAtLevelOne();
    Stats().AddExp(100.0f, false);
    ASSERT_TRUE(Stats().CriticalChance.IsMaxed());
    Stats().UpgradeStat(Stats().CriticalChance, e_PriceType::Exp);
    EXPECT_EQ(Stats().CriticalChance.Level(), 3);
    EXPECT_EQ(Stats().Exp.Value, 100.0f);
}

// After 40 damage the tower holds 60 of 100 health, a share of 0.6. The upgrade raises the maximum
// to 110, so the current health becomes 0.6 x 110 = 66, not 60 or 70.
TEST_F(TowerStatsTest, HealthUpgradeKeepsTheShareOfHealthTheTowerHad)
{
    StartRunAtLevelOne();
    Stats().AddExp(100.0f, false);
    Tower().TakeDamage(40.0f, false, nullptr);
    Stats().UpgradeStat(Stats().Health, e_PriceType::Exp);
    EXPECT_EQ(Stats().Health.Value(), 110.0f);
    EXPECT_FLOAT_EQ(Tower().CurrentHealth(), 66.0f);
}

// There is enough exp for the upgrade, so the refusal comes from the tower's death alone.
TEST_F(TowerStatsTest, NoUpgradeWhileTheTowerIsDead)
{
    StartRunAtLevelOne();
    Stats().AddExp(100.0f, false);
    KillTower();
    Stats().UpgradeStat(Stats().Damage, e_PriceType::Exp);
    EXPECT_EQ(Stats().Damage.Level(), 1);
    EXPECT_EQ(Stats().Exp.Value, 100.0f);
}

struct ExpCase {
    const char* Name;
    float ExpGain;
    float Amount;
    bool UseMultiplier;
    // What AddExp returns and what the exp balance changes by.
    float Added;
    // What the run counts as earned. It differs from Added when exp is spent, which must not lower
    // the run's total.
    float Collected;
};

class AddExpTest : public TowerStatsTest, public ::testing::WithParamInterface<ExpCase> {};

TEST_P(AddExpTest, MultiplierAppliesToPositiveKillRewardsAboveOne)
{
    StartRunAtLevelOne();
    // A Set effect replaces the stat's value, so the gain is exactly the case's number whatever
    // the level. The stat is given the address of this local, so the effect is removed before the
    // test ends.
    StatEffect gain(GetParam().ExpGain, e_CalculationMethod::Set);
    Stats().ExpGain.AddStatEffect(&gain);
    // A balance of 20 leaves room for the case that spends 8. CollectedExp does not count this
    // amount.
    Stats().Exp.SetCurrentValue(20.0f);
    EXPECT_EQ(Stats().AddExp(GetParam().Amount, GetParam().UseMultiplier), GetParam().Added);
    EXPECT_EQ(Stats().Exp.Value, 20.0f + GetParam().Added);
    EXPECT_EQ(Run().CollectedExp(), GetParam().Collected);
    Stats().ExpGain.RemoveStatEffect(&gain);
}

// TwoDecimalsHalfToEven: 0.75 x 1.5 = 1.125 lies halfway between two hundredths and goes to the
// even one, 1.12. BelowOneIgnored keeps 10 instead of 8, as a gain under 1 does not reduce a
// reward. SpendingNotReported stays at -8, as the gain leaves negative amounts alone.
INSTANTIATE_TEST_SUITE_P(Cases, AddExpTest,
                         ::testing::Values(ExpCase{"Raised", 1.25f, 10.0f, true, 12.5f, 12.5f},
                                           ExpCase{"BelowOneIgnored", 0.8f, 10.0f, true, 10.0f, 10.0f},
                                           ExpCase{"WithoutMultiplier", 1.25f, 10.0f, false, 10.0f, 10.0f},
                                           ExpCase{"TwoDecimalsHalfToEven", 1.5f, 0.75f, true, 1.12f, 1.12f},
                                           ExpCase{"SpendingNotReported", 1.25f, -8.0f, true, -8.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct GoldCase {
    const char* Name;
    float GoldGain;
    int Amount;
    int Expected;
};

class RealGoldTest : public TowerStatsTest, public ::testing::WithParamInterface<GoldCase> {};

// Asks for the converted amount without granting it. As above, the effect is a local and is
// removed before it goes out of scope.
TEST_P(RealGoldTest, GoldGainAboveOneRaisesPositiveAmountsRoundingHalfToEven)
{
    StartRun();
    StatEffect gain(GetParam().GoldGain, e_CalculationMethod::Set);
    Stats().GoldGain.AddStatEffect(&gain);
    EXPECT_EQ(Stats().GetRealGold(GetParam().Amount), GetParam().Expected);
    Stats().GoldGain.RemoveStatEffect(&gain);
}

// 3 x 1.5 = 4.5 goes down to the even 4, and 3 x 2.5 = 7.5 goes up to the even 8. Negative amounts
// stay as they are, so spending is not made dearer by the gain.
INSTANTIATE_TEST_SUITE_P(Cases, RealGoldTest,
                         ::testing::Values(GoldCase{"HalfDown", 1.5f, 3, 4}, GoldCase{"HalfUp", 2.5f, 3, 8},
                                           GoldCase{"GainOfOne", 1.0f, 3, 3}, GoldCase{"Negative", 2.5f, -3, -3},
                                           GoldCase{"Zero", 2.5f, 0, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Level 3 gives 1 + 2 x 0.5 = 2 shots per second, so the interval is 1 / 2 = 0.5 s, and the
// displayed stat is 60 + 2 x 30 = 120.
TEST_F(TowerStatsTest, TimeBetweenAttacksFollowsAttackSpeedEffects)
{
    Store().SetInt("AttackSpeed_1", 3); // 2 shots per second
    StartRun();
    EXPECT_EQ(Stats().TimeBetweenAttack, 0.5f);
    EXPECT_EQ(Tower().TimeBetweenAttacks(), 0.5f);
    EXPECT_EQ(Stats().AttackSpeedGUI.Value(), 120.0f);

    StatEffect superSpeed(4.0f, e_CalculationMethod::Set);
    Stats().AttackSpeed.AddStatEffect(&superSpeed);
    EXPECT_EQ(Stats().TimeBetweenAttack, 0.25f);
    EXPECT_EQ(Tower().TimeBetweenAttacks(), 0.25f);
    // The effect reaches the displayed stat as well, and as a Set it puts 4 there rather than 4 x
    // 60.
    EXPECT_EQ(Stats().AttackSpeedGUI.Value(), 4.0f);

    Stats().AttackSpeed.RemoveStatEffect(&superSpeed);
    EXPECT_EQ(Stats().TimeBetweenAttack, 0.5f);
    EXPECT_EQ(Stats().AttackSpeedGUI.Value(), 120.0f);
}

// An interval of 1 / 0 has no usable value, so the last one is kept: 1 s from the level 1 speed of
// 1. A warning is logged.
TEST_F(TowerStatsTest, ZeroAttackSpeedKeepsTheLastInterval)
{
    StartRun();
    StatEffect stop(0.0f, e_CalculationMethod::Set);
    Stats().AttackSpeed.AddStatEffect(&stop);
    EXPECT_EQ(Stats().TimeBetweenAttack, 1.0f);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "is not above 0"));
    Stats().AttackSpeed.RemoveStatEffect(&stop);
}

TEST_F(TowerStatsTest, AttackSpeedListenersRunAfterTheIntervalIsUpdated)
{
    StartRun();
    auto& stats = Stats();
    // Empties the chain, so that the test's own listener is registered before InitializeCallbacks
    // adds the stat set's.
    stats.ClearCallbacks();
    std::vector<float> seen;
    stats.AttackSpeed.AddValueChangedCallback([&] { seen.push_back(stats.TimeBetweenAttack); });
    // Drops whatever registering the listener may have recorded, so the counts below start from
    // zero.
    seen.clear();

    stats.InitializeCallbacks();
    EXPECT_EQ(seen.size(), 1u); // the earlier chain is invoked once more

    StatEffect doubled(2.0f, e_CalculationMethod::Multiply);
    stats.AttackSpeed.AddStatEffect(&doubled);
    ASSERT_EQ(seen.size(), 2u);
    // The speed goes from 1 to 2, so the new interval is 0.5. Had the listener run ahead of the
    // update, it would have recorded the old 1.0.
    EXPECT_EQ(seen.back(), 0.5f);
    stats.AttackSpeed.RemoveStatEffect(&doubled);
    // The listener refers to the local vector, so it has to go before the vector does.
    stats.ClearCallbacks();
}

// With a count of 3, the first two shots prepare nothing and the third does.
TEST_F(TowerStatsTest, FrozenArrowIsPreparedEveryCountedShot)
{
    StartRun();
    Stats().FrozenArrow = true;
    Stats().FrozenArrowCount = 3;
    Stats().OnTowerShot();
    Stats().OnTowerShot();
    EXPECT_FALSE(Tower().FrozenArrowPrepared());
    Stats().OnTowerShot();
    EXPECT_TRUE(Tower().FrozenArrowPrepared());
}

// 350 gold pays for the offensive lock at 300 and leaves 50. The refused purchase must not write
// its key at all, not even as 0.
TEST_F(TowerStatsTest, LockPurchaseTakesGoldAndSavesTheCount)
{
    Store().SetInt("Gold_1", 350);
    LoadMenu();
    using LockType = Kav::Metagame::Towers::UpgradeLock::e_LockType;
    Stats().OffensiveLocks[0].UnlockUpgrade(LockType::Offensive);
    EXPECT_EQ(Store().GetInt("OffensiveLock_1"), 1);
    EXPECT_EQ(Store().GetInt("Gold_1"), 50);
    Stats().DefensiveLocks[0].UnlockUpgrade(LockType::Defensive); // 400: not affordable
    EXPECT_FALSE(Store().HasKey("DefensiveLock_1"));
    EXPECT_EQ(Store().GetInt("Gold_1"), 50);
}

// Range at level 5 is 8 + 4 x 0.5 = 10, and the tower has it as soon as the scene has started.
TEST_F(TowerStatsTest, RangeListenerSizesTheTowersRange)
{
    Store().SetInt("Range_1", 5);
    StartRun();
    EXPECT_EQ(Tower().RangeRadius(), 10.0f);
}

} // namespace
