/*
 * Checks when a stat tells its listeners about a change: SetCurrentValue and AddCurrentValue
 * notify, while a plain write to Value does not. A test hands the stat callbacks bound to local
 * Counter objects, then reads Calls to see how often each one fired. AddCallback adds to the chain
 * and SetCallback replaces it; the bool of AddCallback decides whether the chain is also called at
 * once.
 */
#include "core/stats/SimpleStat.h"

#include <gtest/gtest.h>

namespace {

using Kav::Core::Stats::SimpleStat;

// The callback points at this Counter, so the Counter must stay alive and in place while the stat
// can still notify it.
struct Counter {
    int Calls = 0;
    void OnChanged() { ++Calls; }
    SimpleStat::ValueChangedCallback Callback() { return {this, &Counter::OnChanged}; }
};

TEST(SimpleStat, ChangesBeforeAnyCallbackNeverNotify)
{
    SimpleStat stat;
    stat.SetCurrentValue(5);
    stat.AddCurrentValue(-8); // no lower bound
    EXPECT_FLOAT_EQ(stat.Value, -3);
    EXPECT_FALSE(stat.HasCallback());

    Counter counter;
    stat.AddCallback(counter.Callback(), false);
    EXPECT_EQ(counter.Calls, 0);
    stat.AddCurrentValue(1);
    EXPECT_EQ(counter.Calls, 1);
}

TEST(SimpleStat, SetCallbackNullDetachesButKeepsTheFlag)
{
    SimpleStat stat;
    Counter counter;
    stat.SetCallback(counter.Callback());
    stat.SetCallback(nullptr);
    EXPECT_TRUE(stat.HasCallback());
    EXPECT_TRUE(stat.GetValueChangedCallback().Empty());
    // Attaching through SetCallback has already called the counter once, so it is reset before the
    // real check.
    counter.Calls = 0;
    stat.AddCurrentValue(3);
    EXPECT_EQ(counter.Calls, 0);
    EXPECT_FLOAT_EQ(stat.Value, 3);
}

TEST(SimpleStat, SetCallbackReplacesAndInvokesAtOnce)
{
    SimpleStat stat;
    Counter old, replacement;
    stat.AddCallback(old.Callback(), false);
    stat.SetCallback(replacement.Callback());
    EXPECT_EQ(replacement.Calls, 1);
    stat.SetCurrentValue(10);
    // The old listener was added without a call and replaced before the first change, so it stays
    // at 0.
    EXPECT_EQ(old.Calls, 0);
    EXPECT_EQ(replacement.Calls, 2);
}

TEST(SimpleStat, AddCallbackWithInvokeCallsTheWholeChainOnce)
{
    SimpleStat stat;
    Counter first, second;
    stat.AddCallback(first.Callback(), false);
    stat.AddCallback(second.Callback(), true);
    EXPECT_EQ(first.Calls, 1);
    EXPECT_EQ(second.Calls, 1);

    stat.AddCallback(second.Callback(), false); // already there: kept once
    stat.AddCurrentValue(1);
    EXPECT_EQ(first.Calls, 2);
    EXPECT_EQ(second.Calls, 2);
}

TEST(SimpleStat, WritingValueDirectlyDoesNotNotify)
{
    SimpleStat stat;
    Counter counter;
    stat.AddCallback(counter.Callback(), false);
    stat.Value = 42;
    EXPECT_EQ(counter.Calls, 0);
    stat.AddCurrentValue(0.5f);
    EXPECT_FLOAT_EQ(stat.Value, 42.5f);
    EXPECT_EQ(counter.Calls, 1);
}

TEST(SimpleStat, RemoveCallbackDetachesOneListener)
{
    SimpleStat stat;
    Counter kept, removed;
    stat.AddCallback(kept.Callback(), false);
    stat.AddCallback(removed.Callback(), false);
    stat.RemoveCallback(removed.Callback());
    stat.SetCurrentValue(1);
    EXPECT_EQ(kept.Calls, 1);
    EXPECT_EQ(removed.Calls, 0);
}

} // namespace
