// The menu's start-up: the order of the initialisations, where each launch lands by the saved
// tutorial phase, the waits on the awaited services, and the round trip menu -> run -> menu through
// the real scene builders with the registry surviving.

#include "cloud/ScriptedCloudService.h"
#include "cloud/ServicesManager.h"
#include "metagame/ab/KestrovaAbManager.h"
#include "engine/Engine.h"
#include "gameplay/run/GameplayManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/menu/MenuSceneManager.h"
#include "metagame/privacy/SocialSdk.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/KitFacade.h"
#include "metagame/state/MenuSceneFixture.h"
#include "metagame/tutorial/MetagameTutorial.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using Kav::Metagame::e_GameState;
using Kav::Metagame::KestrovaAbManager;
using Kav::Metagame::KitFacade;
using Kav::Metagame::MetagameManager;
using Kav::Metagame::PersistantData;
using Kav::Metagame::Cloud::ServicesManager;
using Kav::Metagame::Privacy::SocialSdk;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Repeats the fixture's RUN_SCENE because that constant is protected and the parameter list below
// stands outside the class. The two must stay equal.
constexpr int RUN_SCENE_INDEX = 1;

class StartUpTest : public KavTest::MenuSceneFixture {};

// The registry's first half, as every scene runs it.
const std::vector<std::string> REGISTRY_FIRST_HALF = {
    "PlayerData.InitialDataLoad",
    "TowerStats.InitializeTowerStats",
    "CardSettings.InitializeCardSettings",
    "QuestSettings.InitializeQuestManager",
    "ProgressionSettings.InitializeProgressionSettings",
    "SettingsManager.InitializeSettingsManager",
    "BoostersSettings.InitializeBoosterSettings",
    "NotificationsManager.InitializeNotificationsManager",
};

// Joins the lists in the order given, which lets the expected traces share the registry's first
// half.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(StartUpTest, FirstLaunchInitialisesInTheFixedOrderAndTheRunDoesNotRepeatTheFirstStart)
{
    // No tutorial phase is saved, as on a fresh install, so the menu's start-up runs to its end
    // and then goes on to the run scene. One trace therefore holds both scenes' steps.
    Launch();
    Advance(MENU_READY_SECONDS);
    ASSERT_EQ(Engine().ActiveScene(), RUN_SCENE);

    const std::vector<std::string> menu = Concat({
        {"SocialSdk.Initialize"},
        REGISTRY_FIRST_HALF,
        {"KitFacade.Activate", "AnalyticsManager.InitializeAnalyticsManager", "PersistantData.SecondTick"},
        {"MonetizationManager.InitializeMonetizationManager", "GUIMenuManager.InitializeGUIMenuManager",
         "ServicesManager.InitializeServicesManager", "ServicesManager.InitializePlatformLogin"},
        {"TowerStats.InitializeCallbacks", "PlayerData.InitializePlayerDataCallbacks"},
    });
    // The run starts the registry again, without the once-per-process steps.
    const std::vector<std::string> run = Concat({
        REGISTRY_FIRST_HALF,
        {"TowerStats.InitializeCallbacks", "PlayerData.InitializePlayerDataCallbacks"},
    });
    // Compares length as well as order: 18 steps from the menu (1 + 8 + 3 + 4 + 2) and then 10
    // from the run (8 + 2). A step that is added, repeated or moved fails the test, so a change to
    // the start-up has to update these lists.
    EXPECT_THAT(Trace, ElementsAreArray(Concat({menu, run})));
}

// One saved phase and where it leads. Phase 0 goes to the run, phase 1 stays in the menu and
// starts its tutorial, and phases 2 and 3 stay in the menu without it.
struct LaunchCase {
    int TutorialPhase;
    int SceneAfterStartUp;
    bool MenuTutorialStarted;
};

