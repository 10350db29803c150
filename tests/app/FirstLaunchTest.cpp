// A fresh save's first launch on the shipped content, in the United Kingdom, with both scenes built
// as the desktop game builds them and every step pressed through the input as a finger would: the
// consent screen is answered before any run starts, the guided first run leads through the upgrades
// and the time-forward hint, the menu tutorial reveals the menu step by step to its end, and Play
// starts the second run. Halfway through the menu tutorial the game is restarted: the saved phase
// and the tutorial quest bring the player back where they were.

#include "app/host/HostStartUp.h"
#include "engine/GameObject.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "gameplay/towers/Tower.h"
#include "kit/facade/Ravelkit.h"
#include "kit/privacy/RegionHelper.h"
#include "kit/privacy/ScriptedRegionSource.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/state/KitFacade.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/tutorial/MetagameTutorial.h"
#include "support/HeadlessEngine.h"
#include "support/UiFinger.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIScreenTransition.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/rewards/GUIRewardPopup.h"
#include "ui/tutorial/GameplayTutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace {

using Kav::Analytics::AnalyticsManager;
using Kav::Gameplay::GameplayManager;
using Kav::Metagame::MetagameManager;

// Used both to register and load the menu and to tell it from the run in ActiveScene checks, so it
// has to differ from RUN_SCENE_INDEX.
constexpr int MENU_SCENE = 0;
// Slash-separated object names from the root down, the same form PathOf builds. Renaming or moving
// one of these objects in the scene breaks the lookup, which shows up as a wait that times out.
constexpr std::string_view PLAY_BUTTON = "GUIMenu/MenuViews/PlayView/PlayButtons/PlayButton";
constexpr std::string_view PLAY_TAB = "GUIMenu/MenuButtons/BottomBar/PlayTab";
constexpr std::string_view RESULTS_CONTINUE = "GUIGameplay/GameOverPopup/Window/ClaimButtons/Continue";
constexpr std::string_view COLLECT_BUTTON = "GUIMenu/Popups/RewardPopup/Window/ContinueButton";
// A bare object name rather than a path: ShownConsentAccept searches the whole hierarchy for it.
constexpr std::string_view CONSENT_ACCEPT = "AcceptButton";
constexpr std::string_view PHASE_KEY = "Tutorial_1";
constexpr double STEP_SECONDS = 1.0 / 60.0;
// Game time, not real time: at 60 steps a second it allows about 5400 ticks before a wait gives
// up.
constexpr double WAIT_LIMIT_SECONDS = 90.0;

// Climbs the parents and puts each name in front, so Continue below ClaimButtons below Window
// gives "Window/ClaimButtons/Continue". Tap needs this because the finger helper takes a path, not
// a button.
std::string PathOf(const Eng::GameObject& object)
{
    std::string path = object.Name();
    for (const Eng::Transform* at = object.GetTransform().Parent(); at; at = at->Parent())
        path = at->GetGameObject().Name() + "/" + path;
    return path;
}

// Launch builds a new engine on the fixture's save, and the wait helpers then tick it frame by
// frame until a condition holds. Game is declared last and so destroyed first: the engine has
// pointers to Save and Clock, and the scene builders refer to Content. Objects found in a scene
// are looked up again after a scene change or a Launch rather than kept.
class FirstLaunchTest : public ::testing::Test {
protected:
    Kav::App::GameContent Content;
    // Belongs to the fixture and not to the engine, so it survives Launch; that is what makes a
    // second Launch a restart on the same save instead of a fresh start.
    Eng::MemoryPreferenceStore Save;
    Eng::ManualWallClock Clock{KavTest::DefaultTestTime()};
    Eng::CaptureLogSink Log;
    // Declared after the sink it refers to, so that the sink exists before the scope and outlives
    // it. Region and RegionScope follow the same order.
    Eng::ScopedLogSink LogScope{Log};
    KestrovaHelper::ScriptedRegionSource Region{std::string("GB")};
    KestrovaHelper::ScopedRegionSource RegionScope{Region};
    std::unique_ptr<Eng::Engine> Game;

    void SetUp() override
    {
        // The loader reports failure as text, and an empty string means success. A fatal failure
        // here keeps the test body from running on half-loaded content.
        const std::string error = Kav::App::LoadGameContent(KAV_CONTENT_DIR, Content);
        ASSERT_TRUE(error.empty()) << error;
    }
    void TearDown() override
    {
        // The engine goes while the kit is still configured; after that the static configuration
        // is cleared so that it does not carry over into the next test in this process.
        Game.reset();
        Kestrova::Ravelkit::SetConfiguration(std::nullopt);
    }

