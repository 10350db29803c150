/*
 * Checks how a stat turns its configuration, a level and a list of effects into one value.
 * CalculateLeveledValue computes the levelled value, the effects are then applied to it in list
 * order, and the result is rounded before the listeners are told. Effects are held by pointer in a
 * list that several stats can share, and a stat sees a change in it only when it is processed
 * again. Adding or setting a listener also notifies, so many tests zero their counters first.
 */
#include "core/stats/AdvancedStat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Kav::Core::Stats::AdvancedStat;
using Kav::Core::Stats::Effects::e_CalculationMethod;
using Kav::Core::Stats::Effects::StatEffect;
using e_Calculation = AdvancedStat::e_Calculation;

// Only the configuration is set: value and level stay 0 until the caller runs
// CalculateLeveledValue. With the defaults there is no cap, no rounding to whole numbers and a
// lower bound of 0.
AdvancedStat MakeStat(e_Calculation calculation, float baseValue, float perLevel, bool rounded = false,
                      int32_t maxLevel = 0, float minValue = 0.0f, float exponent = 1.0f)
{
    AdvancedStat stat;
    stat.Calculation = calculation;
    stat.BaseValue = baseValue;
    stat.PerLevelValue = perLevel;
    stat.Rounded = rounded;
    stat.MaxLevel = maxLevel;
    stat.MinValue = minValue;
    stat.Exponent = exponent;
    return stat;
}

// Counts notifications of a stat.
struct Counter {
    int Calls = 0;
    void OnChanged() { ++Calls; }
    // The callback refers to this counter by address, so two calls give equal callbacks, and the
    // counter has to stay in place while a stat may call it.
    AdvancedStat::ValueChangedCallback Callback() { return {this, &Counter::OnChanged}; }
};

// Levels below 1 are treated as level 1, so -7 with base 4 expects value 4 and level 1. Rounding
// comes before the lower bound: 2.5 becomes 2 and is then raised to the minimum of 3.
struct LevelCase {
    const char* Name;
    AdvancedStat Stat;
    int32_t Level;
    float ExpectedValue;
    int32_t ExpectedLevel;
    bool ExpectedMaxed;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.Name; }

class AdvancedStatLevelling : public testing::TestWithParam<LevelCase> {};

// Level and value part ways above a cap: level 12 with a cap of 10 reports level 10 and maxed,
// while the value is 1 + 11 = 12. Without a cap a stat is never maxed, even at level 500.
TEST_P(AdvancedStatLevelling, ComputesValueAndLevel)
{
    const LevelCase& c = GetParam();
    // A copy, because the parameter is const and the calculation changes the stat.
    AdvancedStat stat = c.Stat;
    stat.CalculateLeveledValue(c.Level);
    EXPECT_FLOAT_EQ(stat.Value(), c.ExpectedValue);
    EXPECT_EQ(stat.Level(), c.ExpectedLevel);
    EXPECT_EQ(stat.IsMaxed(), c.ExpectedMaxed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdvancedStatLevelling,
    testing::Values(
        LevelCase{"LevelZeroIsBase", MakeStat(e_Calculation::Percentage, 10, 0.1f), 0, 10, 1, false},
        LevelCase{"LevelOneIsBase", MakeStat(e_Calculation::Percentage, 10, 0.1f), 1, 10, 1, false},
        LevelCase{"NegativeLevelIsBase", MakeStat(e_Calculation::Add, 4, 3), -7, 4, 1, false},
        LevelCase{"LevelZeroRoundedAndAtLeastMin", MakeStat(e_Calculation::Add, 2.5f, 1, true, 0, 3), 0, 3, 1, false},
        LevelCase{"PercentageLevelThree", MakeStat(e_Calculation::Percentage, 10, 0.1f), 3, 12, 3, false},
        LevelCase{"AddLevelFour", MakeStat(e_Calculation::Add, 5, 2.5f), 4, 12.5f, 4, false},
        LevelCase{"ExponentionalLevelFive", MakeStat(e_Calculation::Exponentional, 10, 0.5f, false, 0, 0, 2), 5, 410,
                  5, false},
        LevelCase{"ExponentionalLevelOneAddsZeroPower", MakeStat(e_Calculation::Exponentional, 10, 0.5f, false, 0, 0, 2),
                  1, 10, 1, false},
        // Above the cap the level reports the cap, the value follows the requested level.
        LevelCase{"AboveCapUsesRequestedLevel", MakeStat(e_Calculation::Add, 1, 1, false, 10), 12, 12, 10, true},
        LevelCase{"AtCapIsMaxed", MakeStat(e_Calculation::Add, 1, 1, false, 10), 10, 10, 10, true},
        LevelCase{"BelowCapIsNotMaxed", MakeStat(e_Calculation::Add, 1, 1, false, 10), 9, 9, 9, false},
        LevelCase{"NoCapNeverMaxed", MakeStat(e_Calculation::Add, 1, 1, false, 0), 500, 500, 500, false},
        LevelCase{"RoundedHalfDownToEven", MakeStat(e_Calculation::Add, 2, 0.5f, true), 2, 2, 2, false},
        LevelCase{"RoundedHalfUpToEven", MakeStat(e_Calculation::Add, 2, 0.5f, true), 4, 4, 4, false},
        LevelCase{"TwoDecimalsHalfDownToEven", MakeStat(e_Calculation::Add, 0.125f, 0), 1, 0.12f, 1, false},
        LevelCase{"TwoDecimalsHalfUpToEven", MakeStat(e_Calculation::Add, 0.375f, 0), 1, 0.38f, 1, false},
        LevelCase{"TwoDecimalsDropsThird", MakeStat(e_Calculation::Percentage, 3, 0.3333f), 2, 4, 2, false},
        LevelCase{"MinValueBoundsLevelledValue", MakeStat(e_Calculation::Add, 1, -1, false, 0, 0.5f), 5, 0.5f, 5,
                  false}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.Name); });

