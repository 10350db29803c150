// The menu's Play screen as a player meets it: the loading bar while the menu starts, the status
// bar's balances, and the Play button that starts the run, pressed through the input.

#include "ui/menu/MenuScreenFixture.h"

#include "metagame/currencies/PlayerData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/tutorial/MetagameTutorial.h"

#include <functional>
#include <ostream>

namespace MenuTest {
namespace {

using Kav::Metagame::e_GAItemType;
using Kav::Metagame::PersistantData;
using Kav::Metagame::PlayerData;

// These tests launch the real menu scene without a player and read what it shows through widget
// paths, while simulated time moves on only through Advance. Saved values and content settings go
// in before the launch, then the tests wait out the start-up, tap or change the player's data, and
// read the groups, texts and active scene. The parameterised fixtures repeat one flow over
// currencies, tutorial phases and the super speed unlock.
class MenuScreenTest : public MenuScreenFixture {};

TEST_F(MenuScreenTest, TappingPlayFadesTheScreenAndStartsTheRun)
{
    LaunchToPlayScreen();
    ASSERT_TRUE(GroupShown(PLAY_VIEW));
    EXPECT_EQ(TextAt(std::string(PLAY_BUTTON) + "/Label"), Layout.PlayButton.Text);

    ASSERT_TRUE(KavTest::Tap(Engine(), PLAY_BUTTON));
    EXPECT_TRUE(Menu()->TransitionStarted());
    Advance(0.5);
    EXPECT_EQ(Engine().ActiveScene(), RUN_SCENE);
}

TEST_F(MenuScreenTest, PlayCannotBePressedWhileTheMenuIsStillLoading)
{
    SaveTutorialPhase(TUTORIAL_FINISHED);
    Launch();
    Advance(0.2);
    ASSERT_TRUE(GroupShown(LOADING_BAR));
    // The tap has to report success even though the press must do nothing. What proves it was
    // ignored is the scene, still the menu half a second later with no transition started.
    ASSERT_TRUE(KavTest::Tap(Engine(), PLAY_BUTTON));
    Advance(0.5);
    EXPECT_EQ(Engine().ActiveScene(), MENU_SCENE);
    EXPECT_FALSE(MenuScreen()->TransitionStarted());

    // Waits out the rest of the start-up and the time the screen takes to appear, so the second
    // tap differs from the first only in its timing.
    Advance(MENU_READY_SECONDS + MENU_SHOWN_SECONDS);
    ASSERT_TRUE(KavTest::Tap(Engine(), PLAY_BUTTON));
    Advance(0.5);
    EXPECT_EQ(Engine().ActiveScene(), RUN_SCENE) << "the same tap works once the screen is up";
}

// Change is applied to the live player data after the launch, and Text is the whole formatted text
// then expected at Path.
struct CounterCase {
    const char* Name;
    std::string_view Path;
    std::function<void(PlayerData&)> Change;
    const char* Text;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the message
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const CounterCase& c) { return out << c.Name; }

class StatusCounterTest : public MenuScreenFixture, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(StatusCounterTest, TheStatusBarShowsTheBalanceAndFollowsItsChanges)
{
    // The starting balances are stored before the launch, so the first three checks cover loaded
    // values and the last one covers a live change.
    Store().SetInt("Gold_1", 1500);
    Store().SetInt("Gems_1", 30);
    Store().SetInt("SuperSpeed_1", 2);
    LaunchToPlayScreen();
    ASSERT_TRUE(GroupShown(STATUS_BAR));
    EXPECT_EQ(TextAt(GOLD_TEXT), "1,500");
    EXPECT_EQ(TextAt(GEMS_TEXT), "30");
    EXPECT_EQ(TextAt(SUPER_SPEED_TEXT), "2");