    // The process starts (again) on the same save.
    void Launch()
    {
        // As a device's quit: what is written only then (the kit's store) reaches the save.
        if (Game)
            Game->NotifyApplicationQuit();
        // The old engine is destroyed before the static interface state below is reset. That state
        // lives outside the engine, so without the resets the relaunched game would start with
        // leftovers that a new process would not have.
        Game.reset();
        Kav::Core::GUI::GUICore::ClearGUICore();
        Kav::Core::GUI::GUIGroup::ResetScreenWidth();
        Kav::Core::GUI::GUIScreenTransition::ResetFirstStart();
        // The kit gets its configuration and template folder before the engine is built and the
        // menu scene loaded.
        Kestrova::Ravelkit::SetConfiguration(Content.Kit);
        Kestrova::Ravelkit::SetTemplateDirectory(KAV_CONTENT_DIR);
        Eng::EngineConfig config;
        config.Preferences = &Save;
        // Both clock settings get the same object, so the time read through either one agrees.
        config.WallClock = &Clock;
        config.ClockFollowingRealTime = &Clock;
        Game = std::make_unique<Eng::Engine>(config);
        // The builder captures the fixture and hands out references into Content, so Content must
        // stay in place for as long as this engine can load scenes.
        Game->RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) {
            Kav::Metagame::BuildMenuScene(engine, Content.Run, nullptr, &Content.Audio, &Content.MenuScreen,
                                          &Content.Core);
        });
        Game->RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) {
            Kav::Gameplay::BuildRunScene(engine, Content.Run, &Content.Audio, &Content.Core.Swipe);
        });
        Game->LoadScene(MENU_SCENE);
    }

    // Checks the condition before each tick, so one that already holds costs no game time, and
    // once more after the last tick. False means the whole limit passed; nothing sleeps in real
    // time.
    bool AdvanceUntil(const std::function<bool()>& condition)
    {
        for (double waited = 0.0; waited < WAIT_LIMIT_SECONDS; waited += STEP_SECONDS) {
            if (condition())
                return true;
            Game->Tick(STEP_SECONDS);
        }
        return condition();
    }
    // Stricter than IsInteractable: a finger at the button's centre must really reach it. A null
    // button, an inactive one or one covered by a popup gives false, so callers can poll without
    // checking first.
    bool Pressable(const Eng::Button* button)
    {
        if (!button || !button->IsInteractable() || !button->GetGameObject().ActiveInHierarchy())
            return false;
        const Eng::Vector2 centre = button->GetGameObject().GetComponent<Eng::RectTransform>()->WorldCenter();
        const Eng::Graphic* hit = Game->GetModule<Eng::UiSystem>().Raycast(centre);
        // The topmost graphic is often a child such as a label, so the climb from the hit accepts
        // the button itself or anything below it. With no hit the loop does not run and the result
        // is false.
        for (const Eng::Transform* at = hit ? &hit->GetGameObject().GetTransform() : nullptr; at; at = at->Parent())
            if (at == &button->GetGameObject().GetTransform())
                return true;
        return false;
    }
    // Finds the button anew at each call, so a wait can poll a path whose object is created later
    // or replaced by a scene change.
    bool Pressable(std::string_view path) { return Pressable(Eng::FindComponent<Eng::Button>(*Game, path)); }
    bool Tap(const Eng::Button& button) { return KavTest::Tap(*Game, PathOf(button.GetGameObject())); }
    // When the wait runs out, the && skips the tap and the result is false.
    bool PressWhenPressable(std::string_view path)
    {
        return AdvanceUntil([&] { return Pressable(path); }) && KavTest::Tap(*Game, path);
    }
    // Reads the stored value rather than asking a manager, so it shows what a restart would find.
    // A fresh save has no such key and counts as phase 0.
    int Phase() { return Save.GetInt(std::string(PHASE_KEY), 0); }
    // Searches the whole list of tutorial events, so it proves that a step was reported at some
    // point, not when or how often.
    bool Reported(int step)
    {
        const auto& events = AnalyticsManager::TutorialEvents();
        return std::any_of(events.begin(), events.end(), [step](const auto& event) { return event.PlacementId == step; });
    }

    // Walks the active objects depth first and returns the first accept button that can be
    // pressed, or null while there is none.
    Eng::Button* ShownConsentAccept()
    {
        // A std::function gives the lambda a name it can call itself by; auto would not allow that
        // here.
        std::function<Eng::Button*(const Eng::Transform&)> search = [&](const Eng::Transform& at) -> Eng::Button* {
            // An inactive object ends the search of its whole branch.
            if (!at.GetGameObject().ActiveInHierarchy())
                return nullptr;
            // A button with the right name that is covered or disabled does not stop the search,
            // which goes on through its children and the remaining objects.
            if (at.GetGameObject().Name() == CONSENT_ACCEPT)
                if (auto* button = at.GetGameObject().GetComponent<Eng::Button>(); button && Pressable(button))
                    return button;
            for (std::size_t i = 0; i < at.ChildCount(); ++i)
                if (Eng::Button* found = search(*at.GetChild(i)))
                    return found;
            return nullptr;
        };
        for (const Eng::GameObject* root : Game->RootObjects())
            if (Eng::Button* found = search(root->GetTransform()))
                return found;
        return nullptr;
    }

    // Null while the object is not in the scene. The pointer belongs to the scene and must not be
    // used after the run scene is left.
    Kav::Gameplay::Tutorial::GameplayTutorial* RunTutorial()
    {
        Eng::GameObject* object = Game->Find("GameplayTutorial");
        return object ? object->GetComponent<Kav::Gameplay::Tutorial::GameplayTutorial>() : nullptr;
    }
    Kav::Metagame::Tutorial::MetagameTutorial* MenuTutorial()
    {
        Eng::GameObject* object = Game->Find("MetagameTutorial");
        return object ? object->GetComponent<Kav::Metagame::Tutorial::MetagameTutorial>() : nullptr;
    }
    // The active scene alone is not enough: the level must have reached 1. The null check has to
    // stand before CurrentLevel, since Instance can be null.
    bool RunStarted()
    {
        return Game->ActiveScene() == Kav::Gameplay::RUN_SCENE_INDEX && GameplayManager::Instance &&
               GameplayManager::Instance->CurrentLevel() >= 1;
    }
    // Waits for the manager's own initialization as well, because the scene becomes active before
    // that is known to be done.
    bool MenuStands()
    {
        return Game->ActiveScene() == MENU_SCENE && MetagameManager::Instance && MetagameManager::Instance->IsInitialized();
    }

    // Presses what the spotlight points at once it can be pressed.
    bool PressSpotlight(Kav::Core::Tutorial::TutorialSequence& tutorial)
    {
        // Asks for CurrentButton at every check, as the spotlight can move or have no target while
        // the game ticks. No tick lies between the successful check and the tap, so both see the
        // same button.
        if (!AdvanceUntil([&] { return Pressable(tutorial.CurrentButton()); }))
            return false;
        return Tap(*tutorial.CurrentButton());
    }
    // The menu tutorial's next press: the reward popup's collect button while it holds rewards, else
    // the spotlight's control.
    bool FollowMenuTutorial(const std::function<bool()>& until)
    {
        // The bound stops a tutorial that keeps offering buttons without reaching the goal.
        for (int presses = 0; presses < 40; ++presses) {
            bool pressed = false;
            // The wait ends on the goal, the popup or the spotlight, whichever comes first. The
            // tutorial is looked up at each check and may be null.
            if (!AdvanceUntil([&] {
                    Kav::Metagame::Tutorial::MetagameTutorial* tutorial = MenuTutorial();
                    return until() || Pressable(COLLECT_BUTTON) || (tutorial && Pressable(tutorial->CurrentButton()));
                })) {
                const auto* tutorial = MenuTutorial();
                // Names the last step, the waiting control and what a finger at its centre would
                // hit, which tells a covered button from a disabled one. Step -2 stands for no
                // tutorial object at all.
                ADD_FAILURE() << "stuck after step " << (tutorial ? tutorial->LastShownStep() : -2) << ", control "
                              << (tutorial && tutorial->CurrentButton() ? PathOf(tutorial->CurrentButton()->GetGameObject())
                                                                        : std::string("none"))
                              << " interactable " << (tutorial && tutorial->CurrentButton() && tutorial->CurrentButton()->IsInteractable())
                              << " hit " << [&] {
                                     if (!tutorial || !tutorial->CurrentButton()) return std::string("-");
                                     const Eng::Vector2 c = tutorial->CurrentButton()->GetGameObject().GetComponent<Eng::RectTransform>()->WorldCenter();
                                     const Eng::Graphic* hit = Game->GetModule<Eng::UiSystem>().Raycast(c);
                                     return hit ? PathOf(hit->GetGameObject()) : std::string("nothing");
                                 }();
                return false;
            }
            // Comes before any press, so the helper leaves the game as it was when the goal was
            // reached.
            if (until())
                return true;
            // If neither the goal nor the collect button ended the wait, the spotlight's control
            // did, so the tutorial and its button are not null in the else branch.
            if (Pressable(COLLECT_BUTTON))
                pressed = KavTest::Tap(*Game, COLLECT_BUTTON);
            else
                pressed = Tap(*MenuTutorial()->CurrentButton());
            if (!pressed)
                return false;
        }
        // The last press may have reached the goal, and the loop has not checked since.
        return until();
    }
};

