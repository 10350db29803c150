// Tweens of transforms (move, axis moves, scale, rotation, shakes), counters and delayed calls.

#include "TweenTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/tween/ShakeTween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Eng::e_Axis;
using Eng::e_Ease;
using Eng::e_LoopType;
using Eng::Quaternion;
using Eng::Transform;
using Eng::Vector3;

// Compares axis by axis, so a failure names the axis that is off. The default tolerance suits
// positions of a few tens of units; tests that need an exact end use EXPECT_EQ instead.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTweenTest : public KavTest::TweenFixture {
protected:
    // Returns a reference into an object created by the engine, so it must not be used once that
    // object is destroyed. Without a parent the transform stands at the root.
    Transform& MakeTransform(const char* name, Transform* parent = nullptr)
    {
        return Engine().CreateGameObject(name, parent)->GetTransform();
    }
};

TEST_F(TransformTweenTest, MoveReachesTheWorldPositionUnderAMovedParent)
{
    Transform& parent = MakeTransform("parent");
    parent.SetPosition({10, 0, 0});
    Transform& child = MakeTransform("child", &parent);
    // The target is a world position. The child starts at the parent's place, (10, 0, 0), so half
    // way it is at (15, 0, 2). At the end its local position is (10, 0, 4), because the parent
    // supplies the other 10.
    const Eng::Tween tween = Tweens().Move(child, {20, 0, 4}, 1.0f).SetEase(e_Ease::Linear);
    EXPECT_TRUE(Tweens().IsTweening(&child)); // a transform tween belongs to its transform

    Run(0.5);
    ExpectNear(child.Position(), {15, 0, 2});
    Run(0.5);
    EXPECT_FALSE(tween.IsActive());
    ExpectNear(child.Position(), {20, 0, 4});
    ExpectNear(child.LocalPosition(), {10, 0, 4});
}

