// The level strip along the top of the HUD: it advances with the run's levels, reuses its icons from
// the third level on and marks boss levels.

#include "ui/gameplay/HudSceneFixture.h"

#include <vector>

namespace HudTest {
namespace {

using Kav::Gameplay::GUI::GUILevelProgressIcon;

class LevelStripTest : public HudSceneFixture {
protected:
    // The numbers of the first four icons ("B" for a boss mark).
    std::vector<std::string> Icons()
    {
        std::vector<std::string> shown;
        for (int32_t i = 0; i < 4; ++i) {
            const GUILevelProgressIcon* icon = Strip().Icon(i);
            shown.push_back(!icon ? "?" : icon->ShowsBoss() ? "B" : icon->LevelText());
        }
        return shown;
    }
};

TEST_F(LevelStripTest, AdvancesWithTheLevelsAndMarksBossLevels)
{
    // Chapter A has levels 1 and 2 without bosses; chapter B (levels 3 to 5) has a boss every 4th.
    struct Step {
        int Level;
        int32_t CurrentIcon;
        std::vector<std::string> Icons;
    };
    const Step steps[] = {
        {1, 0, {"1", "2", "3", "4"}},
        {2, 1, {"1", "2", "3", "4"}},
        {3, 1, {"2", "3", "B", "5"}},
    };
    StartRun();
    for (const Step& step : steps) {
        SCOPED_TRACE("level " + std::to_string(step.Level));
        if (step.Level == 1)
            Advance(DELAY_START + 0.01);
        else
            Advance(LEVEL_SECONDS + (step.Level == 3 ? CHAPTER_SWITCH_SECONDS : 0.0));
        ASSERT_EQ(Run().CurrentLevel(), step.Level);
        EXPECT_EQ(Strip().ShownLevel(), step.Level);
        EXPECT_EQ(Strip().CurrentIcon(), step.CurrentIcon);
        EXPECT_EQ(Icons(), step.Icons);
        EXPECT_EQ(Strip().Icon(step.CurrentIcon)->Sprite(), Layout.LevelProgress.ReachedSprite);
        EXPECT_FALSE(Strip().BossAnimationRunning());
    }

    // The boss level pulses the next icon instead of stepping on.
    Advance(LEVEL_SECONDS);
    ASSERT_EQ(Run().CurrentLevel(), 4);
    EXPECT_TRUE(Strip().BossAnimationRunning());
    EXPECT_EQ(Strip().ShownLevel(), 3);
    EXPECT_EQ(Strip().Icon(2)->Sprite(), Layout.LevelProgress.ReachedSprite);
}

TEST_F(LevelStripTest, StartingFurtherOnShowsTheLevelAroundItAtOnce)
{
    StartRunAtLevelOne();
    // As the strip's start-up does for a starting level of 5.
    Strip().InitializeLevelProgress(0.0f);
    Strip().LevelReached(1, 0.0f);
    Strip().LevelReached(2, 0.0f);
    Strip().LevelReached(4, 0.0f);
    EXPECT_EQ(Icons(), (std::vector<std::string>{"3", "4", "5", "6"}));
    EXPECT_EQ(Strip().CurrentIcon(), 1);
    EXPECT_FLOAT_EQ(Strip().Icon(1)->GetTransform().LocalScale().x, Layout.LevelProgress.CurrentIconScale);
    EXPECT_FLOAT_EQ(Strip().Icon(0)->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(LevelStripTest, ALevelAlreadyShownIsIgnored)
{
    StartRunAtLevelOne();
    Advance(LEVEL_SECONDS);
    ASSERT_EQ(Strip().ShownLevel(), 2);
    const float rowX = Engine().Find("GUIGameplay/Gameplay/LevelProgress/Strip/Row")->GetTransform().LocalPosition().x;
    // The step of level 2 is still running: a repeated report neither finishes nor restarts it.
    Hud().LevelReached(2, 0.0f);
    Hud().LevelReached(1, 0.0f);
    EXPECT_EQ(Strip().ShownLevel(), 2);
    EXPECT_EQ(Strip().CurrentIcon(), 1);
    EXPECT_FLOAT_EQ(Engine().Find("GUIGameplay/Gameplay/LevelProgress/Strip/Row")->GetTransform().LocalPosition().x,
                    rowX);
}

} // namespace
} // namespace HudTest