// The base of 10 does not show before the first calculation, and the effect list does not exist
// until an effect is added.
TEST(AdvancedStat, StartsWithoutValueOrLevel)
{
    const AdvancedStat stat = MakeStat(e_Calculation::Add, 10, 1);
    EXPECT_EQ(stat.Value(), 0.0f);
    EXPECT_EQ(stat.Level(), 0);
    EXPECT_FALSE(stat.HasStatEffect());
    EXPECT_FALSE(stat.GetStatEffects());
}

TEST(AdvancedStat, UnknownCalculationKeepsValueButSetsLevelAndNotifies)
{
    AdvancedStat stat = MakeStat(e_Calculation::Add, 10, 1);
    // Level 3 gives 10 + 2 = 12, the value that has to survive the unknown calculation.
    stat.CalculateLeveledValue(3);
    Counter counter;
    stat.AddValueChangedCallback(counter.Callback());
    counter.Calls = 0;

    // A number outside the enumeration selects no formula: the value stays at 12 while the level
    // still moves to 5 and the listener is told.
    stat.Calculation = static_cast<e_Calculation>(7);
    stat.CalculateLeveledValue(5);
    EXPECT_FLOAT_EQ(stat.Value(), 12);
    EXPECT_EQ(stat.Level(), 5);
    EXPECT_EQ(counter.Calls, 1);
}

TEST(AdvancedStat, EveryLevelCalculationNotifiesOnce)
{
    AdvancedStat stat = MakeStat(e_Calculation::Add, 10, 1);
    Counter counter;
    stat.AddValueChangedCallback(counter.Callback());
    EXPECT_EQ(counter.Calls, 1); // adding invokes the chain
    stat.CalculateLeveledValue(2);
    stat.CalculateLeveledValue(2);
    // One call from adding and one per calculation; repeating level 2 notifies again although the
    // value is unchanged.
    EXPECT_EQ(counter.Calls, 3);
}

struct EffectOrderCase {
    const char* Name;
    std::vector<StatEffect> Effects; // added in this order
    bool Rounded;
    float Expected;
};

void PrintTo(const EffectOrderCase& c, std::ostream* os) { *os << c.Name; }

class AdvancedStatEffectOrder : public testing::TestWithParam<EffectOrderCase> {};

