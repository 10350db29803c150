/*
 * Tests a health bar with two fills: the main one moves to the new value quickly, and a trailing
 * one follows after a delay. The fixture takes one bar from a pool and shows it, then the tests
 * change its health and read both fills as game time passes. A new change, a deactivation or a
 * return to the pool may interrupt a running animation, and in each case the fills must still end
 * on the latest target.
 */
#include "GuiTestScene.h"

#include "core/systems/ObjectPool.h"
#include "ui/core/GUIHealthBar.h"

#include <cmath>
#include <memory>

using Kav::Core::GUI::GUIHealthBar;
using Pool = Kav::Core::Systems::ObjectPool<GUIHealthBar>;

namespace {

// A pool of one bar with a text under "Canvas/Bars", made from a template with its own durations.
class GUIHealthBarTest : public GuiTest::GuiFixture {
protected:
    GUIHealthBarTest()
        : m_Container(&MakeRect(CanvasObject(), "Bars", 0, 0, 1080, 1920)),
          m_Template(&GUIHealthBar::Create(Engine(), "HealthBar", &CanvasObject().GetTransform(), true))
    {
        // Coloured before the pool is built, so the red on a pooled bar proves that it was copied
        // from the template.
        m_Template->ActualHealth()->SetColor(Eng::Color::Red());
        m_Pool = std::make_unique<Pool>(m_Template, 1, &m_Container->GetTransform());
        m_Bar = m_Pool->GetAvailableObject();
        // Pooled bars start transparent, so the bar must be shown before its alpha reads 1.
        m_Bar->ShowHealthBar();
    }

    GUIHealthBar& Bar() { return *m_Bar; }
    Pool& BarPool() { return *m_Pool; }
    float Main() { return m_Bar->ActualHealth()->FillAmount(); }
    float Trailing() { return m_Bar->ActualHealthChange()->FillAmount(); }
    float Alpha() { return m_Bar->GetComponent<Eng::CanvasGroup>()->Alpha(); }

private:
    Eng::RectTransform* m_Container;
    GUIHealthBar* m_Template;
    std::unique_ptr<Pool> m_Pool;
    GUIHealthBar* m_Bar = nullptr;
};

TEST_F(GUIHealthBarTest, PooledBarsAreHiddenCopiesOfTheTemplate)
{
    // The fixture has already shown its own bar, so an untouched copy is needed to see the hidden
    // starting state.
    GUIHealthBar* spare = BarPool().CreateNewObject(false);
    ASSERT_NE(spare, nullptr);
    EXPECT_FLOAT_EQ(spare->GetComponent<Eng::CanvasGroup>()->Alpha(), 0.0f);
    EXPECT_EQ(spare->ActualHealth()->GetColor(), Eng::Color::Red());
    EXPECT_NE(spare->HealthText(), nullptr);
    EXPECT_FLOAT_EQ(spare->HealthbarChangeDelay(), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f); // the bar the fixture showed
}

TEST_F(GUIHealthBarTest, ABarBelowZeroReadsZeroAndBothFillsEndEmptyTheTrailingOneLater)
{
    // Health of -5 counts as 0 for both the text and the fill target.
    Bar().ChangeHealthbar(100, -5);
    EXPECT_EQ(Bar().HealthText()->GetText(), "0/100");

    Advance(0.1);
    EXPECT_LT(Main(), 1.0f);
    EXPECT_GT(Main(), 0.0f);
    // At 0.2 s the main fill is done, while the trailing one waits out its 0.5 s delay and still
    // reads full.
    Advance(0.1);
    EXPECT_FLOAT_EQ(Main(), 0.0f);
    EXPECT_FLOAT_EQ(Trailing(), 1.0f);

    Advance(0.4); // 0.6 s: the trailing fill has begun
    EXPECT_LT(Trailing(), 1.0f);
    EXPECT_GT(Trailing(), 0.0f);
    // At 0.7 s the trailing fill has finished too: 0.5 s of delay and about 0.2 s of movement.
    Advance(0.1);
    EXPECT_FLOAT_EQ(Trailing(), 0.0f);
}

TEST_F(GUIHealthBarTest, TheLastChangeWinsOverEarlierOnesStillRunning)
{
    Bar().ChangeHealthbar(200, 100);
    Advance(0.3);
    EXPECT_FLOAT_EQ(Main(), 0.5f);
    // The first change aimed both fills at 100 / 200 = 0.5, and its trailing part is still waiting
    // at 0.3 s. The new target is 150 / 200 = 0.75, and the old sequence must not pull the
    // trailing fill down to 0.5 afterwards.
    Bar().ChangeHealthbar(200, 150); // healed before the trailing fill caught up
    EXPECT_EQ(Bar().HealthText()->GetText(), "150/200");
    Advance(1.0);
    EXPECT_FLOAT_EQ(Main(), 0.75f);
    EXPECT_FLOAT_EQ(Trailing(), 0.75f);
}

TEST_F(GUIHealthBarTest, FillsFollowGameTime)
{
    Engine().SetTimeScale(5.0f);
    Bar().ChangeHealthbar(10, 4);
    Advance(0.14); // 0.7 game seconds
    EXPECT_FLOAT_EQ(Main(), 0.4f);
    EXPECT_FLOAT_EQ(Trailing(), 0.4f);
}

TEST_F(GUIHealthBarTest, AMaximumOfZeroShowsAnEmptyBarNeverNaN)
{
    // Dividing 0 by 0 in floating point gives NaN, so a maximum of zero needs its own path: an
    // empty bar and a warning in the log.
    Bar().ChangeHealthbar(0, 0);
    Advance(1.0);
    EXPECT_FALSE(std::isnan(Main()));
    EXPECT_FLOAT_EQ(Main(), 0.0f);
    EXPECT_FLOAT_EQ(Trailing(), 0.0f);
    EXPECT_EQ(Bar().HealthText()->GetText(), "0/0");
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "maximum health 0"));
}

TEST_F(GUIHealthBarTest, RemovingABarHidesItAndHandsItBackHeadingForFull)
{
    Bar().ChangeHealthbar(100, 20);
    Advance(1.0);
    Bar().RemoveHealthBar();
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    ASSERT_EQ(BarPool().GetAvailableObjects().size(), 1u);
    EXPECT_EQ(BarPool().GetAvailableObjects()[0], &Bar());
    EXPECT_EQ(Bar().HealthText()->GetText(), "1/1");
    // The bar was at 0.2 when removed. Its fills keep moving towards 1 / 1 while it lies in the
    // pool, so they need time before they read full.
    Advance(1.0);
    EXPECT_FLOAT_EQ(Main(), 1.0f);
    EXPECT_FLOAT_EQ(Trailing(), 1.0f);
}

TEST_F(GUIHealthBarTest, ABarSwitchedOffMidAnimationShowsItsTargetWhenBack)
{
    Bar().ChangeHealthbar(100, 30);
    Advance(0.05);
    Bar().GetGameObject().SetActive(false);
    // No frame runs between the switch and the checks. Both fills must jump straight to 30 / 100 =
    // 0.3 and leave no sequence running.
    Bar().GetGameObject().SetActive(true);
    EXPECT_FLOAT_EQ(Main(), 0.3f);
    EXPECT_FLOAT_EQ(Trailing(), 0.3f);
    EXPECT_EQ(Bar().RunningSequenceCount(), 0u);
}

} // namespace
