// Buying from upgrade rows in a run: what a tap, a hold and the cap do to the balance and the
// row's texts.

#include "ui/upgrades/UpgradePanelFixture.h"

#include <cmath>
#include <ostream>

namespace UpgradeTest {
namespace {

using Kav::Gameplay::GUI::GUIStatUpgrade;

class UpgradeRowTest : public UpgradePanelFixture {
protected:
    void SetUp() override
    {
        StartRun();
        Stats().AddExp(StartExp, false);
        TapTab("Offensive");
    }

    float StartExp = 10000.0f;
    // Exp spent at the row's constant price, as whole purchases.
    int Purchases() { return static_cast<int>(std::lround((StartExp - Exp()) / EXP_PRICE)); }
};

TEST_F(UpgradeRowTest, PricesShowInExpWithItsSpriteAndValuesWithTheirSuffix)
{
    EXPECT_EQ(CostText(e_TowerStats::Damage), "<sprite=0>99.5");
    EXPECT_EQ(ValueText(e_TowerStats::Damage), "10");
    // The attack-speed row shows its display twin.
    EXPECT_EQ(ValueText(e_TowerStats::AttackSpeed), "60/min");
    EXPECT_TRUE(Clickable(ButtonPath(e_TowerStats::Damage)));
}

TEST_F(UpgradeRowTest, ATapBuysOneLevelAndTheRowShowsIt)
{
    ASSERT_TRUE(KavTest::Tap(Engine(), ButtonPath(e_TowerStats::Damage)));

    EXPECT_EQ(Purchases(), 1);
    EXPECT_EQ(ValueText(e_TowerStats::Damage), "11");
    EXPECT_EQ(ValueText(e_TowerStats::AttackSpeed), "60/min");
}

struct HoldCase {
    double Seconds;
    float Exp;
    int Purchases;
};

std::ostream& operator<<(std::ostream& out, const HoldCase& c)
{
    return out << c.Seconds << " s with " << c.Exp << " exp";
}

class HoldToRepeatTest : public UpgradeRowTest, public ::testing::WithParamInterface<HoldCase> {
protected:
    void SetUp() override
    {
        StartExp = GetParam().Exp;
        UpgradeRowTest::SetUp();
    }
};

// Once just after 0.5 s, then every further 0.1 s, and the release's click once more; never
// beyond what the exp pays for.
TEST_P(HoldToRepeatTest, HoldingBuysOnARepeatingBeatAndOnceMoreOnRelease)
{
    ASSERT_TRUE(KavTest::Hold(Engine(), ButtonPath(e_TowerStats::Damage), GetParam().Seconds));

    EXPECT_EQ(Purchases(), GetParam().Purchases);
}

INSTANTIATE_TEST_SUITE_P(Durations, HoldToRepeatTest,
                         ::testing::Values(HoldCase{0.2, 10000.0f, 1}, HoldCase{0.45, 10000.0f, 1},
                                           HoldCase{0.55, 10000.0f, 2}, HoldCase{0.65, 10000.0f, 3},
                                           HoldCase{0.95, 10000.0f, 6}, HoldCase{1.25, 10000.0f, 9},
                                           HoldCase{1.25, 250.0f, 2}));

TEST_F(UpgradeRowTest, ARowThatCostsMoreThanTheWholeExpCannotBeTappedButCanBeHeld)
{
    // 99.9 exp counts as 99 for the row, short of 99.5; the purchase itself compares 99.5 with 99.9.
    Stats().AddExp(99.9f - Exp(), false);
    StartExp = Exp();
    ASSERT_FALSE(Clickable(ButtonPath(e_TowerStats::Damage)));
    const Eng::Color grey = Layout.UnaffordableColor;
    EXPECT_EQ(CostColor(e_TowerStats::Damage), grey);

    ASSERT_TRUE(KavTest::Tap(Engine(), ButtonPath(e_TowerStats::Damage)));
    EXPECT_EQ(Purchases(), 0);
    EXPECT_EQ(ValueText(e_TowerStats::Damage), "10");

    ASSERT_TRUE(KavTest::Hold(Engine(), ButtonPath(e_TowerStats::Damage), 0.55));
    EXPECT_EQ(Purchases(), 1);
    EXPECT_NEAR(Exp(), 0.4f, 1e-3f);
    EXPECT_EQ(ValueText(e_TowerStats::Damage), "11");
}

TEST_F(UpgradeRowTest, ACappedStatShowsMaxAndStaysUnclickable)
{
    TapTab("Defensive");
    const std::string button = ButtonPath(e_TowerStats::Health);
    ASSERT_TRUE(KavTest::Tap(Engine(), button));
    ASSERT_TRUE(KavTest::Tap(Engine(), button));

    EXPECT_EQ(CostText(e_TowerStats::Health), "Max");
    EXPECT_EQ(CostColor(e_TowerStats::Health), Layout.MaxTextColor);
    EXPECT_FALSE(Clickable(button));
    EXPECT_FALSE(Eng::FindComponent<Eng::Image>(Engine(), button)->Enabled());
    EXPECT_EQ(ValueText(e_TowerStats::Health), "120");

    // More exp changes nothing, and neither taps nor holds buy past the cap.
    Stats().AddExp(1000.0f, false);
    StartExp = Exp();
    ASSERT_TRUE(KavTest::Tap(Engine(), button));
    ASSERT_TRUE(KavTest::Hold(Engine(), button, 0.75));
    EXPECT_EQ(Purchases(), 0);
    EXPECT_EQ(CostText(e_TowerStats::Health), "Max");
    EXPECT_FALSE(Clickable(button));
}

TEST_F(UpgradeRowTest, AHoldKeepsThePageFromScrollingAndEndsWhenTheAppLosesFocus)
{
    const auto center = KavTest::WidgetCenter(Engine(), ButtonPath(e_TowerStats::Damage));
    ASSERT_TRUE(center);
    const auto* scroll = Eng::FindComponent<Eng::ScrollRect>(Engine(), PagePath("Offensive"));

    Engine().Input().PointerDown(center->x, center->y);
    Frames(1);
    EXPECT_FALSE(scroll->Enabled());

    Engine().NotifyApplicationFocus(false);
    EXPECT_TRUE(scroll->Enabled());
    Advance(1.0);
    EXPECT_EQ(Purchases(), 0);

    // The finger's release is still an ordinary click.
    Engine().Input().PointerUp(center->x, center->y);
    Frames(1);
    EXPECT_EQ(Purchases(), 1);
}

TEST_F(UpgradeRowTest, AvailableUpgradesCountsTheShownRowsThatExpPays)
{
    // Offensive line 0 (two rows), defensive line 0 (two), money line 0 (two): nothing is locked yet.
    EXPECT_EQ(GUIUpgradesView::AvailableUpgrades, 6);
    Stats().AddExp(50.0f - Exp(), false);
    EXPECT_EQ(GUIUpgradesView::AvailableUpgrades, 0);
}

} // namespace
} // namespace UpgradeTest
