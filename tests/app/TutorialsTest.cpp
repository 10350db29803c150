// The run and menu tutorials on the shipped content and layouts, pressed through the input: the
// upgrade steps wait for 20 experience, the time-forward hint is skipped by a player who found the
// button alone (and step 3 is reported either way), a player in phase 2 without a skill keeps the
// phase across runs, the menu tutorial resumes at the store when the quest is done and a key is
// left, and the spotlight lets only its control be pressed. Also the run HUD's swipes.

#include "app/host/HostStartUp.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "cards/Card.h"
#include "cards/CardSettings.h"
#include "gameplay/skills/ActiveCardsManager.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "metagame/tutorial/MetagameTutorial.h"
#include "support/HeadlessEngine.h"
#include "support/UiFinger.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIScreenTransition.h"
#include "ui/tutorial/GUITutorialAperture.h"
#include "ui/tutorial/GameplayTutorial.h"
#include "ui/upgrades/GUIUpgradesView.h"
#include "core/systems/TimeSystem.h"
#include "kit/rate/RatePopup.h"
#include "metagame/rewards/RewardData.h"
#include "ui/core/GUIPopupWindow.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/menu/GUIRatePopup.h"
#include "ui/rewards/GUIRewardPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace {

using Kav::Analytics::AnalyticsManager;
using Kav::Gameplay::GameplayManager;
using Kav::Gameplay::Tutorial::GameplayTutorial;
using Kav::Metagame::PersistantData;
using Kav::Metagame::Tutorial::MetagameTutorial;

// The index SetUp registers the menu's builder under; the tests load the menu by the same index.
constexpr int MENU_SCENE = 0;
constexpr double STEP_SECONDS = 1.0 / 60.0;
// Game seconds, not wall clock: at 60 ticks a second a wait gives up after about 3600 ticks.
constexpr double WAIT_LIMIT_SECONDS = 60.0;
constexpr std::string_view FORWARD = "GUIGameplay/Gameplay/GameSpeed/Forward";
constexpr std::string_view OFFENSIVE_TAB = "GUIGameplay/UpgradesPanel/Tabs/Offensive";
constexpr std::string_view DEFENSIVE_TAB = "GUIGameplay/UpgradesPanel/Tabs/Defensive";

// Walks up the parents and puts each name in front, so a Forward under GameSpeed becomes
// ".../GameSpeed/Forward", the form the finger helpers take. PressSpotlight needs this because the
// tutorial hands out a button and not a path.
std::string PathOf(const Eng::GameObject& object)
{
    std::string path = object.Name();
    for (const Eng::Transform* at = object.GetTransform().Parent(); at; at = at->Parent())
        path = at->GetGameObject().Name() + "/" + path;
    return path;
}

class TutorialsTest : public KavTest::EngineFixture {
protected:
    // The scene builders registered in SetUp are given references and pointers into this content
    // whenever a scene is loaded, so it is a member and not a local of SetUp.
    Kav::App::GameContent Content;

