// The tween core: timing and exact ends, delays, relative ends, loops, the two clocks, killing,
// targets that die, and callbacks that change the tween list while it is being stepped.

#include "TweenTestSupport.h"

#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Eng::e_Ease;
using Eng::e_LoopType;
using KavTest::TWEEN_STEP_S;
using KavTest::TweenedValue;

// The fixture is used unchanged; the subclass only gives these tests a suite name of their own,
// apart from the parameterised suites below.
class TweenSystemTest : public KavTest::TweenFixture {};

TEST_F(TweenSystemTest, EndsExactlyAtItsDurationAndCompletesOnce)
{
    // -2.3 + (0.7 - -2.3) is not 0.7 in float: the end must be set, not worked out.
    TweenedValue value{-2.3f};
    const Eng::Tween tween = TweenValue(value, 0.7f, 1.0f).SetEase(e_Ease::OutBounce);

    // 63 steps of 1/64 s make 0.984375 s, one step short of the duration. The step is a power of
    // two, so the sum is exact and the 64th step lands on 1.0 s itself.
    Steps(63);
    EXPECT_TRUE(tween.IsActive());
    // The usual OutBounce curve stands at about 0.991 here, so the value is near 0.673: close to
    // the end, but not on it.
    EXPECT_LT(value.Current, 0.7f);
    EXPECT_EQ(value.Completions, 0);

    Steps(1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(value.Current, 0.7f);
    EXPECT_EQ(value.Completions, 1);

    // A repeated write of the end value would leave Current unchanged, so the write count is what
    // shows that an ended tween is left alone.
    const int writes = value.Writes;
    Steps(10);
    EXPECT_EQ(value.Writes, writes);
    EXPECT_EQ(value.Completions, 1);
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenSystemTest, FollowsItsEaseOnTheWay)
{
    TweenedValue value;
    // This replaces the linear ease that TweenValue sets. Halfway, InQuad gives 0.5 * 0.5 = 0.25,
    // and 8 * 0.25 = 2, where a linear tween would be at 4.
    TweenValue(value, 8.0f, 1.0f).SetEase(e_Ease::InQuad);
    Run(0.5);
    EXPECT_NEAR(value.Current, 2.0f, 1e-4f);
}

TEST_F(TweenSystemTest, NoDurationCompletesAtTheFirstStep)
{
    for (const float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        // The tween's callbacks hold a reference to this value, so the tween must end before the
        // round does. The single step below sees to that.
        TweenedValue value{1.0f};
        TweenValue(value, 5.0f, duration);
        EXPECT_EQ(value.Reads, 0); // nothing happens before the step
        Steps(1);
        EXPECT_EQ(value.Current, 5.0f);
        EXPECT_EQ(value.Completions, 1);
    }
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "duration"));
}

TEST_F(TweenSystemTest, ReadsTheStartValueWhenTheDelayHasElapsed)
{
    TweenedValue value;
    TweenValue(value, 10.0f, 1.0f).SetDelay(0.5f);

    // Half of the delay: neither the getter nor the setter may have been called yet.
    Run(0.25);
    EXPECT_EQ(value.Reads, 0);
    EXPECT_EQ(value.Writes, 0);
    value.Current = 4.0f; // the value moves while the tween waits

    // The first 0.25 s uses up the delay and the other 0.5 s is half of the duration, which gives
    // 4 + (10 - 4) * 0.5 = 7.
    Run(0.25 + 0.5);
    // One read covers all the steps since the delay ended: the start value is kept, not fetched
    // again while the tween itself is changing it.
    EXPECT_EQ(value.Reads, 1);
    EXPECT_NEAR(value.Current, 7.0f, 1e-4f); // halfway from 4, not from 0

    Run(0.5);
    EXPECT_EQ(value.Current, 10.0f);
    EXPECT_EQ(value.Completions, 1);
}

TEST_F(TweenSystemTest, RelativeEndIsAddedToTheStartValue)
{
    TweenedValue value{3.0f};
    // With SetRelative the end of -2 is an offset. It is added to the value found when the delay
    // is over, so the result is 10 - 2 = 8; a start taken at creation would give 3 - 2 = 1.
    TweenValue(value, -2.0f, 0.5f).SetRelative().SetDelay(0.25f);
    Run(0.125);
    value.Current = 10.0f;
    Run(1.0);
    EXPECT_EQ(value.Current, 8.0f);
}