TEST_F(TransformTweenTest, AxisMovesRunSideBySide)
{
    // A thrown bomb: across in x and z, up and down in y, each its own tween.
    Transform& bomb = MakeTransform("bomb");
    bomb.SetLocalPosition({1, 0, 1});
    // Each of these tweens may write its own axis only. If one wrote the whole position, it would
    // overwrite what the others had done in the same step.
    Tweens().LocalMoveAxis(bomb, e_Axis::X, 5.0f, 1.0f).SetEase(e_Ease::OutSine);
    Tweens().LocalMoveAxis(bomb, e_Axis::Z, -3.0f, 1.0f).SetEase(e_Ease::OutSine);
    // The relative target adds 2 to the starting y of 0. The fall after it is absolute and delayed
    // by 0.25 s, so it takes over when the rise ends and has to start from the height reached by
    // then, 2, not from the height at the time of the call.
    Tweens().LocalMoveAxis(bomb, e_Axis::Y, 2.0f, 0.25f).SetRelative().SetEase(e_Ease::OutSine);
    Tweens().LocalMoveAxis(bomb, e_Axis::Y, 0.5f, 0.75f).SetDelay(0.25f).SetEase(e_Ease::InSine);

    Run(0.25);
    EXPECT_EQ(bomb.LocalPosition().y, 2.0f);
    Run(0.75);
    EXPECT_EQ(bomb.LocalPosition(), Vector3(5.0f, 0.5f, -3.0f));
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TransformTweenTest, ScaleReachesItsEnd)
{
    Transform& tab = MakeTransform("tab");
    Tweens().Scale(tab, Vector3(1.0f, 1.2f, 1.0f), 0.3f);
    // Runs past the 0.3 s of the tween, so the exact comparison checks that the last step lands on
    // the end value and does not overshoot.
    Run(0.5);
    EXPECT_EQ(tab.LocalScale(), Vector3(1.0f, 1.2f, 1.0f));
    Tweens().Scale(tab, 0.5f, 0.3f);
    Run(0.5);
    EXPECT_EQ(tab.LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(TransformTweenTest, RotateTurnsTheShortWay)
{
    Transform& launcher = MakeTransform("launcher");
    launcher.SetEulerAngles({0, 350, 0});
    // From 350 to 10 degrees the short way is 20 degrees through 0, so half way the rotation is
    // close to identity. Blending the plain angles would pass through 180 instead.
    Tweens().Rotate(launcher, {0, 10, 0}, 1.0f).SetEase(e_Ease::Linear);
    Run(0.5);
    EXPECT_LT(Quaternion::Angle(launcher.Rotation(), Quaternion::Identity()), 0.1f);
    Run(0.5);
    EXPECT_LT(Quaternion::Angle(launcher.Rotation(), Quaternion::Euler(0, 10, 0)), 0.01f);
}

TEST_F(TransformTweenTest, IncrementalRelativeSpinKeepsTurning)
{
    // A coin's endless spin: 45 degrees about up every half second.
    Transform& visual = MakeTransform("visual");
    // Incremental loops start where the one before ended, and -1 repeats without end. After 1.25 s
    // two and a half loops are done, 2.5 * 45 = 112.5 degrees; restarting loops would show only
    // 22.5.
    Tweens()
        .LocalRotate(visual, {0, 45, 0}, 0.5f)
        .SetRelative()
        .SetEase(e_Ease::Linear)
        .SetLoops(-1, e_LoopType::Incremental);
    Run(1.25);
    EXPECT_LT(Quaternion::Angle(visual.LocalRotation(), Quaternion::Euler(0, 112.5f, 0)), 0.05f);
    Run(2.75);
    EXPECT_LT(Quaternion::Angle(visual.LocalRotation(), Quaternion::Identity()), 0.05f); // eight loops, a full turn
    EXPECT_TRUE(Tweens().IsTweening(&visual));
}

enum class e_Channel { Position, Rotation, Scale };

struct ShakeCase {
    const char* Name;
    e_Channel Channel;
    Vector3 Strength;
    // Chooses between the two overloads of each shake call. The per-axis limits do not apply to a
    // uniform shake, which may point in other directions than x, so the test checks it
    // differently.
    bool UniformStrength; // strength given as one float (Strength.x)
};

class TransformShake : public KavTest::TweenFixture, public ::testing::WithParamInterface<ShakeCase> {
protected:
    static constexpr float DURATION_S = 0.6f;

    Eng::Tween StartShake(Transform& transform)
    {
        const ShakeCase& shake = GetParam();
        auto& tweens = Tweens();
        const float uniform = shake.Strength.x;
        switch (shake.Channel) {
        case e_Channel::Position:
            return shake.UniformStrength ? tweens.ShakePosition(transform, DURATION_S, uniform, 50)
                                         : tweens.ShakePosition(transform, DURATION_S, shake.Strength, 50);
        case e_Channel::Rotation:
            return shake.UniformStrength ? tweens.ShakeRotation(transform, DURATION_S, uniform, 50)
                                         : tweens.ShakeRotation(transform, DURATION_S, shake.Strength, 50);
        // Scale leaves the switch and is handled by the return after it, which gives the function
        // a return on every path.
        case e_Channel::Scale:
            break;
        }
        return shake.UniformStrength ? tweens.ShakeScale(transform, DURATION_S, uniform, 50)
                                     : tweens.ShakeScale(transform, DURATION_S, shake.Strength, 50);
    }

    // The offset from the start, per axis: units, or for a rotation the Euler degrees of
    // start⁻¹ × now folded into (-180, 180].
    Vector3 Offset(const Transform& transform, Vector3 startVector, Quaternion startRotation) const
    {
        switch (GetParam().Channel) {
        case e_Channel::Position:
            return transform.LocalPosition() - startVector;
        case e_Channel::Rotation: {
            // The inverse of the start rotation removes the start, leaving the turn made since
            // then. The folding below it turns an angle of 350 degrees into -10, so a small turn
            // backwards is not taken for a huge offset.
            Vector3 euler = (startRotation.Inverse() * transform.LocalRotation()).EulerAngles();
            for (float* angle : {&euler.x, &euler.y, &euler.z})
                *angle = std::remainder(*angle, 360.0f);
            return euler;
        }
        case e_Channel::Scale:
            break;
        }
        return transform.LocalScale() - startVector;
    }
};

TEST_P(TransformShake, StaysWithinStrengthAndReturnsExactlyToTheStart)
{
    const ShakeCase& shake = GetParam();
    Transform& target = Engine().CreateGameObject("camera target")->GetTransform();
    // A start that is neither zero, identity nor unit scale, so a shake that went back to such a
    // default instead of to the start would be caught.
    target.SetLocalPosition({1.5f, 2.0f, -3.0f});
    target.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    target.SetLocalScale({2, 2, 2});
    const Vector3 startPosition = target.LocalPosition();
    const Quaternion startRotation = target.LocalRotation();
    const Vector3 startScale = target.LocalScale();
    const Vector3 startVector = shake.Channel == e_Channel::Scale ? startScale : startPosition;

    const Eng::Tween tween = StartShake(target);
    const float tolerance = shake.Channel == e_Channel::Rotation ? 0.05f : 1e-4f;
    float largest = 0.0f;
    float largestLate = 0.0f;
    // Runs until the tween ends by itself. The assertion inside turns a shake that never ends into
    // a failure instead of a hang.
    for (int step = 0; tween.IsActive(); ++step) {
        ASSERT_LT(step, 100);
        Steps(1);
        const Vector3 offset = Offset(target, startVector, startRotation);
        const double seconds = (step + 1) * KavTest::TWEEN_STEP_S;
        // Three ways to bound the offset: a uniform position or scale shake by its length, a
        // per-axis shake by each axis on its own (an axis with strength 0 must hardly move), and a
        // uniform rotation by its total angle, where three axes at full strength give at most
        // about sqrt(3) times the strength.
        if (shake.UniformStrength && shake.Channel != e_Channel::Rotation) {
            EXPECT_LE(offset.Magnitude(), shake.Strength.x + tolerance) << "at " << seconds << " s";
        } else if (!shake.UniformStrength) {
            EXPECT_LE(std::fabs(offset.x), shake.Strength.x + tolerance) << "at " << seconds << " s";
            EXPECT_LE(std::fabs(offset.y), shake.Strength.y + tolerance) << "at " << seconds << " s";
            EXPECT_LE(std::fabs(offset.z), shake.Strength.z + tolerance) << "at " << seconds << " s";
        } else {
            EXPECT_LE(Quaternion::Angle(startRotation, target.LocalRotation()),
                      std::sqrt(3.0f) * shake.Strength.x + tolerance);
        }
        const float size = std::fabs(offset.x) + std::fabs(offset.y) + std::fabs(offset.z);
        largest = std::max(largest, size);
        // Gathers the offsets of the last fifth of the shake, from 0.48 s on. With the strength
        // falling towards the end, they should be at most about a fifth of it, which the limit
        // after the loop checks with a factor of sqrt(3) to spare.
        if (seconds >= 0.8 * DURATION_S)
            largestLate = std::max(largestLate, offset.Magnitude());
    }
    // It did shake, and the strength fell off towards the end.
    const float strength = shake.UniformStrength ? shake.Strength.x : shake.Strength.Magnitude();
    EXPECT_GT(largest, 0.3f * strength);
    EXPECT_LE(largestLate, 0.2f * strength * std::sqrt(3.0f) + tolerance);

    // Exact comparisons: a remainder left by each shake would add up when one is played often. The
    // two channels that were not shaken are compared as well, since they must not have been
    // touched.
    EXPECT_EQ(target.LocalPosition(), startPosition);
    EXPECT_EQ(target.LocalRotation(), startRotation);
    EXPECT_EQ(target.LocalScale(), startScale);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, TransformShake,
    ::testing::Values(ShakeCase{"PositionUniform", e_Channel::Position, {3.5f, 0, 0}, true},
                      ShakeCase{"PositionPerAxis", e_Channel::Position, {1.0f, 0.0f, 2.0f}, false},
                      ShakeCase{"RotationUniform", e_Channel::Rotation, {5.0f, 0, 0}, true},
                      ShakeCase{"RotationPerAxis", e_Channel::Rotation, {0.0f, 10.0f, 0.0f}, false},
                      ShakeCase{"ScaleUniform", e_Channel::Scale, {0.5f, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TransformTweenTest, ShakeIsTheSameForTheSameSeed)
{
    Transform& target = MakeTransform("target");
    // Plays one shake to its end and keeps the position after each step. The paths can be compared
    // because a shake returns to its start, so each recording begins at the same place.
    auto record = [&] {
        std::vector<Vector3> path;
        const Eng::Tween shake = Tweens().ShakePosition(target, 0.5f, 2.0f, 20);
        while (shake.IsActive()) {
            Steps(1);
            path.push_back(target.LocalPosition());
        }
        return path;
    };
    Engine().GetRandom().InitState(42);
    const std::vector<Vector3> first = record();
    // Draws on from where the first shake left the generator, so it must differ. That shows the
    // later match comes from the seed and not from a path that is always the same.
    const std::vector<Vector3> other = record();
    Engine().GetRandom().InitState(42);
    const std::vector<Vector3> again = record();
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

// Hands out another generator's numbers without being the engine's generator, so that a shake
// made from it draws its whole path at once.
class ForwardingRandom final : public Platform::IRandom {
public:
    // Keeps a reference and no numbers of its own, so the source must outlive it, and each draw
    // made here advances the source.
    explicit ForwardingRandom(Eng::Random& source) : m_Source(source) {}
    void InitState(uint32_t seed) override { m_Source.InitState(seed); }
    int32_t Range(int32_t low, int32_t high) override { return m_Source.Range(low, high); }
    float Range(float low, float high) override { return m_Source.Range(low, high); }
    float Value() override { return m_Source.Value(); }

private:
    Eng::Random& m_Source;
};

// A shake from the engine's generator works its path out on its first step; it must follow the
// path drawn at once from the same numbers and leave the generator where that one leaves it, or
// every later draw of a run (and so the run) would change.
TEST_F(TransformTweenTest, ShakeDrawnOnItsFirstStepMatchesOneDrawnAtOnce)
{
    struct Case {
        float Duration;
        int Vibrato;
        float Randomness;
        bool FadeOut;
    };
    // Besides ordinary shakes the cases cover one that does not fade out and lasts only 0.05 s,
    // and one with vibrato and randomness of 0.
    for (const Case& shake : {Case{0.3f, 30, 90.0f, true}, Case{0.6f, 50, 90.0f, true},
                              Case{0.05f, 10, 180.0f, false}, Case{0.5f, 0, 0.0f, true}}) {
        SCOPED_TRACE(testing::Message() << shake.Duration << " s, vibrato " << shake.Vibrato);
        Transform& drawnLater = MakeTransform("drawn on the first step");
        Transform& drawnAtOnce = MakeTransform("drawn at once");
        const Eng::ShakeSettings settings{shake.Duration, {1.0f, 2.0f, 0.5f}, shake.Vibrato, shake.Randomness,
                                          false, shake.FadeOut};
        Eng::Random own(77);
        Eng::Random source(77);
        ForwardingRandom forwarding(source);
        Eng::ShakeTween later(drawnLater, Eng::e_ShakeChannel::Position, settings, own);
        Eng::ShakeTween atOnce(drawnAtOnce, Eng::e_ShakeChannel::Position, settings, forwarding);
        // Copies are asked for their next number, so that looking does not move the generators
        // themselves. Equal answers mean both shakes have used up the same amount, and this is
        // checked before either has taken a step.
        Eng::Random ownAfter = own;
        EXPECT_EQ(ownAfter.NextUInt(), Eng::Random(source).NextUInt()) << "the generators part ways";

        own.InitState(5); // draws after the shake was made must not reach its path
        int steps = 0;
        // Goes on while either one is active, so a shake that ends later than the other is caught
        // by the comparison inside instead of ending the loop unnoticed.
        while (later.IsActive() || atOnce.IsActive()) {
            ASSERT_LT(++steps, 100);
            later.Advance(KavTest::TWEEN_STEP_S);
            atOnce.Advance(KavTest::TWEEN_STEP_S);
            ASSERT_EQ(later.IsActive(), atOnce.IsActive());
            EXPECT_EQ(drawnLater.LocalPosition(), drawnAtOnce.LocalPosition()) << "step " << steps;
        }
        EXPECT_GT(steps, 1);
        EXPECT_EQ(drawnLater.LocalPosition(), Vector3::Zero());
    }
}

TEST_F(TransformTweenTest, SnappedShakeKeepsWholeUnits)
{
    Transform& target = MakeTransform("target");
    // The start is in whole units too. From a fractional start, snapped offsets would not be
    // enough to give whole positions.
    target.SetLocalPosition({2, 0, -1});
    const Eng::Tween shake = Tweens().ShakePosition(target, 0.5f, 3.0f, 10, 90.0f, true);
    while (shake.IsActive()) {
        Steps(1);
        const Vector3 p = target.LocalPosition();
        EXPECT_EQ(p, Vector3(std::round(p.x), std::round(p.y), std::round(p.z)));
    }
}

TEST_F(TransformTweenTest, ShakeKilledWithCompletionReturnsToTheStart)
{
    Transform& target = MakeTransform("target");
    target.SetLocalPosition({0.25f, 0, 0});
    Eng::Tween shake = Tweens().ShakePosition(target, 1.0f, 2.0f);
    Run(0.3);
    // Makes sure the shake has moved the target by now; otherwise the return checked after the
    // kill would prove nothing.
    EXPECT_NE(target.LocalPosition(), Vector3(0.25f, 0, 0));
    // With true the tween jumps to its end before it goes, and the end of a shake is its starting
    // place.
    shake.Kill(true);
    EXPECT_EQ(target.LocalPosition(), Vector3(0.25f, 0, 0));
}

TEST_F(TransformTweenTest, CountersReportEveryStepAndEndOnTheirValue)
{
    // Floats near two billion are 128 apart, so a count that went through one would end on
    // 2,000,000,000 and lose the last unit.
    std::vector<int> gold;
    // Past the precision of a float, so the count must not go through one.
    Tweens().IntCounter(0, 2'000'000'001, 1.0f, [&](int value) { gold.push_back(value); });
    float fill = -1.0f;
    int fills = 0;
    Tweens().FloatCounter(0.1f, 0.7f, 0.5f, [&](float value) {
        fill = value;
        ++fills;
    });
    Run(1.0);
    // One call per step for one second. The first value is already above 0, so the start value is
    // not reported.
    ASSERT_EQ(gold.size(), 64u);
    EXPECT_TRUE(std::is_sorted(gold.begin(), gold.end()));
    EXPECT_GT(gold.front(), 0);
    EXPECT_EQ(gold.back(), 2'000'000'001);
    // Half as many steps for half the duration: the counter falls silent once it is done, although
    // the run goes on for another half second.
    EXPECT_EQ(fills, 32);
    EXPECT_EQ(fill, 0.7f);
}

TEST_F(TransformTweenTest, DelayedCallRunsOnceOnItsClock)
{
    // Slows game time to a thousandth, so the two clocks are far apart: the whole test runs 2.5
    // real seconds, which is only 0.0025 s of game time, and the second call never comes due.
    Engine().SetTimeScale(0.001f);
    int realCalls = 0;
    int gameCalls = 0;
    Tweens().DelayedCall(0.5f, [&] { ++realCalls; }).SetRealTime();
    Tweens().DelayedCall(0.5f, [&] { ++gameCalls; });
    // One step short of the 32 that make up half a second, to show that the call comes on the step
    // that completes its delay and not before.
    Steps(31);
    EXPECT_EQ(realCalls, 0);
    Steps(1);
    EXPECT_EQ(realCalls, 1);
    Run(2.0);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
}

} // namespace