    void SetUp() override
    {
        // The loader returns its error as text, and an empty text means success.
        const std::string error = Kav::App::LoadGameContent(KAV_CONTENT_DIR, Content);
        ASSERT_TRUE(error.empty()) << error;
        // These three resets act on the classes themselves, so what they clear is shared by the
        // tests of one process; without them a test would start with what the previous one left.
        Kav::Core::GUI::GUICore::ClearGUICore();
        Kav::Core::GUI::GUIGroup::ResetScreenWidth();
        Kav::Core::GUI::GUIScreenTransition::ResetFirstStart();
        Engine().RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) {
            Kav::Metagame::BuildMenuScene(engine, Content.Run, nullptr, &Content.Audio, &Content.MenuScreen,
                                          &Content.Core);
        });
        Engine().RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) {
            Kav::Gameplay::BuildRunScene(engine, Content.Run, &Content.Audio, &Content.Core.Swipe);
        });
    }

    Eng::MemoryPreferenceStore& Store() { return Headless.Store(); }
    // Reads the saved phase from the store and not from the tutorial object, so the tests check
    // what the next run will find. A missing key counts as phase 0.
    int Phase() { return Store().GetInt("Tutorial_1", 0); }

    // Asks the condition before each tick, so one that already holds costs no frame, and a
    // condition with a side effect is applied ahead of every tick.
    bool AdvanceUntil(const std::function<bool()>& condition, double limit = WAIT_LIMIT_SECONDS)
    {
        for (double waited = 0.0; waited < limit; waited += STEP_SECONDS) {
            if (condition())
                return true;
            Engine().Tick(STEP_SECONDS);
        }
        // The loop ends on a tick, so the state after that last tick is still asked once.
        return condition();
    }
    // Tells whether a touch at the button's centre would reach it now. Being interactable is not
    // enough, since the spotlight's cover can lie on top; the raycast decides that.
    bool Pressable(const Eng::Button* button)
    {
        if (!button || !button->IsInteractable() || !button->GetGameObject().ActiveInHierarchy())
            return false;
        const Eng::Vector2 centre = button->GetGameObject().GetComponent<Eng::RectTransform>()->WorldCenter();
        const Eng::Graphic* hit = Engine().GetModule<Eng::UiSystem>().Raycast(centre);
        // The graphic hit may be a child of the button, such as its label, so the walk goes up
        // until it meets the button. A hit on something lying over it never meets it, and no hit
        // at all skips the loop; both give false.
        for (const Eng::Transform* at = hit ? &hit->GetGameObject().GetTransform() : nullptr; at; at = at->Parent())
            if (at == &button->GetGameObject().GetTransform())
                return true;
        return false;
    }
    // A lookup that finds nothing counts as not pressable, so a test can poll a path before its
    // control exists.
    bool Pressable(std::string_view path) { return Pressable(Eng::FindComponent<Eng::Button>(Engine(), path)); }
    // Asks for the current button again on every frame, because the tutorial may not have chosen
    // one yet. The tap comes after a successful wait, and Pressable refuses null, so the button is
    // there when its path is built.
    bool PressSpotlight(Kav::Core::Tutorial::TutorialSequence& tutorial)
    {
        return AdvanceUntil([&] { return Pressable(tutorial.CurrentButton()); }) &&
               KavTest::Tap(Engine(), PathOf(tutorial.CurrentButton()->GetGameObject()));
    }
    // Counts the reports of a step instead of looking for one, so a step reported twice fails the
    // tests that expect exactly 1.
    int Reports(int step)
    {
        const auto& events = AnalyticsManager::TutorialEvents();
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [step](const auto& event) { return event.PlacementId == step; }));
    }

    void StartRun(int phase)
    {
        // The phase goes into the store before the scene is loaded, so that the run's tutorial
        // starts from it.
        Store().SetInt("Tutorial_1", phase);
        Engine().LoadScene(Kav::Gameplay::RUN_SCENE_INDEX);
        ASSERT_TRUE(AdvanceUntil([] { return GameplayManager::Instance && GameplayManager::Instance->CurrentLevel() >= 1; }));
    }
    GameplayTutorial& RunTutorial()
    {
        // Looked up by name on each call, since another load brings another tutorial object. The
        // result is dereferenced without a check, so the run scene must already be loaded.
        return *Engine().Find("GameplayTutorial")->GetComponent<GameplayTutorial>();
    }
    static Kav::Core::Stats::SimpleStat& Exp() { return PersistantData::GetTowerStats().Exp; }

    // The first run up to the release: plenty of experience, every upgrade step pressed.
    void PlayUpgradeSteps()
    {
        StartRun(0);
        // The experience waits for the end of the intro, so the upgrade steps begin from the same
        // point in each test.
        ASSERT_TRUE(AdvanceUntil([&] { return RunTutorial().LastShownStep() == 1; }));
        // Far above the mark of 20, so that no later step has to wait for kills.
        Exp().SetCurrentValue(100000.0f);
        // Five presses, for steps 2 to 6. PressSpotlight waits for each control in turn, and the
        // trace names the step at which a failure happened.
        for (int step = 2; step <= 6; ++step) {
            SCOPED_TRACE(step);
            ASSERT_TRUE(PressSpotlight(RunTutorial()));
        }
    }
};