// A fresh engine per case: the registry is once per process.
class LaunchTest : public KavTest::MenuSceneFixture, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchTest, EachLaunchLandsWhereTheSavedTutorialPhaseSends)
{
    const LaunchCase& expected = GetParam();
    SaveTutorialPhase(expected.TutorialPhase);
    Launch();
    // Both pointers are taken while the menu scene stands. The tutorial is read before the long
    // advance below, and the book only in the branch where the menu is still the active scene,
    // since the run scene replaces these objects.
    auto* tutorial = Engine().Find("MetagameTutorial")->GetComponent<Kav::Metagame::Tutorial::MetagameTutorial>();
    auto* book = Engine().Find("Book")->GetComponent<Kav::Metagame::MenuSceneManager>();
    ASSERT_NE(MenuScreen(), nullptr);
    EXPECT_TRUE(MenuScreen()->LoadingBarShown());
    // Long enough for the loading bar to finish, but short enough that the menu's screen can still
    // be found even when the launch goes on to the run.
    Advance(0.25);
    ASSERT_NE(MenuScreen(), nullptr);
    // Checks the whole history and not just the final 100, so a skipped or reordered stage shows.
    // The waiting test below stops the bar at 20, 70 and 90.
    EXPECT_THAT(MenuScreen()->LoadingBarHistory(), ElementsAre(20, 40, 60, 70, 90, 100));
    EXPECT_EQ(tutorial->Started(), expected.MenuTutorialStarted);
    Advance(MENU_READY_SECONDS);

    EXPECT_EQ(Engine().ActiveScene(), expected.SceneAfterStartUp);
    if (expected.SceneAfterStartUp == MENU_SCENE) {
        ASSERT_NE(Metagame(), nullptr);
        EXPECT_TRUE(Metagame()->IsInitialized());
        EXPECT_TRUE(LiveMenuCameraIs("MenuCamera"));
        EXPECT_THAT(book->FiredTriggers(), ElementsAre("Open"));
        EXPECT_FALSE(Engine().ScreenNeverSleeps());
    } else {
        // The menu never showed: the run of the first chapter stands, with the screen kept awake.
        EXPECT_EQ(Metagame(), nullptr);
        // The game state and the progression are read through the registry's static members, which
        // outlive the menu scene.
        EXPECT_EQ(PersistantData::GameState(), e_GameState::Gameplay);
        EXPECT_EQ(PersistantData::GetProgressionSettings().CurrentChapterIndex(), 0);
        EXPECT_NE(Kav::Gameplay::GameplayManager::Instance, nullptr);
        EXPECT_TRUE(Engine().ScreenNeverSleeps());
    }
}

INSTANTIATE_TEST_SUITE_P(TutorialPhases, LaunchTest,
                         ::testing::Values(LaunchCase{0, RUN_SCENE_INDEX, false}, LaunchCase{1, 0, true},
                                           LaunchCase{2, 0, false}, LaunchCase{3, 0, false}),
                         [](const auto& info) { return "Phase" + std::to_string(info.param.TutorialPhase); });

TEST_F(StartUpTest, StartUpWaitsAsLongAsTheAwaitedServicesTake)
{
    // Has to come before Launch, as do the service setup and the saved phase below, so that the
    // start-up meets the held answers from its first frame.
    SocialSdk::SetHoldAnswers(true);
    auto service = std::make_shared<KavTest::ScriptedCloudService>();
    service->Hold = true;
    ServicesManager::Configure(service, std::make_shared<KavTest::ScriptedGamesService>(), {});
    KestrovaAbManager::SetAbState(KestrovaAbManager::e_ABState::CloudSave);
    SaveTutorialPhase(TUTORIAL_FINISHED);
    Launch();

    // An unhindered start-up is done within 1 s, so after 5 s the bar can stand at 20 only because
    // the held answer stops it.
    Advance(5.0);
    ASSERT_NE(MenuScreen(), nullptr);
    EXPECT_EQ(MenuScreen()->LoadingBarPercentage(), 20);
    // The counters get their callbacks in the last steps of the start-up, so none may be attached
    // while the first service is still awaited.
    EXPECT_EQ(PersistantData::GetPlayerData().Gold.HasCallback(), false);

    SocialSdk::CompleteHeldInitialization();
    Advance(5.0);
    EXPECT_EQ(MenuScreen()->LoadingBarPercentage(), 70) << "waits for the cloud services";

    // Lets go of the cloud service's first held answer. The sign-in that follows is held in its
    // turn, which moves the bar from 70 to 90 and no further.
    service->Release();
    Advance(5.0);
    EXPECT_EQ(MenuScreen()->LoadingBarPercentage(), 90) << "waits for the sign-in";
    EXPECT_FALSE(Metagame()->IsInitialized());

    // The sign-in, then the conflict check's load of the cloud's game section.
    for (int answer = 0; answer < 2; ++answer) {
        // Exactly one request waits in each round: the conflict check's load is sent only after
        // the sign-in has been answered.
        ASSERT_EQ(service->HeldCount(), 1u);
        service->Release();
        Advance(1.0);
        // After the first answer the menu must still be waiting. After the second nothing is held
        // any more, and the last steps get their time below.
        if (answer == 0) {
            EXPECT_FALSE(Metagame()->IsInitialized()) << "the conflict check is awaited too";
        }
    }
    Advance(MENU_READY_SECONDS);
    EXPECT_EQ(MenuScreen()->LoadingBarPercentage(), 100);
    EXPECT_TRUE(Metagame()->IsInitialized());
}

