/*
 * Drives the menu scene from its first frame to the open book, or straight on into the run. Awake
 * starts one long sequence that brings up the services, the registry and the menu in a fixed
 * order, then branches on the saved tutorial phase. Scene objects are looked up anew at each use
 * and skipped when absent, because the sequence is suspended several times. Leaving for the run
 * goes through LoadGameplayScene, which fades before it loads.
 */
#include "metagame/state/MetagameManager.h"

#include "cards/BoostersSettings.h"
#include "cloud/ServicesManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/cameras/CameraManager.h"
#include "metagame/menu/MenuSceneManager.h"
#include "metagame/privacy/SocialSdk.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/shop/MonetizationManager.h"
#include "metagame/state/KitFacade.h"
#include "metagame/state/PersistantData.h"
#include "metagame/tutorial/MetagameTutorial.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/menu/GUIRatePopup.h"

#include <chrono>

namespace Kav::Metagame {

namespace {

constexpr int MENU_SCENE = 0;
constexpr int RUN_SCENE = 1;
constexpr double OPEN_BOOK_DELAY = 0.4;
constexpr double MENU_CAMERA_DELAY = 0.1;
constexpr std::chrono::seconds CONSENT_WAIT_LIMIT{10};

// Without a loaded save the player counts as new and is sent to the first run.
int32_t TutorialPhase()
{
    const GameData* game = PlayerCloudData::Game();
    return game ? game->TutorialPhase : MetagameManager::TUTORIAL_PHASE_FIRST_RUN;
}

} // namespace

MetagameManager::MetagameManager(SceneReferences references) : m_References(std::move(references)) {}

void MetagameManager::Awake()
{
    Instance = this;
    // Undoes the setting that LoadGameplaySceneAfterDelay makes for the run, so the device may
    // sleep in the menu.
    GetEngine().SetScreenNeverSleeps(false);
    StartSequence(MenuStartUp(), "MetagameManager.MenuStartUp");
}

void MetagameManager::OnDestroy()
{
    // A manager that is no longer the current one must not clear the pointers of its successor.
    if (Instance != this)
        return;
    Instance = nullptr;
    MenuSceneManager = nullptr;
}

void MetagameManager::SetLoadingBar(int32_t percentage)
{
    if (GUI::GUIMenuManager* menu = m_References.MenuManager.Get())
        menu->SetLoadingBarPercentage(percentage);
}

// The steps build on each other: social SDK, registry, free rewards and menu, cloud services,
// login, then the late registry step. Ending early for want of a registry leaves m_IsInitialized
// unset.
Eng::Sequence MetagameManager::MenuStartUp()
{
    // 1.
    if (CameraManager* camera = m_References.CameraManager.Get())
        camera->InitializeCameraManager();
    MenuSceneManager = m_References.Book;
    if (GUI::GUIMenuManager* menu = m_References.MenuManager.Get())
        if (!PersistantData::Instance || PersistantData::FirstStart())
            menu->ShowInitialLoadingBar();
    SetLoadingBar(20);
    // Awaited ahead of the registry, whose first start switches on the kit that needs this SDK
    // running.
    if (!Privacy::SocialSdk::IsInitialized())
        co_await Privacy::SocialSdk::Initialize();

    // 2.
    SetLoadingBar(40);
    if (!PersistantData::Instance) {
        Eng::Log::Error("Menu start-up without the registry: the menu does not start");
        co_return;
    }
    PersistantData::Instance->InitializePersistantData();
    SetLoadingBar(60);
    // Comes after the registry, whose reward content it copies, and before the menu, whose badges
    // read the rewards through it.
    if (MonetizationManager* monetization = m_References.Monetization.Get())
        monetization->InitializeMonetizationManager();
    if (GUI::GUIMenuManager* menu = m_References.MenuManager.Get())
        menu->InitializeGUIMenuManager();
    SetLoadingBar(70);
    co_await Cloud::ServicesManager::InitializeServicesManager();

    // 3.
    if (GUI::GUIMenuManager* menu = m_References.MenuManager.Get())
        menu->UpdateSettingsCloudButton();
    SetLoadingBar(90);
    co_await Cloud::ServicesManager::InitializePlatformLogin(false);

    // 4.
    SetLoadingBar(100);
    // Fetched again because the registry may have gone while the sequence was suspended in the
    // awaits above.
    PersistantData* registry = PersistantData::Instance;
    if (!registry)
        co_return;
    registry->InitializePersistantDataLate();
    // Read once, after the login and the late registry step; the branches below all use this one
    // value.
    const int32_t phase = TutorialPhase();
    if (phase == TUTORIAL_PHASE_MENU) {
        if (Tutorial::MetagameTutorial* tutorial = m_References.MetagameTutorial.Get())
            tutorial->InitializeMetagameTutorial();
    } else if (phase == TUTORIAL_PHASE_FIRST_RUN) {
        // The consent screen of the regions that need one is answered before the first run, not
        // over it. A kit that never gets to its screen does not hold the game for ever. The kit
        // comes up on its services' own threads, in wall-clock time, so the limit is counted on
        // the steady clock: frames of a headless engine pass far faster than that.
        const auto waitStart = std::chrono::steady_clock::now();
        // The time limit applies only while no consent screen is up. After 11 seconds without a
        // screen the game goes on, but a screen showing at 11 seconds is waited for until it is
        // answered.
        co_await Eng::WaitUntil([waitStart] {
            return KitFacade::ConsentSettled() ||
                   (!KitFacade::ConsentShowing() &&
                    std::chrono::steady_clock::now() - waitStart > CONSENT_WAIT_LIMIT);
        });
        PersistantData::GetProgressionSettings().OverrideCurrentChapter(0);
        // Only starts the fade and returns, so the lines below still run while the run scene is
        // pending.
        LoadGameplayScene();
    }
    if (GUI::GUIMenuManager* menu = m_References.MenuManager.Get())
        menu->ActivatePlayMenu();
    // Up to the first run the start-up ends here, with the book closed and the rate popup not
    // initialised.
    if (phase <= TUTORIAL_PHASE_FIRST_RUN) {
        m_IsInitialized = true;
        co_return;
    }
    if (GUI::GUIRatePopup* rate = m_References.RatePopup.Get())
        rate->InitializeRatePopup();

    // 5.
    co_await Eng::Wait(OPEN_BOOK_DELAY);
    if (Metagame::MenuSceneManager* book = m_References.Book.Get())
        book->OpenBook();
    // The two waits add up: the book opens 0.4 seconds after the play menu and the camera moves at
    // 0.5.
    co_await Eng::Wait(MENU_CAMERA_DELAY);
    if (CameraManager* camera = m_References.CameraManager.Get())
        camera->SwitchCamera(e_MenuCamera::Menu);
    m_IsInitialized = true;
}

void MetagameManager::LoadGameplayScene()
{
    // Lets one request through, so a repeated call during the fade does not start a second fade
    // and load.
    if (m_GameplaySceneRequested)
        return;
    m_GameplaySceneRequested = true;
    // Without a menu there is no fade to wait for, so the delay stays 0.
    float fadeSeconds = 0.0f;
    if (GUI::GUIMenuManager* menu = m_References.MenuManager.Get())
        fadeSeconds = menu->AnimateTransition(true, 0.0f);
    StartSequence(LoadGameplaySceneAfterDelay(fadeSeconds), "MetagameManager.LoadGameplayScene");
}

Eng::Sequence MetagameManager::LoadGameplaySceneAfterDelay(float delay)
{
    co_await Eng::Wait(delay);
    GetEngine().SetScreenNeverSleeps(true);
    GetEngine().LoadScene(RUN_SCENE);
}

void MetagameManager::SwitchMenuToChapterSelection(bool openSelection)
{
    if (CameraManager* camera = m_References.CameraManager.Get())
        camera->SwitchCamera(openSelection ? e_MenuCamera::BookOpen : e_MenuCamera::Menu);
    if (Metagame::MenuSceneManager* book = m_References.Book.Get())
        book->SetSceneObjectsState(!openSelection);
}

// Brings the player to the state the tutorial would have left, then reloads the menu. The quest is
// claimed only if it is not completed, and the blessing gets its time only if it is not running,
// so neither is given twice.
void MetagameManager::SkipMetagameTutorial()
{
    if (!PersistantData::Instance) {
        Eng::Log::Error("Menu tutorial skipped without the registry");
        return;
    }
    Quests::Quest& tutorialQuest = *PersistantData::GetQuestSettings().TutorialQuest;
    if (tutorialQuest.QuestState != Quests::e_QuestState::Completed)
        tutorialQuest.ClaimQuestReward();
    Towers::BlessingData& expBlessing = PersistantData::GetBoosterSettings().ExpBlessing;
    if (!expBlessing.Booster.IsActive())
        expBlessing.Booster.AddBoosterTime(expBlessing.AdTimeInSeconds);
    // Time may still be slowed or stopped by the tutorial step that was skipped.
    GetEngine().SetTimeScale(1.0f);
    // Stored before the reload, because the new scene's MenuStartUp chooses its branch by this
    // phase.
    if (GameData* game = PlayerCloudData::Game())
        game->SaveTutorialPhase(TUTORIAL_PHASE_FINISHED);
    GetEngine().LoadScene(MENU_SCENE);
}

} // namespace Kav::Metagame