TEST_F(TutorialsTest, TheUpgradeStepsOfTheFirstRunWaitForTwentyExperience)
{
    StartRun(0);
    GameplayTutorial& tutorial = RunTutorial();
    // Kills bring experience; here it is held below the mark until both intro steps have shown.
    ASSERT_TRUE(AdvanceUntil([&] {
        // Set back inside the condition, hence before every tick, so what one frame's kills bring
        // is not added to the next frame's.
        Exp().SetCurrentValue(0.0f);
        return tutorial.LastShownStep() == 1;
    }));
    EXPECT_TRUE(tutorial.UpgradesBlocked());
    EXPECT_FALSE(Pressable(OFFENSIVE_TAB)) << "the panel is blocked";
    // Just under the mark: code that rounded 19.9 to 20 would release the panel here.
    Exp().SetCurrentValue(19.9f);
    Advance(1.0);
    EXPECT_EQ(tutorial.LastShownStep(), 1);
    EXPECT_TRUE(tutorial.UpgradesBlocked());

    Exp().SetCurrentValue(20.0f);
    // There is no tick between setting the value and this check, so the step must follow from the
    // change of the stat itself and not from a later frame.
    EXPECT_EQ(tutorial.LastShownStep(), 2);
    EXPECT_FALSE(tutorial.UpgradesBlocked());
    ASSERT_TRUE(AdvanceUntil([&] { return Pressable(OFFENSIVE_TAB); })) << "the spotlight's control";
    // Asked in the same frame in which the other tab became pressable, so the tabs are not merely
    // still fading in.
    EXPECT_FALSE(Pressable(DEFENSIVE_TAB)) << "only the highlighted control takes a press";
    const auto* aperture = tutorial.Aperture();
    ASSERT_NE(aperture, nullptr);
    EXPECT_TRUE(aperture->Shown());
    EXPECT_TRUE(aperture->RightHandShown());
    EXPECT_FALSE(aperture->InfoTextShown().empty());
    // Showing the steps does not move the saved phase.
    EXPECT_EQ(Phase(), 0);
}

// One way through the hint test. The name becomes the end of the test's name, where GoogleTest
// accepts letters and digits but no spaces.
struct HintCase {
    const char* Name;
    bool PressForwardFirst;
};

