// The loop between runs on the shipped content, with both scenes built as the desktop game builds
// them and every step pressed through the input as a finger would: a run ends, its results show the
// banked gold, Continue returns to the menu, a permanent upgrade is bought in the upgrades tab, and
// the next run starts with it.

#include "app/WholeGameFixture.h"
#include "app/host/HostStartUp.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiObjects.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "gameplay/towers/AdvancedStatTower.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "support/HeadlessEngine.h"
#include "support/UiFinger.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIScreenTransition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace {

using Kav::Gameplay::GameplayManager;
using Kav::Metagame::MetagameManager;
using Kav::Metagame::PersistantData;
using Kav::Metagame::Towers::e_TowerStats;

constexpr std::string_view PLAY_BUTTON = "GUIMenu/MenuViews/PlayView/PlayButtons/PlayButton";
constexpr std::string_view PLAY_TAB = "GUIMenu/MenuButtons/BottomBar/PlayTab";
constexpr std::string_view UPGRADES_TAB = "GUIMenu/MenuButtons/BottomBar/UpgradesTab";
constexpr std::string_view DAMAGE_BUTTON =
    "GUIMenu/MenuViews/UpgradesView/UpgradesPanel/Pages/Offensive/List/Row0/Damage/Button";
constexpr std::string_view GOLD_STATUS = "GUIMenu/StatusBar/Background/Gold/Text";
constexpr std::string_view RESULTS_GOLD = "GUIGameplay/GameOverPopup/Window/GoldItem/Text";
constexpr std::string_view RESULTS_CONTINUE = "GUIGameplay/GameOverPopup/Window/ClaimButtons/Continue";
// The test reads these keys straight from the preference store, so its checks on gold and level
// see what was saved and not only what a screen shows.
constexpr std::string_view GOLD_KEY = "Gold_1";
constexpr std::string_view DAMAGE_LEVEL_KEY = "Damage_1";
constexpr int TUTORIAL_FINISHED = 3;

class BetweenRunsTest : public KavTest::WholeGameFixture {
protected:
    // Looks the stat up afresh at each call. The test calls it once RunStarted holds in each run,
    // so both values are taken at the same point.
    static float TowerDamage() { return PersistantData::GetTowerStats().GetUpgradableStat(e_TowerStats::Damage)->Value(); }
};

TEST_F(BetweenRunsTest, ARunsGoldIsBankedShownAndSpentOnAnUpgradeTheNextRunStartsWith)
{
    // Written before the menu scene loads, so that the start-up already finds it in the save.
    Store().SetInt("Tutorial_1", TUTORIAL_FINISHED);
    Engine().LoadScene(MENU_SCENE);
    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); }));

    ASSERT_TRUE(PressWhenPressable(PLAY_BUTTON));
    ASSERT_TRUE(AdvanceUntil([&] { return RunStarted(); }));
    const float firstRunDamage = TowerDamage();
    // A few levels for some gold, then the tower falls.
    ASSERT_TRUE(AdvanceUntil([] { return GameplayManager::Instance->CurrentLevel() >= 3; }));
    // One huge hit ends the run at this point, so the test does not depend on how long the tower
    // would have survived.
    Kav::Gameplay::Towers::Tower::Instance->TakeDamage(1e9f, false, nullptr);

    ASSERT_TRUE(PressWhenPressable(RESULTS_CONTINUE)) << "the results can be left";
    // The test puts no gold into the save itself, so a positive amount comes from the run. The
    // results text is compared before the wait for the menu, while the run's screens can still be
    // read.
    const int banked = Store().GetInt(std::string(GOLD_KEY));
    ASSERT_GT(banked, 0) << "the run collected gold";
    EXPECT_EQ(TextAt(RESULTS_GOLD), std::to_string(banked));

    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); })) << "Continue returns to the menu";
    // Polled, because the status bar may need some frames to reach the banked amount.
    EXPECT_TRUE(AdvanceUntil([&] { return TextAt(GOLD_STATUS) == std::to_string(banked); }));

    ASSERT_TRUE(PressWhenPressable(UPGRADES_TAB));
    // Taken just before the purchase, so the check for one level more holds whatever level the
    // save starts from.
    const int damageLevel = Store().GetInt(std::string(DAMAGE_LEVEL_KEY));
    ASSERT_TRUE(PressWhenPressable(DAMAGE_BUTTON));
    EXPECT_EQ(Store().GetInt(std::string(DAMAGE_LEVEL_KEY)), damageLevel + 1) << "the level is saved";
    // Only a drop is asked for, so the test holds for any price above zero in the shipped content.
    EXPECT_LT(Store().GetInt(std::string(GOLD_KEY)), banked) << "it was paid in gold";

    // The play button sits in PlayView, so the test goes back from the upgrades tab before
    // pressing it.
    ASSERT_TRUE(PressWhenPressable(PLAY_TAB));
    ASSERT_TRUE(PressWhenPressable(PLAY_BUTTON));
    ASSERT_TRUE(AdvanceUntil([&] { return RunStarted(); }));
    EXPECT_GT(TowerDamage(), firstRunDamage) << "the next run starts with the upgrade";
}

} // namespace
