// The game-speed factor: restored from the save at the start of a run, changed by the HUD's
// buttons within 1 to 5, saved with every change, and overridden by the pause menu and the tower's
// death.

#include "gameplay/RunSceneFixture.h"

namespace {

// The tests seed the save through this key and read back what the run wrote to it.
constexpr const char* SPEED_KEY = "CurrentTimeSpeed_1";

class GameSpeedTest : public KavTest::RunSceneFixture {};

// A saved speed and the speed and HUD text the run should start with. When Saved is false the key
// is left out of the store and SavedSpeed is not used.
struct SavedSpeedCase {
    const char* Name;
    bool Saved;
    float SavedSpeed;
    float ExpectedSpeed;
    const char* ExpectedText;
};

class GameSpeedRestoreTest : public GameSpeedTest, public ::testing::WithParamInterface<SavedSpeedCase> {};

TEST_P(GameSpeedRestoreTest, RunStartsAtTheSavedSpeedClampedAndSavesIt)
{
    if (GetParam().Saved)
        Store().SetFloat(SPEED_KEY, GetParam().SavedSpeed);
    StartRun();
    EXPECT_EQ(Engine().TimeScale(), GetParam().ExpectedSpeed);
    EXPECT_EQ(Run().GameSpeed(), GetParam().ExpectedSpeed);
    // The -1 fallback makes the check fail unless the run itself wrote the key, which matters for
    // the case with nothing saved.
    EXPECT_EQ(Store().GetFloat(SPEED_KEY, -1.0f), GetParam().ExpectedSpeed);
    EXPECT_EQ(Hud().GameSpeedText(), GetParam().ExpectedText);
}

// Values below 1 start at 1 and values above 5 at 5. The cases at 3 and 5 expect the larger yellow
// text, those at 1 and 2 the plain one.
INSTANTIATE_TEST_SUITE_P(
    Saves, GameSpeedRestoreTest,
    ::testing::Values(SavedSpeedCase{"Missing", false, 0.0f, 1.0f, "1x"},
                      SavedSpeedCase{"Zero", true, 0.0f, 1.0f, "1x"},
                      SavedSpeedCase{"Two", true, 2.0f, 2.0f, "2x"},
                      SavedSpeedCase{"Three", true, 3.0f, 3.0f, "<color=yellow><size=120%>3x"},
                      SavedSpeedCase{"AboveFive", true, 7.0f, 5.0f, "<color=yellow><size=120%>5x"},
                      SavedSpeedCase{"Negative", true, -2.0f, 1.0f, "1x"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GameSpeedTest, ButtonsStepTheSpeedWithinOneToFiveAndSaveEachChange)
{
    StartRun();
    struct Press {
        bool Forward;
        float Expected;
    };
    // Starts at 1 with nothing saved. The first press back and the second press forward at 5 both
    // stay at the limit, and the last press shows that stepping down from there still works.
    const Press presses[] = {{false, 1.0f}, {true, 2.0f}, {true, 3.0f}, {true, 4.0f},
                             {true, 5.0f},  {true, 5.0f}, {false, 4.0f}};
    for (const Press& press : presses) {
        Hud().OnChangeTimeButton(press.Forward);
        EXPECT_EQ(Engine().TimeScale(), press.Expected);
        EXPECT_EQ(Store().GetFloat(SPEED_KEY), press.Expected);
    }
}

TEST_F(GameSpeedTest, ForwardAtFiveDoesNotSetTheSpeedAgain)
{
    Store().SetFloat(SPEED_KEY, 5.0f);
    StartRun();
    Run().OnPauseMenu(true); // a factor that a SetGameSpeed call would overwrite
    // Already at 5, so this returns without touching the time scale. Applying the speed again
    // would replace the pause factor with 5.
    Run().ChangeGameSpeed(true);
    EXPECT_EQ(Engine().TimeScale(), 0.001f);
}

TEST_F(GameSpeedTest, FasterSpeedMakesLevelsComeSooner)
{
    Store().SetFloat(SPEED_KEY, 3.0f);
    StartRun();
    // Advance counts real seconds, so at triple speed the start delay is over in a third of the
    // time.
    Advance(DELAY_START / 3.0 + 0.01);
    EXPECT_EQ(LastLevelText(), "Level 1");
}

TEST_F(GameSpeedTest, SavedSpeedIsRestoredAtTheNextRun)
{
    StartRun();
    Hud().OnChangeTimeButton(true);
    Hud().OnChangeTimeButton(true);
    Run().LoadToMenu(false);
    Advance(1.0);
    ASSERT_EQ(Engine().ActiveScene(), MENU_SCENE);
    // Leaving the run puts the time scale back to 1 for the menu, while the speed of 3 stays in
    // the save for the next run.
    EXPECT_EQ(Engine().TimeScale(), 1.0f);

    StartRun();
    EXPECT_EQ(Engine().TimeScale(), 3.0f);
}

TEST_F(GameSpeedTest, PauseMenuCreepsAndResumesAtTheChosenSpeedWithoutSaving)
{
    Store().SetFloat(SPEED_KEY, 2.0f);
    StartRun();
    Hud().OnPauseButton();
    EXPECT_TRUE(Hud().PausePopupShown());
    EXPECT_EQ(Engine().TimeScale(), 0.001f);
    // The pause factor must not reach the save, or the next run would start from it.
    EXPECT_EQ(Store().GetFloat(SPEED_KEY), 2.0f);

    Hud().OnPauseMenuResume();
    EXPECT_EQ(Engine().TimeScale(), 2.0f);
}

TEST_F(GameSpeedTest, TowerDeathRunsAtNormalSpeedButKeepsTheSavedChoice)
{
    Store().SetFloat(SPEED_KEY, 4.0f);
    StartRunAtLevelOne();
    KillTower();
    EXPECT_EQ(Engine().TimeScale(), 1.0f);
    EXPECT_EQ(Hud().GameSpeedText(), "1x");
    // The death changes the running speed and the HUD text but not the save, so the player's
    // choice of 4 is kept.
    EXPECT_EQ(Store().GetFloat(SPEED_KEY), 4.0f);
}

TEST_F(GameSpeedTest, AdvertReviveAtSpeedFiveSavesOneAndRestartsTheLevelAtOne)
{
    Store().SetInt("GamesPlayed_1", 5);
    PlayToLevel(2); // level 2 grants exp, so a revive is offered
    // Four steps from 1 reach the limit of 5.
    for (int press = 0; press < 4; ++press)
        Hud().OnChangeTimeButton(true);
    ASSERT_EQ(Store().GetFloat(SPEED_KEY), 5.0f);
    KillTower();
    // The tower's death has set the speed back to 1, so the 2 second delay takes its full length
    // here.
    Advance(2.01);
    ASSERT_TRUE(Hud().RevivePopup().Shown);

    Run().Revive(true);
    // Unlike the death, the revive does save: the stored 5 is replaced by 1, and the replayed
    // level runs at that speed.
    EXPECT_EQ(Store().GetFloat(SPEED_KEY), 1.0f);
    Advance(4.01);
    EXPECT_EQ(LastLevelText(), "Level 2");
    EXPECT_EQ(Engine().TimeScale(), 1.0f);
    EXPECT_EQ(Run().GameSpeed(), 1.0f);
}

} // namespace