class TimeForwardHintTest : public TutorialsTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(TimeForwardHintTest, StepThreeIsReportedOnceWhetherTheHintShowsOrNot)
{
    PlayUpgradeSteps();
    ASSERT_EQ(Reports(1), 1);
    ASSERT_TRUE(AdvanceUntil([&] { return Reports(2) == 1; })) << "the release";
    if (GetParam().PressForwardFirst) {
        ASSERT_TRUE(AdvanceUntil([&] { return Pressable(FORWARD); }));
        ASSERT_TRUE(KavTest::Tap(Engine(), FORWARD));
        // The report has to come without the hint, from the player's own press.
        ASSERT_TRUE(AdvanceUntil([&] { return Reports(3) == 1; }, 15.0));
        // Two more seconds give a late hint the time to appear; step 8 is the hint.
        Advance(2.0);
        EXPECT_NE(RunTutorial().LastShownStep(), 8) << "no hint for a player who found the button";
    } else {
        ASSERT_TRUE(AdvanceUntil([&] { return RunTutorial().LastShownStep() == 8; }, 15.0));
        // Showing the hint reports nothing yet; the press does, as the next lines check.
        EXPECT_EQ(Reports(3), 0);
        ASSERT_TRUE(PressSpotlight(RunTutorial()));
        EXPECT_EQ(Reports(3), 1);
        EXPECT_EQ(GameplayManager::Instance->GameSpeed(), 2.0f);
        // The run's own speed and the engine's time scale must agree, or the button would show a
        // speed the game does not have.
        EXPECT_EQ(Engine().TimeScale(), 2.0f);
    }
    // Long enough for the other way of reporting step 3 to come up as well; the count must stay at
    // 1.
    Advance(12.0);
    EXPECT_EQ(Reports(3), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeForwardHintTest,
                         ::testing::Values(HintCase{"ForwardPressedBeforeTheHint", true}, HintCase{"HintShown", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TutorialsTest, PhaseTwoWithoutAnEquippedSkillIsKeptAcrossRuns)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        StartRun(2);
        // Two seconds past the hint's delay, so a hint that was going to show would have done so.
        Advance(GameplayTutorial::SKILL_HINT_DELAY_SECONDS + 2.0);
        // -1 stands for no step shown yet in this run.
        EXPECT_EQ(RunTutorial().LastShownStep(), -1) << "no skill to point at";
        EXPECT_EQ(Phase(), 2);
        EXPECT_EQ(Reports(12), 0);
    }
}

TEST_F(TutorialsTest, WithASkillEquippedTheHintPointsAtItAndItsPressFinishesTheTutorials)
{
    // Equipped in the menu, as the menu tutorial leaves it.
    Store().SetInt("Tutorial_1", 2);
    Engine().LoadScene(MENU_SCENE);
    // The card settings are read after the menu has initialised, so the wait comes before
    // FindCard.
    ASSERT_TRUE(AdvanceUntil([] { return Kav::Metagame::MetagameManager::Instance && Kav::Metagame::MetagameManager::Instance->IsInitialized(); }));
    Kav::Metagame::Cards::Card* skill = PersistantData::GetCardSettings().FindCard("Firebomb");
    ASSERT_NE(skill, nullptr);
    skill->AddCardLevel(1);
    skill->EquipCard(0);
    ASSERT_TRUE(skill->IsEquipped());
    // Leaves through the menu's own way into a run. StartRun would write the phase again and load
    // the scene directly, passing over what the menu does.
    Kav::Metagame::MetagameManager::Instance->LoadGameplayScene();
    ASSERT_TRUE(AdvanceUntil([] { return GameplayManager::Instance && GameplayManager::Instance->CurrentLevel() >= 1; }));
    GameplayTutorial& tutorial = RunTutorial();
    const auto* skills = Kav::Gameplay::Cards::ActiveCardsManager::Instance;
    ASSERT_NE(skills, nullptr);
    ASSERT_NE(skills->GetActiveCardButton(), nullptr) << "the equipped skill has its button";
    ASSERT_TRUE(AdvanceUntil([&] { return tutorial.LastShownStep() == GameplayTutorial::SKILL_STEP; }, 20.0));
    // The hint on its own keeps phase 2, so a player who leaves before pressing it still has it
    // ahead; the press moves the save to 3 and reports step 12.
    EXPECT_EQ(Phase(), 2);
    ASSERT_TRUE(PressSpotlight(tutorial));
    EXPECT_EQ(Phase(), 3);
    EXPECT_EQ(Reports(12), 1);
}

TEST_F(TutorialsTest, AResumedMenuTutorialWithTheQuestDoneAndAKeyLeftGoesToTheStore)
{
    // All three values must be saved before the menu loads: the phase, the quest's state and one
    // key together make the resumed case.
    Store().SetInt("Tutorial_1", 1);
    Store().SetInt("DailyTutorialQS_1", 2);
    Store().SetInt("SmallKeys_1", 1);
    Engine().LoadScene(MENU_SCENE);
    auto tutorial = [&] { return Engine().Find("MetagameTutorial")->GetComponent<MetagameTutorial>(); };
    // The step stays below 0 until one is shown, so the first value from 0 up is the step the
    // tutorial resumed at.
    ASSERT_TRUE(AdvanceUntil([&] { return tutorial()->LastShownStep() >= 0; }));
    EXPECT_EQ(tutorial()->LastShownStep(), MetagameTutorial::STORE_STEP);
    ASSERT_TRUE(AdvanceUntil([&] { return Pressable("GUIMenu/MenuButtons/BottomBar/StoreTab"); }));
    // The neighbouring tab in the same bar shows that the spotlight, and not the whole bar, takes
    // the press.
    EXPECT_FALSE(Pressable("GUIMenu/MenuButtons/BottomBar/CardsTab"));
    EXPECT_EQ(Reports(5), 0) << "the upgrade step is not asked again";
}

TEST_F(TutorialsTest, InALaterRunSwipesPageTheOpenUpgradePanel)
{
    // Phase 3 is the one the skill press leaves behind, so no spotlight covers the panel here.
    StartRun(3);
    ASSERT_TRUE(AdvanceUntil([&] { return Pressable(OFFENSIVE_TAB); }));
    ASSERT_TRUE(KavTest::Tap(Engine(), OFFENSIVE_TAB));
    Advance(0.5);
    auto* view = Kav::Gameplay::GUI::GUIUpgradesView::Instance;
    ASSERT_NE(view, nullptr);
    // Read after the tap and the settling time, so a change of category can come from the swipe
    // alone.
    const auto before = view->SelectedCategory();
    ASSERT_TRUE(KavTest::Swipe(Engine(), "GUIGameplay/UpgradesPanel/Pages", {-400.0f, 0.0f}, 0.15));
    Advance(0.5);
    EXPECT_NE(view->SelectedCategory(), before) << "the page swiped";
}

// The rating prompt asks once, at a menu start after the first, once the tutorials are done and
// 12 hours have passed since the installation, and never over another popup.
class RatePromptTest : public TutorialsTest {
protected:
    void InstalledHoursAgo(int hours)
    {
        // A negative offset puts the saved time in the past: 12 hours become -43200 seconds.
        Kav::Core::Systems::TimeSystem::SaveFutureTime("InstallDay", -hours * 3600);
        // With the tutorials finished, the age of the installation is what the test varies.
        Store().SetInt("Tutorial_1", 3);
    }
    // A menu start; the first of the process is the launch.
    Kav::Metagame::GUI::GUIRatePopup& StartMenu()
    {
        Engine().LoadScene(MENU_SCENE);
        // One frame lets the loaded scene come up before its popup is looked for.
        Frames(1);
        auto* rate = Engine().Find("GUIRatePopup")->GetComponent<Kav::Metagame::GUI::GUIRatePopup>();
        // Made once and kept across scene loads, so ShowingReview can be asked in each later menu.
        // The menu's own popup object is looked up anew after each load and has to be given this
        // one again.
        if (!m_KitPopup) {
            m_KitPopup = KestrovaUi::RatePopup::Create(Engine(), "RatePopup");
            Engine().DontDestroyOnLoad(&m_KitPopup->GetGameObject());
        }
        rate->SetPopup(m_KitPopup);
        return *rate;
    }
    bool MenuStands()
    {
        return Kav::Metagame::MetagameManager::Instance && Kav::Metagame::MetagameManager::Instance->IsInitialized();
    }
    // Null until the first StartMenu, so a test starts a menu before it asks this popup anything.
    KestrovaUi::RatePopup* m_KitPopup = nullptr;
};

TEST_F(RatePromptTest, ElevenHoursAfterTheInstallationNoPromptTwelveHoursOnceAtTheNextMenu)
{
    // Already due by age, so nothing but the rule about the launch can hold the prompt back.
    InstalledHoursAgo(12);
    StartMenu();
    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); }));
    Advance(3.0);
    EXPECT_EQ(Store().GetInt("RateShown", 0), 0) << "not in the first menu after the launch";

    // The second menu start is past the launch rule, which leaves the missing hour as the reason
    // for no prompt.
    InstalledHoursAgo(11);
    Kav::Metagame::GUI::GUIRatePopup& early = StartMenu();
    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); }));
    Advance(3.0);
    EXPECT_FALSE(early.Shown());
    EXPECT_FALSE(m_KitPopup->ShowingReview());

    InstalledHoursAgo(12);
    Kav::Metagame::GUI::GUIRatePopup& due = StartMenu();
    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); }));
    Advance(3.0);
    EXPECT_TRUE(due.Shown());
    EXPECT_TRUE(m_KitPopup->ShowingReview());
    EXPECT_EQ(Store().GetInt("RateShown", 0), 1);
    // Closed before the next menu, so that the last check is not decided by a review still
    // standing open.
    m_KitPopup->OnClose();

    // The age and the tutorials still allow the prompt; what has changed is the saved RateShown.
    Kav::Metagame::GUI::GUIRatePopup& again = StartMenu();
    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); }));
    Advance(3.0);
    EXPECT_FALSE(again.Shown()) << "once per installation";
}