// Checkpoints must be in ascending order and lie before TotalSeconds, because the test runs only
// the time between one and the next and expects no completion at any of them. Times that are
// multiples of 1/64 s fall on whole steps.
struct LoopCase {
    const char* Name;
    e_LoopType Type;
    int Loops;
    std::vector<std::pair<double, float>> Checkpoints; // seconds since the start, value there
    float End;
    double TotalSeconds;
};

class TweenLoops : public KavTest::TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PassTheirCheckpointsAndEndExactly)
{
    const LoopCase& loop = GetParam();
    TweenedValue value;
    TweenValue(value, 10.0f, 1.0f).SetLoops(loop.Loops, loop.Type);

    double now = 0.0;
    for (const auto& [at, expected] : loop.Checkpoints) {
        // Run takes a length of time, not a moment, so the time already run is taken off.
        Run(at - now);
        now = at;
        EXPECT_NEAR(value.Current, expected, 1e-3f) << "at " << at << " s";
        EXPECT_EQ(value.Completions, 0);
    }
    Run(loop.TotalSeconds - now);
    EXPECT_EQ(value.Current, loop.End);
    EXPECT_EQ(value.Completions, 1);
    // Two more seconds are enough for further loops, so a tween that began one too many would move
    // off its end here.
    Run(2.0);
    EXPECT_EQ(value.Current, loop.End);
}