TEST_F(FirstLaunchTest, ConsentThenTheGuidedFirstRunThenTheMenuTutorialResumedAfterARestartThenPlay)
{
    Launch();
    // The consent screen comes up over the menu's loading, and no run starts behind it.
    ASSERT_TRUE(AdvanceUntil([] { return Kav::Metagame::KitFacade::ConsentShowing(); }));
    // 180 ticks are three seconds of game time with the consent screen left unanswered, enough for
    // a run starting behind it to show up in the two checks below.
    for (int i = 0; i < 180; ++i)
        Game->Tick(STEP_SECONDS);
    EXPECT_EQ(Game->ActiveScene(), MENU_SCENE);
    EXPECT_EQ(GameplayManager::Instance, nullptr);
    // Consent may take more than one page, so it accepts until the screen is gone, with five as
    // the upper bound; the assertion after the loop catches a screen that is still up.
    for (int page = 0; page < 5 && Kav::Metagame::KitFacade::ConsentShowing(); ++page) {
        ASSERT_TRUE(AdvanceUntil([&] { return ShownConsentAccept() != nullptr; }));
        ASSERT_TRUE(Tap(*ShownConsentAccept()));
        // Ten ticks, a sixth of a second, let the tap take effect before the loop asks again
        // whether consent is showing.
        for (int i = 0; i < 10; ++i)
            Game->Tick(STEP_SECONDS);
    }
    ASSERT_FALSE(Kav::Metagame::KitFacade::ConsentShowing()) << "answered";

    // The guided first run.
    ASSERT_TRUE(AdvanceUntil([&] { return RunStarted(); }));
    EXPECT_EQ(Phase(), 0);
    // Stays usable up to the Continue press below, since the run scene is not left before that.
    auto* run = RunTutorial();
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(Reported(0));
    EXPECT_TRUE(run->UpgradesBlocked());
    ASSERT_TRUE(AdvanceUntil([&] { return run->LastShownStep() == 2; })) << "20 experience open the upgrade steps";
    EXPECT_FALSE(run->UpgradesBlocked());
    // Five presses, one for each step from 2 to 6. The number serves only the failure trace; the
    // button comes from the spotlight itself.
    for (int step = 2; step <= 6; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(PressSpotlight(*run));
    }
    EXPECT_TRUE(Reported(1));
    ASSERT_TRUE(AdvanceUntil([&] { return run->LastShownStep() == 8; })) << "the time-forward hint";
    EXPECT_TRUE(Reported(2));
    ASSERT_TRUE(PressSpotlight(*run));
    EXPECT_TRUE(Reported(3));
    // The hint's press is what doubles the speed, so this proves the tap reached the time-forward
    // control and did not merely close the hint.
    EXPECT_EQ(GameplayManager::Instance->GameSpeed(), 2.0f);
    EXPECT_EQ(Phase(), 0) << "the first run is not over yet";

    // Far more damage than the tower is meant to survive, to end the run now instead of playing on
    // until it is lost.
    Kav::Gameplay::Towers::Tower::Instance->TakeDamage(1e9f, false, nullptr);
    ASSERT_TRUE(PressWhenPressable(RESULTS_CONTINUE));
    EXPECT_EQ(Phase(), 1);
    EXPECT_TRUE(Reported(4));

    // The menu tutorial, up to the quest's reward.
    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); }));
    EXPECT_FALSE(Pressable(PLAY_BUTTON)) << "Play waits for the end of the tutorial";
    // Stops at report 7, short of the tutorial's end, so that the phase is still 1 and the restart
    // has something to resume.
    ASSERT_TRUE(FollowMenuTutorial([&] { return Reported(7); }));
    EXPECT_EQ(Phase(), 1);

    // A restart in the middle: the upgrade and the quest are not asked for again.
    Launch();
    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); }));
    EXPECT_EQ(Phase(), 1);
    // After the restart the tutorial object can exist before it has shown a step, so the check
    // below must wait for the first one.
    ASSERT_TRUE(AdvanceUntil([&] { return MenuTutorial() && MenuTutorial()->LastShownStep() >= 0; }));
    // A lower step would mean the tutorial began again with parts the player had finished; a later
    // one is accepted.
    EXPECT_GE(MenuTutorial()->LastShownStep(), Kav::Metagame::Tutorial::MetagameTutorial::STORE_STEP);

    ASSERT_TRUE(FollowMenuTutorial([&] { return MenuTutorial()->Finished(); }));
    EXPECT_EQ(Phase(), 2);
    EXPECT_TRUE(Reported(11));

    // Never without Play: it starts the second run.
    if (!Pressable(PLAY_BUTTON)) {
        // The tutorial may end on another tab, where the Play button cannot be reached until its
        // tab is opened.
        ASSERT_TRUE(PressWhenPressable(PLAY_TAB));
    }
    ASSERT_TRUE(PressWhenPressable(PLAY_BUTTON));
    ASSERT_TRUE(AdvanceUntil([&] { return RunStarted(); }));
}

} // namespace