TEST_F(RatePromptTest, ThePromptWaitsForAnOpenRewardPopup)
{
    InstalledHoursAgo(13);
    // This start uses up the launch, so the prompt belongs to the second one.
    StartMenu();
    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); }));
    Kav::Metagame::GUI::GUIRatePopup& rate = StartMenu();
    // The reward popup must open while the prompt is still waiting, so the test catches that state
    // first.
    ASSERT_TRUE(AdvanceUntil([&] { return rate.Waiting(); }));
    auto* rewards = Kav::Metagame::GUI::GUIMenuManager::RewardPopup;
    ASSERT_NE(rewards, nullptr);
    rewards->AddRewardToStack(std::make_shared<Kav::Metagame::Rewards::RewardDataBasic>(
        Kav::Metagame::Rewards::e_RewardBasicType::Gold, "100"));
    rewards->ShowRewardsInStack();
    ASSERT_GT(Kav::Metagame::GUI::GUIPopupWindow::OpenedPopups, 0);
    // Longer than the 3 seconds in which the prompt appears when no popup is open.
    Advance(5.0);
    EXPECT_FALSE(rate.Shown()) << "not over the reward popup";
    ASSERT_TRUE(AdvanceUntil([&] { return Pressable("GUIMenu/Popups/RewardPopup/Window/ContinueButton"); }));
    ASSERT_TRUE(KavTest::Tap(Engine(), "GUIMenu/Popups/RewardPopup/Window/ContinueButton"));
    ASSERT_TRUE(AdvanceUntil([&] { return rate.Shown(); }, 5.0)) << "shown once the popup closed";
    EXPECT_TRUE(m_KitPopup->ShowingReview());
}

} // namespace