TEST_F(StartUpTest, OnlyTheFirstLaunchShowsTheInitialLoadingBarAndOnlyLaterMenusPushToTheCloud)
{
    LaunchToMenu();
    EXPECT_TRUE(KitFacade::IsActive());
    EXPECT_EQ(ServicesManager::PushCount(), 0) << "the first start pushes nothing";
    PressPlay();
    LeaveRun();
    // LeaveRun has built a new menu scene, so this is a new screen and not the one that showed the
    // bar at launch.
    EXPECT_FALSE(Menu()->LoadingBarShown());
    EXPECT_EQ(ServicesManager::PushCount(), 1) << "entering the menu after a run pushes";
}

TEST_F(StartUpTest, MenuToRunToMenuKeepsTheRegistryAndItsData)
{
    LaunchToMenu();
    // Kept to compare addresses after each scene change: the same object must survive, not an
    // equal copy.
    PersistantData* registry = Registry();
    PersistantData::GetPlayerData().AddGold(75.0f, Kav::Metagame::e_GAItemType::Debug, "Test");
    ASSERT_EQ(Menu()->StatusGoldText(), "75");

    PressPlay();
    EXPECT_EQ(Registry(), registry);
    EXPECT_FALSE(PersistantData::FirstStart());
    EXPECT_EQ(PersistantData::GameState(), e_GameState::Gameplay);
    EXPECT_EQ(Metagame(), nullptr) << "the menu's controller died with its scene";
    // Gold is compared as a value here, since the run scene has no menu screen to show it.
    EXPECT_EQ(PersistantData::GetPlayerData().Gold.Value, 75.0f);

    LeaveRun();
    EXPECT_EQ(Registry(), registry);
    EXPECT_EQ(PersistantData::GameState(), e_GameState::Menu);
    ASSERT_NE(Metagame(), nullptr);
    EXPECT_TRUE(Metagame()->IsInitialized());
    EXPECT_EQ(Menu()->StatusGoldText(), "75") << "the new menu screen follows the surviving counters";
    EXPECT_EQ(Store().GetInt("Gold_1"), 75);
    // Both scenes start the registry, so a second object could be left standing beside the first
    // even though Instance still points to the old one. Counting the root objects rules that out.
    const auto roots = Engine().RootObjects();
    EXPECT_EQ(std::ranges::count_if(roots, [](const Eng::GameObject* root) { return root->Name() == "PersistantData"; }),
              1);
}

TEST_F(StartUpTest, SkippingTheMenuTutorialFinishesItAndReloadsTheMenu)
{
    // Phase 1 is the one that starts the menu tutorial, so there is something to skip.
    SaveTutorialPhase(1);
    Launch();
    Advance(MENU_READY_SECONDS);
    ASSERT_NE(Metagame(), nullptr);
    // Any scale other than 1 will do: it makes the reset to 1 below visible.
    Engine().SetTimeScale(3.0f);
    Metagame()->SkipMetagameTutorial();
    Advance(MENU_READY_SECONDS);
    // 3 is the fixture's TUTORIAL_FINISHED, so the reloaded menu comes up as it does for a
    // returning player.
    EXPECT_EQ(Store().GetInt("Tutorial_1"), 3);
    EXPECT_EQ(Engine().TimeScale(), 1.0f);
    ASSERT_NE(Metagame(), nullptr);
    EXPECT_TRUE(Metagame()->IsInitialized());
    // Looked up only after the reload, so that it is the new scene's tutorial and not the one that
    // was skipped.
    auto* tutorial = Engine().Find("MetagameTutorial")->GetComponent<Kav::Metagame::Tutorial::MetagameTutorial>();
    EXPECT_FALSE(tutorial->Started());
}

} // namespace