TEST_P(AdvancedStatEffectOrder, AppliesEffectsInInsertionOrder)
{
    // A copy, since AddStatEffect takes pointers to modifiable effects. It lives to the end of the
    // test, so the pointers held by the stat stay valid.
    EffectOrderCase c = GetParam();
    // Growth of 0 fixes the levelled value at 10, from which every case starts.
    AdvancedStat stat = MakeStat(e_Calculation::Add, 10, 0, c.Rounded);
    stat.CalculateLeveledValue(1);
    for (StatEffect& effect : c.Effects)
        stat.AddStatEffect(&effect);
    EXPECT_FLOAT_EQ(stat.Value(), c.Expected);
    EXPECT_TRUE(stat.HasStatEffect());
}

// Order decides the result: 10 × 2 + 5 = 25, but (10 + 5) × 2 = 30. Set drops what came before it,
// so 3 × 2 = 6. An unknown method passes 10 on, and adding 1 gives 11. For the single rounding,
// 12.5 + 0.25 = 12.75 gives 13, whereas rounding after the first effect would give 12.25 and then
// 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvancedStatEffectOrder,
    testing::Values(
        EffectOrderCase{"MultiplyThenAdd",
                        {StatEffect(2, e_CalculationMethod::Multiply), StatEffect(5, e_CalculationMethod::Add)},
                        false, 25},
        EffectOrderCase{"AddThenMultiply",
                        {StatEffect(5, e_CalculationMethod::Add), StatEffect(2, e_CalculationMethod::Multiply)},
                        false, 30},
        EffectOrderCase{"SetDiscardsEarlierEffects",
                        {StatEffect(5, e_CalculationMethod::Add), StatEffect(3, e_CalculationMethod::Set),
                         StatEffect(2, e_CalculationMethod::Multiply)},
                        false, 6},
        EffectOrderCase{"UnknownMethodPassesValueThrough",
                        {StatEffect(99, static_cast<e_CalculationMethod>(9)), StatEffect(1, e_CalculationMethod::Add)},
                        false, 11},
        // Only the final result is rounded, once: 10 × 1.25 = 12.5 -> 12 (half to even).
        EffectOrderCase{"RoundedOnceAtTheEnd",
                        {StatEffect(1.25f, e_CalculationMethod::Multiply), StatEffect(0.25f, e_CalculationMethod::Add)},
                        true, 13},
        EffectOrderCase{"RoundedHalfToEven", {StatEffect(1.25f, e_CalculationMethod::Multiply)}, true, 12},
        EffectOrderCase{"TwoDecimals", {StatEffect(0.3333f, e_CalculationMethod::Multiply)}, false, 3.33f},
        // MinValue (0) bounds only the levelled value, not the affected one.
        EffectOrderCase{"MinValueNotAppliedToEffects", {StatEffect(-25, e_CalculationMethod::Add)}, false, -15}),
    [](const testing::TestParamInfo<EffectOrderCase>& info) { return std::string(info.param.Name); });

// Starts each test with a levelled value of 10, one listener and no effect list. The stat stores
// the addresses of the effects, so tests can change an effect after adding it.
class AdvancedStatEffects : public testing::Test {
protected:
    void SetUp() override
    {
        m_Stat = MakeStat(e_Calculation::Add, 10, 1);
        m_Stat.CalculateLeveledValue(1);
        m_Stat.AddValueChangedCallback(m_Counter.Callback());
        // Adding the listener has already called it once.
        m_Counter.Calls = 0;
    }

    AdvancedStat m_Stat;
    Counter m_Counter;
    StatEffect m_Double{2, e_CalculationMethod::Multiply};
    StatEffect m_AddFive{5, e_CalculationMethod::Add};
};

// Entries are told apart by address. The second add finds the same pointer and neither applies it
// again, which would give 40, nor notifies.
TEST_F(AdvancedStatEffects, SameEffectTwiceKeepsOneEntryAndNotifiesOnce)
{
    m_Stat.AddStatEffect(&m_Double);
    m_Stat.AddStatEffect(&m_Double);
    ASSERT_TRUE(m_Stat.GetStatEffects());
    EXPECT_EQ(m_Stat.GetStatEffects()->size(), 1u);
    EXPECT_EQ(m_Counter.Calls, 1);
    EXPECT_FLOAT_EQ(m_Stat.Value(), 20);
}