    GetParam().Change(PersistantData::GetPlayerData());
    // No time passes between the change and this read, so the counter has to follow within the
    // call itself and not on a later frame.
    EXPECT_EQ(TextAt(GetParam().Path), GetParam().Text);
}

// Each expected text is the stored balance plus the change: 1500 + 10845 gives "12,345", 1500 -
// 1500 gives "0", 30 + 12 gives "42" and 2 - 1 gives "1".
INSTANTIATE_TEST_SUITE_P(
    Currencies, StatusCounterTest,
    ::testing::Values(
        CounterCase{"GoldEarned", GOLD_TEXT, [](PlayerData& p) { p.AddGold(10845.0f, e_GAItemType::Debug, "Test"); },
                    "12,345"},
        CounterCase{"GoldSpent", GOLD_TEXT, [](PlayerData& p) { p.AddGold(-1500.0f, e_GAItemType::Debug, "Test"); },
                    "0"},
        CounterCase{"GemsEarned", GEMS_TEXT, [](PlayerData& p) { p.AddGems(12.0f, e_GAItemType::Debug, "Test"); },
                    "42"},
        CounterCase{"SuperSpeedUsed", SUPER_SPEED_TEXT,
                    [](PlayerData& p) { p.AddSuperSpeed(-1, e_GAItemType::Debug, "Test"); }, "1"}),
    [](const ::testing::TestParamInfo<CounterCase>& info) { return std::string(info.param.Name); });

TEST_F(MenuScreenTest, TheLoadingBarShowsOnTheFirstMenuOnlyAndFillsAsTheStartUpGoesOn)
{
    SaveTutorialPhase(TUTORIAL_FINISHED);
    Launch();
    EXPECT_TRUE(GroupShown(LOADING_BAR));
    EXPECT_FALSE(GroupShown(PLAY_VIEW)) << "the menu stays hidden behind the bar";
    Advance(MENU_READY_SECONDS);
    const auto* bar = Widget<Eng::Slider>(std::string(LOADING_BAR) + "/Bar");
    ASSERT_NE(bar, nullptr);
    // The bar is read after the start-up time but before the menu has had its time to appear, when
    // it must already be full.
    EXPECT_FLOAT_EQ(bar->NormalizedValue(), 1.0f);

    Advance(MENU_SHOWN_SECONDS);
    EXPECT_FALSE(GroupShown(LOADING_BAR));
    EXPECT_TRUE(GroupShown(PLAY_VIEW));

    PressPlay();
    LeaveRun();
    // Checked straight after the return and again once the menu is up, so a bar that shows at
    // either moment fails the test.
    EXPECT_FALSE(GroupShown(LOADING_BAR)) << "coming back from a run shows no loading bar";
    Advance(MENU_SHOWN_SECONDS);
    EXPECT_TRUE(GroupShown(PLAY_VIEW));
    EXPECT_FALSE(GroupShown(LOADING_BAR));
}

struct TutorialCase {
    int Phase;
    bool StatusBar;
};

// A fresh engine per case: the registry and the first start are once per process. The menu
// tutorial's stand-in stays pending, as the guided tutorial would be.
class TutorialPhaseScreenTest : public MenuScreenFixture, public ::testing::WithParamInterface<TutorialCase> {
protected:
    // The flag is static and so outlives the fixture. It is cleared in the constructor because
    // that runs before the test body launches the menu.
    TutorialPhaseScreenTest() { Kav::Metagame::Tutorial::MetagameTutorial::FinishesAtOnceWithoutSteps = false; }
    // Restoring it in the destructor also covers a test that an assertion ends early, so later
    // tests in the same process get the usual setting back.
    ~TutorialPhaseScreenTest() override { Kav::Metagame::Tutorial::MetagameTutorial::FinishesAtOnceWithoutSteps = true; }
};

TEST_P(TutorialPhaseScreenTest, TheStatusBarWaitsUntilTheMenuTutorialIsBehindThePlayer)
{
    LaunchToPlayScreen(GetParam().Phase);
    EXPECT_EQ(GroupShown(STATUS_BAR), GetParam().StatusBar);
    EXPECT_TRUE(GroupShown(PLAY_VIEW)) << "Play stays reachable whatever the phase";
}

INSTANTIATE_TEST_SUITE_P(Phases, TutorialPhaseScreenTest,
                         ::testing::Values(TutorialCase{1, false}, TutorialCase{2, true}, TutorialCase{3, true}),
                         [](const auto& info) { return "Phase" + std::to_string(info.param.Phase); });

class SuperSpeedCounterTest : public MenuScreenFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(SuperSpeedCounterTest, TheSuperSpeedCounterShowsOnlyOnceSuperSpeedIsUnlocked)
{
    const bool unlocked = GetParam();
    SaveTutorialPhase(TUTORIAL_FINISHED);
    // The menu start derives the unlock: a best level past the first chapter (2 levels) unlocks.
    Content.Progression.SuperSpeedSettings.UnlocksWhenReachingLevel = 3;
    // The value 3 just meets the threshold set above, while 0 stays below it.
    Store().SetInt("maxReachedLevel", unlocked ? 3 : 0);
    Launch();
    Advance(MENU_READY_SECONDS + MENU_SHOWN_SECONDS);
    ASSERT_EQ(PersistantData::GetProgressionSettings().SuperSpeedSettings.IsUnlocked(), unlocked);

    const std::string_view text = SUPER_SPEED_TEXT;
    // Cuts the last part off the text's path to get the object that holds the counter, as
    // "A/B/Text" would give "A/B". The whole counter must be hidden, not only its number.
    const Eng::GameObject* counter = Engine().Find(text.substr(0, text.rfind('/')));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->ActiveInHierarchy(), unlocked);
}

INSTANTIATE_TEST_SUITE_P(States, SuperSpeedCounterTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Unlocked" : "Locked"; });

} // namespace
} // namespace MenuTest
