// The level strip along the top of the HUD: the wave spawner advances it with each level over the
// wave's real length, it reuses its icons from the third level on, and it marks boss levels until
// the boss falls.

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/gameplay/HudSceneFixture.h"

#include <cmath>
#include <string>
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

    // These chapters roll no enemies, so no boss ever comes: the level ends and the pulse with it.
    Advance(LEVEL_SECONDS);
    ASSERT_EQ(Run().CurrentLevel(), 5);
    EXPECT_FALSE(Strip().BossAnimationRunning());
    EXPECT_EQ(Strip().ShownLevel(), 5);
}

TEST_F(LevelStripTest, NoIconGoesUnderTheInfoButtonAsTheStripMovesOn)
{
    StartRun();
    const auto* info = Widget<Eng::RectTransform>("GUIGameplay/Gameplay/LevelProgress/Strip/InfoButton");
    ASSERT_NE(info, nullptr);
    Advance(DELAY_START + 0.01);
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Past the step's slide.
        Advance(level == 1 ? 2.5 : LEVEL_SECONDS + (level == 3 ? CHAPTER_SWITCH_SECONDS : 0.0));
        const Platform::Rect button = info->WorldRect();
        for (int32_t i = 0; i < Layout.LevelProgress.IconCount; ++i) {
            const GUILevelProgressIcon* icon = Strip().Icon(i);
            ASSERT_NE(icon, nullptr);
            const auto* faded = icon->GetGameObject().GetComponent<Eng::CanvasGroup>();
            if (!icon->GetGameObject().ActiveInHierarchy() || (faded && faded->Alpha() <= 0.0f))
                continue;
            const Platform::Rect shown = icon->GetGameObject().GetComponent<Eng::RectTransform>()->WorldRect();
            EXPECT_LE(shown.XMax(), button.X) << "icon " << i;
        }
    }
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

// Chapters whose waves bring walkers, one second apart.
class WaveDrivenStripTest : public LevelStripTest {
protected:
    void UseWaves(const std::string& perWave, int bossEvery)
    {
        const std::string tables = R"(
          "EnemyRollTable": {"Name": "Regulars", "Items": [{"Item": "Walker", "Frequency": 1, "RankRange": [1, -1]}]},
          "BossRollTable": {"Name": "Bosses", "Items": [{"Item": "Walker", "Frequency": 1, "RankRange": [1, -1]}]},
          "SpawnDelayMin": {"BaseValue": 1}, "SpawnDelayMax": {"BaseValue": 1})";
        const std::string chapters = R"({"EndGameLevelOffsetAdd": 10, "Chapters": [
          {"LevelID": "Ch_A", "LevelName": "First", "StartingEnemyLevel": 0, "MaxLevel": 30, "BossEveryWave": )" +
                                     std::to_string(bossEvery) + R"(, "EnemiesPerWave": )" + perWave + "," + tables +
                                     "}]}";
        const std::string error =
            Kav::Gameplay::LoadChaptersText(chapters, "chapters.json", Content.Enemies, Content.Progression);
        ASSERT_TRUE(error.empty()) << error;
    }
    void StartQuietField()
    {
        StartRunAtLevelOne();
        Tower().CanShoot = false;
        Tower().Invincible = true;
    }
    float RowX()
    {
        return Widget<Eng::RectTransform>("GUIGameplay/Gameplay/LevelProgress/Strip/Row")->AnchoredPosition().x;
    }
};

TEST_F(WaveDrivenStripTest, EachStepLastsTheWholeWaveNotJustTheDelays)
{
    // Three walkers a second apart: 1 s before the wave, 3 s of waits, 2 s after it.
    UseWaves("[3, 3]", 0);
    StartQuietField();
    Advance(6.0);
    ASSERT_EQ(Run().CurrentLevel(), 2);
    ASSERT_EQ(Strip().ShownLevel(), 2);
    const float start = RowX();
    Advance(3.0);
    const float half = RowX();
    Advance(2.9); // just before level 3 replays the step
    const float late = RowX();
    // One even move over the 6 s: still going after 3 s, at the same speed.
    ASSERT_LT(half, start - 1.0f);
    EXPECT_NEAR((start - late) / 5.9f, (start - half) / 3.0f, (start - half) / 3.0f * 0.02f);
}

TEST_F(WaveDrivenStripTest, ABossLevelPulsesUntilTheBossFallsAndStepsOnAfterTheBossSequence)
{
    UseWaves("[1, 1]", -1);
    StartQuietField();
    EXPECT_TRUE(Strip().BossAnimationRunning());
    EXPECT_EQ(Strip().ShownLevel(), 0);
    Advance(1.5); // the walker and the boss are in
    for (const auto& enemy : Enemies().CurrentEnemies())
        if (enemy && enemy->IsBoss())
            enemy->KillEnemy();
    Frames(1);
    EXPECT_FALSE(Strip().BossAnimationRunning());
    EXPECT_EQ(Strip().Icon(1)->Sprite(), Layout.LevelProgress.Icon.Sprite);

    // Popup shown 2.2 s after the fall, its sequence done 3.5 s later: the waves take it down and
    // the strip steps onto the boss's level.
    Advance(5.6);
    EXPECT_EQ(Strip().ShownLevel(), 0);
    Advance(0.2);
    EXPECT_EQ(Strip().ShownLevel(), 1);
    EXPECT_EQ(Run().CurrentLevel(), 1);
}

TEST_F(WaveDrivenStripTest, TheHudShowsEachWavesStrength)
{
    // The test walker: 30 health and 5 damage at level 1, 10 % more per level.
    UseWaves("[3, 3]", 0);
    StartQuietField();
    EXPECT_EQ(TextAt("GUIGameplay/Gameplay/EnemyStatusBar/Damage"), "5");
    EXPECT_EQ(TextAt("GUIGameplay/Gameplay/EnemyStatusBar/Health"), "30");
    Advance(6.0);
    ASSERT_EQ(Run().CurrentLevel(), 2);
    EXPECT_EQ(Hud().EnemyDamageText(), "6");
    EXPECT_EQ(Hud().EnemyHealthText(), "33");
}

} // namespace
} // namespace HudTest