// Same numbers but another address, so both count: 10 × 2 × 2 = 40.
TEST_F(AdvancedStatEffects, EqualButDistinctEffectsAreBothApplied)
{
    StatEffect otherDouble{2, e_CalculationMethod::Multiply};
    m_Stat.AddStatEffect(&m_Double);
    m_Stat.AddStatEffect(&otherDouble);
    EXPECT_FLOAT_EQ(m_Stat.Value(), 40);
}

// Once a list exists, a removal reprocesses and notifies without regard to whether the effect was
// in it.
TEST_F(AdvancedStatEffects, RemovingAnAbsentEffectStillReprocessesAndNotifies)
{
    m_Stat.AddStatEffect(&m_Double);
    m_Counter.Calls = 0;
    m_Stat.RemoveStatEffect(&m_AddFive);
    EXPECT_EQ(m_Counter.Calls, 1);
    EXPECT_FLOAT_EQ(m_Stat.Value(), 20);
}

// Here no list exists yet, so the three calls return without notifying, and none of them creates
// one.
TEST_F(AdvancedStatEffects, WithoutListRemoveAndClearDoNothing)
{
    m_Stat.RemoveStatEffect(&m_Double);
    m_Stat.ClearStatEffects();
    m_Stat.UpdateStatEffect(&m_Double);
    EXPECT_EQ(m_Counter.Calls, 0);
    EXPECT_FALSE(m_Stat.GetStatEffects());
}

// A list that has become empty is kept, so a list being there does not mean there are effects;
// HasStatEffect has to be asked for that.
TEST_F(AdvancedStatEffects, EmptyListReportsLevelledValue)
{
    m_Stat.AddStatEffect(&m_Double);
    m_Stat.RemoveStatEffect(&m_Double);
    ASSERT_TRUE(m_Stat.GetStatEffects());
    EXPECT_TRUE(m_Stat.GetStatEffects()->empty());
    EXPECT_FALSE(m_Stat.HasStatEffect());
    EXPECT_FLOAT_EQ(m_Stat.Value(), 10);
}

TEST_F(AdvancedStatEffects, UpdateReprocessesOnlyForAnEffectInTheList)
{
    m_Stat.AddStatEffect(&m_Double);
    m_Counter.Calls = 0;

    // Changes the factor from 2 to 3 inside the effect only. The stat keeps its computed 20 until
    // it is told to update.
    m_Double.UpdateStatEffect(3);
    EXPECT_FLOAT_EQ(m_Stat.Value(), 20); // the effect alone does not touch the stat
    // This effect is not in the list, so the call is ignored and the changed factor still does not
    // show.
    m_Stat.UpdateStatEffect(&m_AddFive);
    EXPECT_EQ(m_Counter.Calls, 0);
    EXPECT_FLOAT_EQ(m_Stat.Value(), 20);

    // Now the list is processed again with the new factor: 10 × 3 = 30.
    m_Stat.UpdateStatEffect(&m_Double);
    EXPECT_EQ(m_Counter.Calls, 1);
    EXPECT_FLOAT_EQ(m_Stat.Value(), 30);
}

TEST_F(AdvancedStatEffects, ClearEmptiesAndNotifies)
{
    m_Stat.AddStatEffect(&m_Double);
    m_Stat.AddStatEffect(&m_AddFive);
    m_Counter.Calls = 0;
    m_Stat.ClearStatEffects();
    EXPECT_EQ(m_Counter.Calls, 1);
    EXPECT_FALSE(m_Stat.HasStatEffect());
    // Without effects the value falls back to the levelled 10, with one notification for the whole
    // clearing and not one per effect.
    EXPECT_FLOAT_EQ(m_Stat.Value(), 10);
}

TEST_F(AdvancedStatEffects, EffectsSurviveALevelChange)
{
    m_Stat.AddStatEffect(&m_Double);
    // The effects are applied to the newly levelled value and not to the old result.
    m_Stat.CalculateLeveledValue(6); // 15 × 2
    EXPECT_FLOAT_EQ(m_Stat.Value(), 30);
}

