// Upgrade locks: the menu sells them for gold and each bought lock reveals the next line of its
// category, in the menu and in the runs that follow.

#include "ui/upgrades/UpgradePanelFixture.h"

namespace UpgradeTest {
namespace {

class UpgradeLocksTest : public UpgradePanelFixture {
protected:
    static std::string Line(int index) { return PagePath("Offensive") + "/List/Row" + std::to_string(index); }
    static std::string Lock() { return PagePath("Offensive") + "/List/Lock"; }
};

TEST_F(UpgradeLocksTest, TheMenuSellsPermanentUpgradesForGold)
{
    OpenMenu(1000);

    EXPECT_EQ(CostText(e_TowerStats::Damage), "<sprite=1>100");
    ASSERT_TRUE(KavTest::Tap(Engine(), ButtonPath(e_TowerStats::Damage)));
    EXPECT_EQ(Gold(), 900.0f);
    EXPECT_EQ(CostText(e_TowerStats::Damage), "<sprite=1>150");
    EXPECT_EQ(ValueText(e_TowerStats::Damage), "11");
}

TEST_F(UpgradeLocksTest, BuyingALockShowsTheNextLineAndMovesTheLockBelowIt)
{
    OpenMenu(1000);
    EXPECT_TRUE(Shown(Line(0)));
    EXPECT_FALSE(Shown(Line(1)));
    EXPECT_FALSE(Shown(Line(2)));
    ASSERT_TRUE(Shown(Lock()));
    EXPECT_EQ(Text(Lock() + "/Label"), "Unlock");
    EXPECT_EQ(Text(Lock() + "/Button/Price"), "<sprite=1>300");
    EXPECT_LT(WorldRect(Lock()).YMax(), WorldRect(Line(0)).Y + 0.5f);
    const float lockTopBefore = WorldRect(Lock()).YMax();

    ASSERT_TRUE(KavTest::Tap(Engine(), Lock() + "/Button"));
    Frames(3);

    EXPECT_EQ(Gold(), 700.0f);
    EXPECT_TRUE(Shown(Line(0)));
    EXPECT_TRUE(Shown(Line(1)));
    EXPECT_FALSE(Shown(Line(2)));
    // The next lock, too dear for now, sits below the new line.
    EXPECT_LT(WorldRect(Lock()).YMax(), WorldRect(Line(1)).Y + 0.5f);
    EXPECT_LT(WorldRect(Lock()).YMax(), lockTopBefore);
    EXPECT_EQ(Text(Lock() + "/Button/Price"), "<sprite=1>2.5K");
    EXPECT_FALSE(Clickable(Lock() + "/Button"));
    // The revealed rows sell at once.
    EXPECT_TRUE(Clickable(ButtonPath(e_TowerStats::CriticalChance)));
}

TEST_F(UpgradeLocksTest, TheLastLockLeavesNoLockWidget)
{
    OpenMenu(5000);
    ASSERT_TRUE(KavTest::Tap(Engine(), Lock() + "/Button"));
    ASSERT_TRUE(KavTest::Tap(Engine(), Lock() + "/Button"));

    EXPECT_EQ(Gold(), 5000.0f - 300.0f - 2500.0f);
    EXPECT_TRUE(Shown(Line(2)));
    EXPECT_FALSE(Shown(Lock()));
}

TEST_F(UpgradeLocksTest, ARunShowsTheBoughtLinesAndAHintInsteadOfTheLock)
{
    OpenMenu(1000);
    ASSERT_TRUE(KavTest::Tap(Engine(), Lock() + "/Button"));

    StartRun();
    TapTab("Offensive");

    EXPECT_TRUE(Shown(Line(0)));
    EXPECT_TRUE(Shown(Line(1)));
    EXPECT_FALSE(Shown(Line(2)));
    EXPECT_FALSE(Shown(Lock()));
    const std::string hint = PagePath("Offensive") + "/List/Hint";
    ASSERT_TRUE(Shown(hint));
    EXPECT_EQ(Text(hint), Layout.Categories[0].Hint);
    EXPECT_LT(WorldRect(hint).YMax(), WorldRect(Line(1)).Y + 0.5f);
    // Prices in a run are exp again.
    EXPECT_EQ(CostText(e_TowerStats::CriticalChance), "<sprite=0>99.5");
}

} // namespace
} // namespace UpgradeTest
