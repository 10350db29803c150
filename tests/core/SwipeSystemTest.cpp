/*
 * Plays pointer gestures into the headless engine and counts the left and right swipes that
 * SwipeSystem reports. The swipe events are static, so they outlive a single test: the fixture
 * empties them on both sides of a test and adds its own two counting delegates. A case presses at
 * FromX, moves halfway, lets time pass and lifts at ToX before the counts are compared.
 */
#include "core/systems/SwipeSystem.h"

#include "support/HeadlessEngine.h"

using Kav::Core::Systems::SwipeSystem;

namespace {

struct SwipeCase {
    const char* Name;
    float FromX;
    float ToX;
    float Y; // vertical travel is ignored
    double Seconds;
    int ExpectedLeft;
    int ExpectedRight;
};

class SwipeSystemTest : public KavTest::EngineFixture, public ::testing::WithParamInterface<SwipeCase> {
protected:
    void SetUp() override
    {
        SwipeSystem::OnSwipeLeft.Clear();
        SwipeSystem::OnSwipeRight.Clear();
        SwipeSystem::OnSwipeLeft.Add(m_CountLeft);
        SwipeSystem::OnSwipeRight.Add(m_CountRight);
        Engine().CreateGameObject("swipes")->AddComponent<SwipeSystem>();
    }
    void TearDown() override
    {
        // The delegates capture this fixture, so leaving them in the static events would let a
        // later swipe call into a destroyed object.
        SwipeSystem::OnSwipeLeft.Clear();
        SwipeSystem::OnSwipeRight.Clear();
    }

    int Left = 0;
    int Right = 0;

private:
    Eng::Delegate<> m_CountLeft = [this] { ++Left; };
    Eng::Delegate<> m_CountRight = [this] { ++Right; };
};

TEST_P(SwipeSystemTest, AQuickHorizontalMoveBeyondTheThresholdSwipes)
{
    // From 700 to 484 is 216 pixels, past the threshold, while 700 to 560 is only 140 and must
    // count nothing.
    const SwipeCase& c = GetParam();
    auto& input = Engine().Input();
    input.PointerDown(c.FromX, 500);
    Frames(1, 0.1);
    input.PointerMove((c.FromX + c.ToX) / 2, 500 + c.Y / 2);
    Advance(c.Seconds, 0.1); // the finger lifts in the frame at which this much time has passed
    input.PointerUp(c.ToX, 500 + c.Y);
    Frames(1, 0.0);
    Frames(1, 0.1);
    EXPECT_EQ(Left, c.ExpectedLeft);
    EXPECT_EQ(Right, c.ExpectedRight);
}

// The screen is 1080 pixels wide: the threshold is 0.15 x 1080 = 162 pixels.
INSTANTIATE_TEST_SUITE_P(Gestures, SwipeSystemTest,
                         ::testing::Values(SwipeCase{"TwentyPercentLeftInTime", 700, 484, 0, 0.4, 1, 0},
                                           SwipeCase{"TwentyPercentRightInTime", 300, 516, 0, 0.4, 0, 1},
                                           SwipeCase{"TooSlow", 700, 484, 0, 0.6, 0, 0},
                                           SwipeCase{"TooShort", 700, 560, 0, 0.2, 0, 0},
                                           SwipeCase{"VerticalTravelIgnored", 700, 484, 900, 0.2, 1, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