// Sharing covers the list but not the results: an effect added through one stat is in the other's
// list at once, yet the other's value stays old until its next calculation.
TEST(AdvancedStatSharedEffects, SharedListIsSeenByBothButEachRecomputesOnItsOwn)
{
    StatEffect addFive{5, e_CalculationMethod::Add};
    StatEffect doubleIt{2, e_CalculationMethod::Multiply};
    AdvancedStat first = MakeStat(e_Calculation::Add, 10, 0);
    AdvancedStat second = MakeStat(e_Calculation::Add, 100, 0);
    first.CalculateLeveledValue(1);
    first.AddStatEffect(&addFive);
    // Copies the reference to the list and not its entries. The calculation after it is what
    // brings the effect into the value: 100 + 5 = 105.
    second.CopyStatEffects(first);
    second.CalculateLeveledValue(1);
    EXPECT_EQ(first.GetStatEffects(), second.GetStatEffects());
    EXPECT_FLOAT_EQ(second.Value(), 105);

    second.AddStatEffect(&doubleIt);
    EXPECT_EQ(first.GetStatEffects()->size(), 2u);
    EXPECT_FLOAT_EQ(second.Value(), 210);
    // The list already holds both effects, but first was last processed with only one: 10 + 5 =
    // 15. Calculating again gives 15 × 2 = 30.
    EXPECT_FLOAT_EQ(first.Value(), 15); // not re-processed yet
    first.CalculateLeveledValue(1);
    EXPECT_FLOAT_EQ(first.Value(), 30);
}

TEST(AdvancedStatSharedEffects, CopyingFromAStatWithoutListSharesNothing)
{
    StatEffect addFive{5, e_CalculationMethod::Add};
    AdvancedStat first = MakeStat(e_Calculation::Add, 10, 0);
    AdvancedStat second = MakeStat(e_Calculation::Add, 10, 0);
    second.CopyStatEffects(first);
    // The list of first is created only now, after the copy, so second has no share in it. Stats
    // that are to share effects need the list to exist beforehand.
    first.AddStatEffect(&addFive);
    EXPECT_FALSE(second.GetStatEffects());
}

TEST(AdvancedStatSharedEffects, CopyStatEffectsDoesNotReprocess)
{
    StatEffect addFive{5, e_CalculationMethod::Add};
    AdvancedStat first = MakeStat(e_Calculation::Add, 10, 0);
    first.AddStatEffect(&addFive);
    AdvancedStat second = MakeStat(e_Calculation::Add, 10, 0);
    Counter counter;
    second.SetValueChangedCallback(counter.Callback());
    counter.Calls = 0;
    second.CopyStatEffects(first);
    // The value of second is out of date after the copy and no listener hears of it, so the caller
    // has to calculate the level afterwards.
    EXPECT_EQ(counter.Calls, 0);
}

// Adding runs the whole chain, so listeners added earlier are called again as well and have to
// tolerate calls without a new value.
TEST(AdvancedStatListeners, AddingASecondListenerInvokesBothOnce)
{
    AdvancedStat stat;
    Counter first, second;
    stat.AddValueChangedCallback(first.Callback());
    first.Calls = 0;
    stat.AddValueChangedCallback(second.Callback());
    EXPECT_EQ(first.Calls, 1);
    EXPECT_EQ(second.Calls, 1);
}

TEST(AdvancedStatListeners, SameListenerIsKeptOnce)
{
    AdvancedStat stat;
    Counter counter;
    stat.AddValueChangedCallback(counter.Callback());
    stat.AddValueChangedCallback(counter.Callback());
    // The second callback is equal to the first because it has the same object and method, so the
    // list stays at one.
    EXPECT_EQ(stat.GetValueChangedCallback().Count(), 1u);
    counter.Calls = 0;
    stat.CalculateLeveledValue(1);
    EXPECT_EQ(counter.Calls, 1);
}