// Each loop lasts 1 s and goes from 0 to 10. Yoyo runs every second loop backwards: at 1.25 s it
// is a quarter of the way back, at 7.5, so an even count ends at 0 and an odd one at 10.
// Incremental starts each loop where the last one ended: the third goes from 20 to 30 and passes
// 25 at 2.5 s.
INSTANTIATE_TEST_SUITE_P(
    Types, TweenLoops,
    ::testing::Values(LoopCase{"Once", e_LoopType::Restart, 1, {{0.5, 5.0f}}, 10.0f, 1.0},
                      LoopCase{"RestartTwice", e_LoopType::Restart, 2, {{0.5, 5.0f}, {1.25, 2.5f}}, 10.0f, 2.0},
                      LoopCase{"YoyoReturns", e_LoopType::Yoyo, 2, {{0.5, 5.0f}, {1.25, 7.5f}}, 0.0f, 2.0},
                      LoopCase{"YoyoOddEndsAway", e_LoopType::Yoyo, 3, {{1.75, 2.5f}, {2.25, 2.5f}}, 10.0f, 3.0},
                      LoopCase{"IncrementalAdds", e_LoopType::Incremental, 3, {{0.5, 5.0f}, {1.5, 15.0f}, {2.5, 25.0f}},
                               30.0f, 3.0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TweenSystemTest, EndlessLoopsNeverCompleteUntilKilledWithCompletion)
{
    TweenedValue value;
    const Eng::Tween tween = TweenValue(value, 10.0f, 1.0f).SetLoops(-1, e_LoopType::Incremental);
    // Two loops have added 20 and the third is half done, which makes 25.
    Run(2.5);
    EXPECT_NEAR(value.Current, 25.0f, 1e-3f);
    EXPECT_EQ(value.Completions, 0);
    EXPECT_TRUE(tween.IsActive());

    // The handle is const, so a copy of it is killed. Copies refer to the same tween, and the kill
    // therefore ends the one that is running.
    Eng::Tween(tween).Kill(true);
    EXPECT_EQ(value.Current, 30.0f); // the end of the loop under way
    EXPECT_EQ(value.Completions, 1);
}

TEST_F(TweenSystemTest, EndlessLoopsOfNoLengthAdvanceOneLoopPerStep)
{
    TweenedValue value;
    // Any step could hold endlessly many loops of no length, so the system must limit itself to
    // one per step or never return. Three steps then add 1 three times.
    TweenValue(value, 1.0f, 0.0f).SetLoops(-1, e_LoopType::Incremental);
    Steps(3);
    EXPECT_EQ(value.Current, 3.0f);
    EXPECT_EQ(value.Completions, 0);
}

// The scale multiplies game time only. The case named Paused uses 0.001 rather than zero, so game
// time still creeps forward and its small progress can be measured.
struct ClockCase {
    float TimeScale;
};

class TweenClocks : public KavTest::TweenFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClocks, RealTimeKeepsItsPaceWhileGameTimeFollowsTheScale)
{
    const float scale = GetParam().TimeScale;
    Engine().SetTimeScale(scale);
    TweenedValue real;
    TweenedValue game;
    const Eng::Tween realTween = TweenValue(real, 1.0f, 1.0f).SetRealTime();
    TweenValue(game, 1.0f, 1.0f);

    Run(0.5);
    EXPECT_NEAR(real.Current, 0.5f, 1e-4f);
    // At scale 5 the game clock has run 2.5 s, past the 1 s duration, hence the cap at 1. At scale
    // 0.001 it has run 0.0005 s.
    EXPECT_NEAR(game.Current, std::min(1.0f, 0.5f * scale), 1e-4f);

    // Run(0.5) was 32 steps, so these 31 bring the real-time tween to step 63 of 64. The next step
    // must end it, whatever the scale.
    Steps(31);
    EXPECT_TRUE(realTween.IsActive());
    Steps(1);
    EXPECT_EQ(real.Current, 1.0f);
    EXPECT_EQ(real.Completions, 1);
    EXPECT_NEAR(game.Current, std::min(1.0f, scale), 1e-4f);
    EXPECT_EQ(game.Completions, scale >= 1.0f ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, TweenClocks, ::testing::Values(ClockCase{5.0f}, ClockCase{0.001f}),
                         [](const auto& info) { return info.param.TimeScale > 1.0f ? "Fast" : "Paused"; });

TEST_F(TweenSystemTest, KillByIdStopsOnlyThatIdWithoutCompletion)
{
    TweenedValue byNumber;
    TweenedValue byText;
    TweenedValue other;
    TweenedValue plain;
    TweenValue(byNumber, 10.0f, 1.0f).SetId(7);
    // The number 7 and the text "7" are different ids, so killing one must leave the other
    // running.
    TweenValue(byText, 10.0f, 1.0f).SetId("7");
    TweenValue(other, 10.0f, 1.0f).SetId("GUIPlayButton");
    TweenValue(plain, 10.0f, 1.0f);
    Run(0.25);

    EXPECT_EQ(Tweens().KillById(7), 1);
    EXPECT_FALSE(Tweens().IsTweeningId(7));
    EXPECT_TRUE(Tweens().IsTweeningId("7"));
    EXPECT_EQ(Tweens().KillById(Eng::TweenId()), 0); // an unset id is nobody's
    const float stoppedAt = byNumber.Current;

    Run(1.0);
    EXPECT_EQ(byNumber.Current, stoppedAt);
    EXPECT_EQ(byNumber.Completions, 0);
    // A total of 1.25 s has passed, so the tweens that were not killed have reached their ends.
    for (const TweenedValue* running : {&byText, &other, &plain}) {
        EXPECT_EQ(running->Current, 10.0f);
        EXPECT_EQ(running->Completions, 1);
    }
}

TEST_F(TweenSystemTest, KillByTargetStopsEveryTweenOfThatTargetWithoutCompletion)
{
    Eng::GameObject* first = Engine().CreateGameObject("first");
    Eng::GameObject* second = Engine().CreateGameObject("second");
    TweenedValue a;
    TweenedValue b;
    TweenedValue c;
    TweenValue(a, 10.0f, 1.0f).SetTarget(first);
    // This one is still in its delay when the target is killed. It counts towards the 2 all the
    // same and never writes.
    TweenValue(b, 10.0f, 1.0f).SetTarget(first).SetDelay(0.5f);
    TweenValue(c, 10.0f, 1.0f).SetTarget(second);
    Run(0.25);
    EXPECT_TRUE(Tweens().IsTweening(first));

    EXPECT_EQ(Tweens().KillByTarget(first), 2);
    EXPECT_FALSE(Tweens().IsTweening(first));
    EXPECT_TRUE(Tweens().IsTweening(second));
    const float stoppedAt = a.Current;
    Run(1.0);
    EXPECT_EQ(a.Current, stoppedAt);
    EXPECT_EQ(b.Writes, 0);
    EXPECT_EQ(a.Completions + b.Completions, 0);
    EXPECT_EQ(c.Completions, 1);
}

// The system finds a target's tweens through an index: made during the step, retargeted, or
// killed and made afresh, exactly the target's live tweens are reached.
TEST_F(TweenSystemTest, KillByTargetFindsExactlyThatTargetsTweensWhereverTheyWere)
{
    Eng::GameObject* first = Engine().CreateGameObject("first");
    Eng::GameObject* second = Engine().CreateGameObject("second");
    TweenedValue held;
    TweenedValue moved;
    TweenedValue other;
    TweenedValue madeInStep;
    TweenedValue madeForOther;
    TweenValue(held, 10.0f, 1.0f).SetTarget(first);
    TweenValue(moved, 10.0f, 1.0f).SetTarget(first).SetTarget(second); // belongs to second now
    TweenValue(other, 10.0f, 1.0f).SetTarget(second);
    // Starts at -1, which no kill count can be, so the check below also shows that the callback
    // ran.
    int killedInStep = -1;
    // A delay of zero makes the call fire in the first step, so the tweens are made and killed
    // while the system is going through its list.
    Tweens().DelayedCall(0.0f, [&] {
        TweenValue(madeInStep, 10.0f, 1.0f).SetTarget(first);
        TweenValue(madeForOther, 10.0f, 1.0f).SetTarget(second);
        killedInStep = Tweens().KillByTarget(first);
    });
    Steps(1);
    EXPECT_EQ(killedInStep, 2); // held and the one made in the step
    EXPECT_FALSE(Tweens().IsTweening(first));
    EXPECT_EQ(Tweens().KillByTarget(first), 0);

    // A new tween of the same target after the kill is found again.
    TweenedValue later;
    TweenValue(later, 10.0f, 1.0f).SetTarget(first);
    Steps(1);
    EXPECT_TRUE(Tweens().IsTweening(first));
    EXPECT_EQ(Tweens().KillByTarget(second), 3); // moved, other, and the one made for it in the step
    EXPECT_EQ(Tweens().KillByTarget(first), 1);
    EXPECT_EQ(Tweens().ActiveCount(), 0);
    Run(2.0);
    EXPECT_EQ(held.Completions + moved.Completions + other.Completions + madeInStep.Completions +
                  madeForOther.Completions + later.Completions,
              0);
    // It was made and killed within one step, before it had a step of its own.
    EXPECT_EQ(madeInStep.Writes, 0);
}

TEST_F(TweenSystemTest, KillByTargetWithCompletionCompletesInCreationOrder)
{
    Eng::GameObject* first = Engine().CreateGameObject("first");
    Eng::GameObject* second = Engine().CreateGameObject("second");
    std::vector<std::string> order;
    auto make = [&](const std::string& name, Eng::GameObject* target) {
        // Five seconds is longer than the test runs, so a name gets into the list only when a kill
        // with completion makes the call early. The name is captured by value because the
        // parameter is gone by then.
        Eng::Tween tween = Tweens().DelayedCall(5.0f, [&order, name] { order.push_back(name); });
        tween.SetTarget(target);
        return tween;
    };
    Eng::Tween a = make("a", second);
    make("b", first);
    // A step between the two makes c newer than tweens that have already been stepped, so the
    // order is checked across both kinds.
    Steps(1);
    make("c", first);
    a.SetTarget(first); // joins the target last, but was made first
    EXPECT_EQ(Tweens().KillByTarget(first, true), 3);
    // Sorting by when each joined the target would give b, c, a.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(Tweens().IsTweening(second));
}

TEST_F(TweenSystemTest, KillWithCompletionJumpsToTheEndFirst)
{
    TweenedValue value;
    std::vector<float> valuesAtCompletion;
    Eng::Tween tween =
        TweenValue(value, 10.0f, 1.0f).OnComplete([&] { valuesAtCompletion.push_back(value.Current); });
    Run(0.25);
    tween.Kill(true);
    EXPECT_EQ(value.Current, 10.0f);
    // The callback saw 10, so the end value is written before completion is reported.
    EXPECT_EQ(valuesAtCompletion, std::vector<float>{10.0f});
    EXPECT_FALSE(tween.IsActive());

    const int writes = value.Writes;
    tween.Kill(true); // already ended: nothing more
    Run(1.0);
    EXPECT_EQ(value.Writes, writes);
    EXPECT_EQ(valuesAtCompletion.size(), 1u);
}

TEST_F(TweenSystemTest, KillWithCompletionDuringTheDelayReadsTheStartThen)
{
    TweenedValue value{5.0f};
    // The kill comes 0.5 s into a delay of 2 s, before the start has been read. It is read at the
    // kill, so the end is 20 + 1 = 21, not 5 + 1 = 6.
    Eng::Tween tween = TweenValue(value, 1.0f, 1.0f).SetRelative().SetDelay(2.0f);
    Run(0.5);
    value.Current = 20.0f;
    tween.Kill(true);
    EXPECT_EQ(value.Current, 21.0f);
    EXPECT_EQ(value.Completions, 1);
}

TEST_F(TweenSystemTest, KillAllStopsEverythingAndKillingWithCompletionReachesOnlyExistingTweens)
{
    TweenedValue shine;
    int restarts = 0;
    // A tween that starts itself again when it completes, as a recurring shine does.
    std::function<void()> startShine = [&] {
        // The callback reaches startShine by reference, which lets it start the next round itself.
        // Both must therefore outlive every tween made here.
        TweenValue(shine, 1.0f, 1.0f).SetId("GUIPlayButton").OnComplete([&] {
            ++restarts;
            startShine();
        });
    };
    startShine();
    TweenedValue other;
    TweenValue(other, 1.0f, 1.0f);

    // The callback adds a new tween with the same id during the kill. If that one were killed too,
    // its completion would add another, and the kill would never finish.
    EXPECT_EQ(Tweens().KillById("GUIPlayButton", true), 1);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(Tweens().ActiveCount(), 2); // the restarted shine and the other one

    EXPECT_EQ(Tweens().KillAll(), 2);
    EXPECT_EQ(Tweens().ActiveCount(), 0);
    Run(2.0);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(other.Completions, 0);
}

TEST_F(TweenSystemTest, CountsTweensWaitingForTheirDelayOrFirstStep)
{
    TweenedValue a;
    TweenedValue b;
    TweenValue(a, 1.0f, 1.0f);
    TweenValue(b, 1.0f, 1.0f).SetDelay(5.0f);
    EXPECT_EQ(Tweens().ActiveCount(), 2);
    // The first tween ends at exactly 1 s. The second is still waiting out its 5 s delay and
    // counts as active.
    Run(1.0);
    EXPECT_EQ(Tweens().ActiveCount(), 1);
}

TEST_F(TweenSystemTest, DestroyedTargetStopsItsTweensSilently)
{
    Eng::GameObject* object = Engine().CreateGameObject("coin");
    Eng::GameObject* child = Engine().CreateGameObject("visual", &object->GetTransform());
    TweenedValue value;
    const Eng::Tween own = TweenValue(value, 10.0f, 1.0f).SetTarget(object);
    // Neither this tween nor the next is given a target by hand: tweens of a transform are tied to
    // its object, and so end with it.
    const Eng::Tween move = Tweens().Move(object->GetTransform(), {5, 0, 0}, 1.0f);
    const Eng::Tween childMove = Tweens().LocalMoveAxis(child->GetTransform(), Eng::e_Axis::Y, 1.0f, 1.0f);
    Run(0.25);
    const int writes = value.Writes;

    // The child goes with its parent, so the child's own tween must stop as well.
    Engine().Destroy(object);
    // Nothing of a dying object is touched, not even in the frame before it is gone.
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(childMove.IsActive());
    Steps(1);
    EXPECT_EQ(value.Writes, writes);
    // A kill with completion on a tween stopped this way neither writes the end value nor calls
    // back.
    Eng::Tween(own).Kill(true);
    Run(1.0);
    EXPECT_EQ(value.Writes, writes);
    EXPECT_EQ(value.Completions, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenSystemTest, TweenMadeDuringTheStepStartsAtTheNextStep)
{
    TweenedValue first;
    TweenedValue second;
    TweenValue(first, 1.0f, 0.0f).OnComplete([&] {
        // OnComplete replaces the counting callback set by TweenValue, so the count is kept here;
        // if both ran, it would be 2.
        ++first.Completions;
        TweenValue(second, 2.0f, 0.0f);
    });
    Steps(1);
    EXPECT_EQ(first.Completions, 1);
    // With no duration, the second tween would have written its end at once had it been stepped in
    // the step that made it.
    EXPECT_EQ(second.Writes, 0);
    EXPECT_EQ(Tweens().ActiveCount(), 1);
    Steps(1);
    EXPECT_EQ(second.Current, 2.0f);
    EXPECT_EQ(second.Completions, 1);
}

TEST_F(TweenSystemTest, TweenKilledDuringTheStepIsSkippedAtOnce)
{
    TweenedValue first;
    TweenedValue later;
    TweenedValue byId;
    Eng::Tween laterTween;
    // This tween is made before the two it kills, so its callback runs before either has had its
    // turn in the step.
    TweenValue(first, 1.0f, 0.0f).OnComplete([&] {
        laterTween.Kill();
        Tweens().KillById("doomed");
    });
    // The callback captured this handle by reference, so filling it in now, before the first step,
    // is soon enough.
    laterTween = TweenValue(later, 1.0f, 1.0f);
    TweenValue(byId, 1.0f, 1.0f).SetId("doomed");
    Steps(1);
    EXPECT_EQ(later.Writes, 0);
    EXPECT_EQ(byId.Writes, 0);
    Run(2.0);
    EXPECT_EQ(later.Completions + byId.Completions, 0);
}

TEST_F(TweenSystemTest, CompletionMayKillAllAndStartAfresh)
{
    TweenedValue first;
    TweenedValue other;
    TweenedValue fresh;
    TweenValue(first, 1.0f, 0.0f).OnComplete([&] {
        // The first tween is already completing and must not be completed again by this call, or
        // its callback would call itself without end. The fresh tween is made after the kill and
        // so survives it.
        Tweens().KillAll(true);
        TweenValue(fresh, 3.0f, 0.0f);
    });
    TweenValue(other, 5.0f, 1.0f);
    Steps(1);
    EXPECT_EQ(other.Current, 5.0f); // killed with completion, from inside the step
    EXPECT_EQ(other.Completions, 1);
    Steps(1);
    EXPECT_EQ(fresh.Current, 3.0f);
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenSystemTest, UpdateCallbackMayKillItsOwnTween)
{
    TweenedValue value;
    Eng::Tween tween;
    int updates = 0;
    // The handle is assigned before any step runs, so the callback finds it filled in. Of the 64
    // steps, only the first three reach the callback.
    tween = TweenValue(value, 1.0f, 1.0f).OnUpdate([&] {
        if (++updates == 3)
            tween.Kill();
    });
    Run(1.0);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(value.Completions, 0);
}

TEST_F(TweenSystemTest, TweenWithoutGetterOrSetterIsRefused)
{
    // An empty std::function stands for the missing getter. The refusal still returns a handle, an
    // inactive one, on which the chained calls below have no effect.
    Eng::Tween tween = Tweens().To(std::function<float()>(), [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(tween.IsActive());
    tween.SetEase(e_Ease::InQuad).SetDelay(1.0f).OnComplete([] {}).Kill(true);
    EXPECT_EQ(Tweens().ActiveCount(), 0);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "getter and a setter"));
}

TEST(TweenHandle, OutlivesTheEngineHarmlessly)
{
    // Both are declared outside the inner block: the handle has to outlive the engine, and the
    // callbacks refer to the value for as long as the tween exists.
    Eng::Tween tween;
    TweenedValue value;
    {
        KavTest::HeadlessEngine headless;
        tween = Eng::TweenSystem::Of(headless.Engine())
                    .To([&value] { return value.Current; }, [&value](float v) { value.Current = v; }, 1.0f, 1.0f)
                    .OnComplete([&value] { ++value.Completions; });
        headless.Frames(2, TWEEN_STEP_S);
        EXPECT_TRUE(tween.IsActive());
    }
    EXPECT_FALSE(tween.IsActive());
    const float stoppedAt = value.Current;
    // The engine and its tween system are gone by now, so calls through the handle must do
    // nothing. Taking the engine down does not count as completion either.
    tween.SetLoops(2).Kill(true);
    EXPECT_EQ(value.Current, stoppedAt);
    EXPECT_EQ(value.Completions, 0);
}

} // namespace
