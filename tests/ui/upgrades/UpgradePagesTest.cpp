// The panel's pages: tabs open, switch and close them (closing only in a run, where the panel
// also moves), and horizontal swipes step between them.

#include "ui/upgrades/GUIUpgradeCategoryButton.h"
#include "ui/upgrades/UpgradePanelFixture.h"

#include <ostream>
#include <vector>

namespace UpgradeTest {
namespace {

using Kav::Gameplay::GUI::GUIUpgradeCategoryButton;

class UpgradePagesTest : public UpgradePanelFixture {
protected:
    // In a run this is the layout's run position while the panel is closed and 0 while a page is
    // open; in the menu it stays where it was placed.
    float PanelY() { return Engine().Find("Canvas/UpgradesPanel")->GetTransform().LocalPosition().y; }
    // The page a player sees: the only opaque one, or "" when none is.
    std::string OpenPage()
    {
        std::string open;
        // Any alpha above 0 counts as open, so a page still fading would be counted too: let the
        // panel settle first. A missing group reads as -1 and counts as closed.
        for (const char* page : {"Offensive", "Defensive", "Money"})
            if (PageAlpha(page) > 0.0f) {
                // Two visible pages give a word that matches no page name, so the comparison in
                // the test fails and says why.
                if (!open.empty())
                    return "several";
                open = page;
            }
        return open;
    }
    void SwipeOnPanel(float dx)
    {
        ASSERT_TRUE(KavTest::Swipe(Engine(), "Canvas/UpgradesPanel/Pages", {dx, 0.0f}, 0.2));
        Advance(SETTLE_SECONDS);
    }
};

TEST_F(UpgradePagesTest, InARunTheOpenTabClosesThePanelAndMovesItBack)
{
    StartRun();
    const float closed = PanelY();
    EXPECT_EQ(closed, Layout.RunPanel.Position.y);
    EXPECT_EQ(OpenPage(), "");

    TapTab("Offensive");
    EXPECT_EQ(OpenPage(), "Offensive");
    EXPECT_EQ(PanelY(), 0.0f);

    TapTab("Offensive");
    EXPECT_EQ(OpenPage(), "");
    EXPECT_EQ(PanelY(), closed);
    // A closed page must not leave its buttons pressable.
    EXPECT_FALSE(Clickable(ButtonPath(e_TowerStats::Damage)));
}

TEST_F(UpgradePagesTest, InTheMenuTheOffensivePageOpensAndTheOpenTabKeepsIt)
{
    OpenMenu(0);
    const float placed = PanelY();
    EXPECT_EQ(OpenPage(), "Offensive");

    TapTab("Offensive");
    EXPECT_EQ(OpenPage(), "Offensive");
    // Unlike in a run, tapping the open tab neither closes the page nor moves the panel.
    EXPECT_EQ(PanelY(), placed);
}

TEST_F(UpgradePagesTest, AnotherTabSwitchesPageAndTheSelectedTabStandsOut)
{
    StartRun();
    TapTab("Offensive");
    TapTab("Money");
    // The tabs' look takes 0.3 s.
    Advance(GUIUpgradeCategoryButton::SELECT_SECONDS);

    EXPECT_EQ(OpenPage(), "Money");
    const auto* money = Eng::FindComponent<Eng::Image>(Engine(), "Canvas/UpgradesPanel/Tabs/Money");
    const auto* offensive = Eng::FindComponent<Eng::Image>(Engine(), "Canvas/UpgradesPanel/Tabs/Offensive");
    EXPECT_EQ(money->GetColor(), Layout.TabSelectedColor);
    EXPECT_EQ(offensive->GetColor(), Layout.Categories[0].Tab.Color);
    EXPECT_NEAR(money->GetTransform().LocalScale().y, 1.2f, 1e-5f);
    EXPECT_NEAR(offensive->GetTransform().LocalScale().y, 1.0f, 1e-5f);
    // The panel stays up while a page is open.
    EXPECT_EQ(PanelY(), 0.0f);
}

struct SwipeCase {
    const char* Name;
    std::vector<float> Swipes; // horizontal offsets in pixels, in order
    const char* Page;
    int GivenBack;
};

// GoogleTest prints a failing case through this operator; without it the report would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const SwipeCase& c) { return out << c.Name; }

class SwipeBetweenPagesTest : public UpgradePagesTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeBetweenPagesTest, SwipesStepThroughThePagesInTabOrder)
{
    StartRun();
    // Starts on the middle page, so that a first swipe in either direction has a page to go to.
    TapTab("Defensive");
    for (float dx : GetParam().Swipes)
        SwipeOnPanel(dx);

    EXPECT_EQ(OpenPage(), GetParam().Page);
    EXPECT_EQ(Screen().SwipesGivenBack, GetParam().GivenBack);
}

constexpr float LEFT = -400.0f;
constexpr float RIGHT = 400.0f;

// A leftward swipe moves one tab on, a rightward one back. Two to the right from Defensive reach
// Offensive and then find nothing further, so one is given back; left, right, right goes Money,
// Defensive, Offensive and uses them all. The names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SwipeBetweenPagesTest,
    ::testing::Values(SwipeCase{"LeftToMoney", {LEFT}, "Money", 0},
                      SwipeCase{"LeftStopsAtMoney", {LEFT, LEFT}, "Money", 0},
                      SwipeCase{"RightToOffensive", {RIGHT}, "Offensive", 0},
                      SwipeCase{"RightPastOffensiveIsGivenBack", {RIGHT, RIGHT}, "Offensive", 1},
                      SwipeCase{"ThereAndBack", {LEFT, RIGHT, RIGHT}, "Offensive", 0},
                      // Too short to be a swipe (the threshold is 15 % of the width).
                      SwipeCase{"ShortDragIsNoSwipe", {-100.0f}, "Defensive", 0}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.Name); });

TEST_F(UpgradePagesTest, SwipesDoNothingWhileThePanelIsClosed)
{
    StartRun();
    // The swipe starts on a tab because no page is open to swipe on. It must not count as a tap
    // either, which would open Defensive.
    ASSERT_TRUE(KavTest::Swipe(Engine(), "Canvas/UpgradesPanel/Tabs/Defensive", {LEFT, 0.0f}, 0.2));
    ASSERT_TRUE(KavTest::Swipe(Engine(), "Canvas/UpgradesPanel/Tabs/Defensive", {RIGHT, 0.0f}, 0.2));
    Advance(SETTLE_SECONDS);

    EXPECT_EQ(OpenPage(), "");
    EXPECT_EQ(Screen().SwipesGivenBack, 0);
}

TEST_F(UpgradePagesTest, ASwipeAcrossARowBuysNothing)
{
    StartRun();
    // Ten times the price of 99.5, so a purchase would go through if the swipe counted as a press,
    // and the unchanged exp proves that it did not.
    Stats().AddExp(1000.0f, false);
    TapTab("Offensive");
    ASSERT_TRUE(KavTest::Swipe(Engine(), ButtonPath(e_TowerStats::Damage), {LEFT, 0.0f}, 0.2));
    Advance(SETTLE_SECONDS);

    EXPECT_EQ(OpenPage(), "Defensive");
    EXPECT_EQ(Exp(), 1000.0f);
}

} // namespace
} // namespace UpgradeTest