TEST(AdvancedStatListeners, ListenersAreCalledInOrderAdded)
{
    AdvancedStat stat;
    std::vector<int> order;
    stat.AddValueChangedCallback([&order] { order.push_back(1); });
    stat.AddValueChangedCallback([&order] { order.push_back(2); });
    // The two adds have already written 1, 1, 2 here.
    order.clear();
    stat.CalculateLeveledValue(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// Replacing calls the new listener at once, and the old one gets no last call.
TEST(AdvancedStatListeners, SetReplacesAllAndInvokesOnlyTheNewOne)
{
    AdvancedStat stat;
    Counter old, replacement;
    stat.AddValueChangedCallback(old.Callback());
    old.Calls = 0;
    stat.SetValueChangedCallback(replacement.Callback());
    EXPECT_EQ(old.Calls, 0);
    EXPECT_EQ(replacement.Calls, 1);
    stat.CalculateLeveledValue(1);
    EXPECT_EQ(old.Calls, 0);
    EXPECT_EQ(replacement.Calls, 2);
}

TEST(AdvancedStatListeners, SetNullOrClearDropsListenersWithoutInvoking)
{
    AdvancedStat stat;
    Counter counter;
    stat.AddValueChangedCallback(counter.Callback());
    // Null empties the list instead of storing an empty callback that a later notification would
    // have to skip.
    stat.SetValueChangedCallback(nullptr);
    EXPECT_TRUE(stat.GetValueChangedCallback().Empty());

    stat.AddValueChangedCallback(counter.Callback());
    counter.Calls = 0;
    stat.ClearCallbacks();
    stat.CalculateLeveledValue(1);
    EXPECT_EQ(counter.Calls, 0);
}

TEST(AdvancedStatListeners, RemoveDetachesByIdentity)
{
    AdvancedStat stat;
    Counter kept, removed;
    stat.AddValueChangedCallback(kept.Callback());
    stat.AddValueChangedCallback(removed.Callback());
    kept.Calls = removed.Calls = 0;
    // Callback() builds a new object here; it still matches because the comparison is by target
    // object and method.
    stat.RemoveValueChangedCallback(removed.Callback());
    stat.CalculateLeveledValue(1);
    EXPECT_EQ(kept.Calls, 1);
    EXPECT_EQ(removed.Calls, 0);
}

TEST(AdvancedStatCopyFromStat, ScalesAndCopiesConfigurationOnly)
{
    StatEffect addFive{5, e_CalculationMethod::Add};
    // Every field differs from its default and the stat gets a level, an effect and a listener, so
    // whatever is copied or left behind shows.
    AdvancedStat source = MakeStat(e_Calculation::Exponentional, 10, 0.5f, true, 20, 2, 1.5f);
    source.CalculateLeveledValue(4);
    source.AddStatEffect(&addFive);
    Counter counter;
    source.AddValueChangedCallback(counter.Callback());

    // The first factor scales the growth, 0.5 × 3 = 1.5, and the second the base, 10 × 0.5 = 5.
    // Exponent, minimum and cap are not scaled.
    const AdvancedStat copy = AdvancedStat::CopyFromStat(source, 3, 0.5f);
    EXPECT_FLOAT_EQ(copy.BaseValue, 5);
    EXPECT_FLOAT_EQ(copy.PerLevelValue, 1.5f);
    EXPECT_EQ(copy.Exponent, 1.5f);
    EXPECT_EQ(copy.Calculation, e_Calculation::Exponentional);
    EXPECT_TRUE(copy.Rounded);
    EXPECT_EQ(copy.MinValue, 2);
    EXPECT_EQ(copy.MaxLevel, 20);
    // The copy starts like a new stat, so its level has to be calculated before its value is used.
    EXPECT_EQ(copy.Level(), 0);
    EXPECT_EQ(copy.Value(), 0);
    EXPECT_FALSE(copy.GetStatEffects());
    EXPECT_TRUE(copy.GetValueChangedCallback().Empty());
}

TEST(AdvancedStatCopyFromStat, MultiplierOfOneCopiesFieldsUnchanged)
{
    const AdvancedStat source = MakeStat(e_Calculation::Add, 0.1f, 0.7f);
    const AdvancedStat copy = AdvancedStat::CopyFromStat(source, 1, 1);
    // Compared exactly on purpose: multiplying by 1 leaves a float unchanged, so a difference
    // would mean extra rounding in the copy.
    EXPECT_EQ(copy.BaseValue, source.BaseValue);
    EXPECT_EQ(copy.PerLevelValue, source.PerLevelValue);
}

} // namespace
