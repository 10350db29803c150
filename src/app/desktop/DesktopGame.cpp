#include "app/desktop/DesktopGame.h"

#include "app/host/HostStartUp.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/enemies/EnemySettings.h"
#include "gameplay/environment/EnvironmentManager.h"
#include "gameplay/towers/Tower.h"
#include "metagame/state/PersistantData.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "kit/facade/Ravelkit.h"
#include "kit/privacy/PrivacyScreen.h"
#include "engine/GameObject.h"
#include "ui/rewards/GUIRewardPopup.h"
#include "metagame/tutorial/MetagameTutorial.h"
#include "ui/menu/GUIRatePopup.h"
#include "ui/superspeed/GUISuperSpeedPopup.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/state/MetagameManager.h"
#include "ui/gameplay/GUIGameplayManager.h"
#include "ui/upgrades/GUIUpgradesView.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/store/GUIStoreView.h"

#include <functional>
#include <string_view>

namespace Kav::App::Desktop {

namespace {

constexpr std::string_view PLAY_BUTTON_NAME = "PlayButton";
// The consent pages' accept button (welcome and confirm pages alike).
constexpr std::string_view CONSENT_ACCEPT_BUTTON_NAME = "AcceptButton";
constexpr int32_t CONSENT_TAP_FRAMES = 10;
// New stress enemies per frame, so that a top-up does not stall one frame.
constexpr int32_t STRESS_SPAWNS_PER_FRAME = 25;
constexpr float STRESS_DISTANCE_MIN_F = 1.0f;
constexpr float STRESS_DISTANCE_MAX_F = 1.6f;

// The first shown button of this name that takes presses, depth first in hierarchy order.
Eng::Button* FindShownButton(const Eng::Engine& engine, std::string_view name)
{
    std::function<Eng::Button*(const Eng::Transform&)> search = [&](const Eng::Transform& at) -> Eng::Button* {
        const Eng::GameObject& object = at.GetGameObject();
        if (!object.ActiveInHierarchy())
            return nullptr;
        if (object.Name() == name)
            if (auto* button = object.GetComponent<Eng::Button>(); button && button->IsInteractable())
                return button;
        for (std::size_t i = 0; i < at.ChildCount(); ++i)
            if (Eng::Button* found = search(*at.GetChild(i)))
                return found;
        return nullptr;
    };
    for (const Eng::GameObject* root : engine.RootObjects())
        if (Eng::Button* found = search(root->GetTransform()))
            return found;
    return nullptr;
}

// "book", "quests", "settings" and "chest" are not tabs: they press the play tab's chapter card,
// which opens the chapter book, its quests button, which opens the quests popup, the settings
// button, and the store tab (then its first chest).
constexpr std::string_view RATE_PROMPT_NAME = "rate";
constexpr std::string_view MENU_TAB_NAMES[] = {"store",     "cards", "play",   "upgrades",
                                               "equipment", "book",  "quests", "settings", "chest"};
constexpr std::string_view MENU_TAB_BUTTONS[] = {"StoreTab",     "CardsTab",    "PlayTab",
                                                 "UpgradesTab", "EquipmentTab", "ChapterSelectionButton",
                                                 "QuestsButton", "SettingsButton", "StoreTab"};

// Down and up queued together: the input gives them to two frames in a row.
bool PressButton(Eng::Engine& engine, const Eng::Button& button)
{
    const auto* rect = button.GetGameObject().GetComponent<Eng::RectTransform>();
    if (!rect)
        return false;
    const Eng::Vector2 centre = rect->WorldCenter();
    engine.Input().PointerDown(centre.x, centre.y);
    engine.Input().PointerUp(centre.x, centre.y);
    return true;
}

} // namespace

// Not a button: the tower falls, for a look at the revive offer and the results.
constexpr std::string_view GAME_OVER_LOOK = "gameover";
// The run's upgrade tabs, by option name and button name; "pause" is the HUD's pause button.
constexpr std::string_view RUN_TAB_NAMES[] = {"offensive", "defensive", "money", "pause"};
constexpr std::string_view RUN_TAB_BUTTONS[] = {"Offensive", "Defensive", "Money", "Pause"};

bool DesktopGame::IsRunTabName(std::string_view name)
{
    if (name == GAME_OVER_LOOK)
        return true;
    for (std::string_view tab : RUN_TAB_NAMES)
        if (tab == name)
            return true;
    return false;
}

bool DesktopGame::IsMenuTabName(std::string_view name)
{
    if (name == RATE_PROMPT_NAME)
        return true;
    for (std::string_view tab : MENU_TAB_NAMES)
        if (tab == name)
            return true;
    return false;
}

DesktopGame::DesktopGame(const GameContent& content, Platform::IPreferenceStore& save, Settings settings)
    : m_Content(content), m_Settings(settings)
{
    Eng::EngineConfig config;
    config.Preferences = &save;
    config.Seed = m_Settings.Seed;
    config.ScreenWidth = m_Settings.ScreenWidth;
    config.ScreenHeight = m_Settings.ScreenHeight;
    m_Engine = std::make_unique<Eng::Engine>(config);
    m_Engine->RegisterScene(Metagame::MENU_SCENE_INDEX, [this](Eng::Engine& engine) {
        Metagame::BuildMenuScene(engine, m_Content.Run, nullptr, &m_Content.Audio, &m_Content.MenuScreen,
                                 &m_Content.Core, &m_Content.Items);
    });
    m_Engine->RegisterScene(Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) {
        Gameplay::BuildRunScene(engine, m_Content.Run, &m_Content.Audio);
    });
    if (m_Settings.AutoPlay)
        m_Player.emplace(Sim::AutoPlayer::Settings{});
}

DesktopGame::~DesktopGame() = default;

void DesktopGame::Launch() { m_Engine->LoadScene(Metagame::MENU_SCENE_INDEX); }

bool DesktopGame::InRun() const
{
    return m_Engine->ActiveScene() == Gameplay::RUN_SCENE_INDEX && Gameplay::GameplayManager::Instance != nullptr;
}

void DesktopGame::Tick(double realSeconds)
{
    m_Engine->Tick(realSeconds);

    // Nobody sits at an automatic player's or a stress measure's game: it answers the consent
    // screen as a player would. A tap takes two frames; a page that stays up after it (another
    // page of the flow) is tapped again.
    if ((m_Settings.AutoPlay || m_Settings.StressEnemies > 0) && ConsentShowing()) {
        if (m_ConsentWaitFrames > 0)
            --m_ConsentWaitFrames;
        else if (AnswerConsent())
            m_ConsentWaitFrames = CONSENT_TAP_FRAMES;
    }

    if (m_Engine->ActiveScene() != Metagame::MENU_SCENE_INDEX) {
        m_PlayPressed = false;
        m_MenuTabPressed = false;
    } else if (const Metagame::MetagameManager* menu = Metagame::MetagameManager::Instance;
               menu && menu->IsInitialized()) {
        if (m_Settings.AutoPlay)
            FollowMenuTutorial();
        if (!m_Settings.MenuTab.empty() && !m_MenuTabPressed)
            m_MenuTabPressed = PressMenuTab();
        else if ((m_Settings.StartRun || m_Settings.AutoPlay) && !m_PlayPressed && !ConsentShowing())
            m_PlayPressed = PressPlay();
        // Play opens the super-speed offer once per visit while super speed is unlocked; closing
        // it presses Play again, for the plain run these options ask for.
        if (m_PlayPressed)
            if (Metagame::GUISuperSpeedPopup* offer = Metagame::GUI::GUIMenuManager::SuperSpeedPopup;
                offer && offer->PlayButtonOnClose() && offer->PopupVisible())
                offer->OnCloseButton();
    }

    const bool inRun = InRun();
    if (!inRun)
        m_RunTabPressed = false;
    else if (!m_Settings.RunTab.empty() && !m_RunTabPressed && Gameplay::GUI::GUIUpgradesView::Instance)
        m_RunTabPressed = PressRunTab();
    if (m_Player) {
        if (inRun && !m_PlayerInRun)
            m_Player->BeginRun();
        if (inRun)
            m_Player->Act(*m_Engine);
    }
    m_PlayerInRun = inRun;
    if (!inRun) {
        m_ChapterMoved = false;
        m_BossBrought = false;
    } else {
        if (m_Settings.Chapter > 0 && !m_ChapterMoved)
            m_ChapterMoved = MoveToChapter();
        if (m_Settings.BringBoss && !m_BossBrought && (m_Settings.Chapter <= 0 || m_ChapterMoved))
            m_BossBrought = BringBoss();
    }
    if (inRun && m_Settings.StressEnemies > 0)
        KeepStressEnemies();
}

void DesktopGame::FollowMenuTutorial()
{
    Eng::GameObject* object = m_Engine->Find("MetagameTutorial");
    auto* tutorial = object ? object->GetComponent<Metagame::Tutorial::MetagameTutorial>() : nullptr;
    if (!tutorial || !tutorial->Started() || tutorial->Finished())
        return;
    // A press every few frames, as a finger would.
    if (m_ConsentWaitFrames > 0) {
        --m_ConsentWaitFrames;
        return;
    }
    Eng::Button* target = tutorial->CurrentButton();
    if (Metagame::GUI::GUIRewardPopup* rewards = Metagame::GUI::GUIMenuManager::RewardPopup; rewards && rewards->HasRewards())
        target = rewards->GetWidgets().ContinueButton.Get();
    if (target && target->IsInteractable()) {
        target->OnClick().Invoke();
        m_ConsentWaitFrames = CONSENT_TAP_FRAMES;
    }
}

bool DesktopGame::ConsentShowing() const
{
    const KestrovaUi::PrivacyScreen* consent = Kestrova::Ravelkit::PrivacyScreenInstance();
    return consent && consent->IsShowing();
}

bool DesktopGame::AnswerConsent()
{
    if (!ConsentShowing())
        return false;
    if (Eng::Button* accept = FindShownButton(*m_Engine, CONSENT_ACCEPT_BUTTON_NAME))
        return PressButton(*m_Engine, *accept);
    return false;
}

bool DesktopGame::PressRunTab()
{
    // The pause and game-over looks wait for the waves, past the run's opening fade and banner.
    const Gameplay::GameplayManager* run = Gameplay::GameplayManager::Instance;
    const bool looks = m_Settings.RunTab == "pause" || m_Settings.RunTab == GAME_OVER_LOOK;
    if (looks && !(run && run->GameplayStarted() && run->CurrentLevel() >= 2))
        return false;
    if (m_Settings.RunTab == GAME_OVER_LOOK) {
        // The tower falls as to a blow worth its whole health.
        if (Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance)
            tower->TakeDamage(tower->CurrentHealth() + 1.0f, false, nullptr);
        return true;
    }
    for (std::size_t i = 0; i < std::size(RUN_TAB_NAMES); ++i)
        if (RUN_TAB_NAMES[i] == m_Settings.RunTab)
            if (Eng::Button* tab = FindShownButton(*m_Engine, RUN_TAB_BUTTONS[i]))
                return PressButton(*m_Engine, *tab);
    return false;
}

bool DesktopGame::PressMenuTab()
{
    // Not a tab: shows the rating prompt now, whatever its conditions (for a look at it).
    if (m_Settings.MenuTab == RATE_PROMPT_NAME) {
        Eng::GameObject* object = m_Engine->Find("GUIRatePopup");
        auto* rate = object ? object->GetComponent<Metagame::GUI::GUIRatePopup>() : nullptr;
        if (rate)
            rate->ForceShowRatePopup();
        return true;
    }
    // "chest": the store tab, then, once its slide is over, the first chest item (a key opens it).
    if (m_Settings.MenuTab == "chest") {
        constexpr int CHEST_PRESS_DELAY_FRAMES = 60;
        if (m_ChestFrames == 0) {
            Eng::Button* tab = FindShownButton(*m_Engine, "StoreTab");
            if (!tab || !PressButton(*m_Engine, *tab))
                return false;
        }
        if (++m_ChestFrames < CHEST_PRESS_DELAY_FRAMES)
            return false;
        if (Metagame::GUI::GUIStoreView* store = Metagame::GUI::GUIMenuManager::StoreView)
            store->OnChestButton(0);
        return true;
    }
    for (std::size_t i = 0; i < std::size(MENU_TAB_NAMES); ++i)
        if (MENU_TAB_NAMES[i] == m_Settings.MenuTab)
            if (Eng::Button* tab = FindShownButton(*m_Engine, MENU_TAB_BUTTONS[i]))
                return PressButton(*m_Engine, *tab);
    return false;
}

bool DesktopGame::PressPlay()
{
    if (m_Engine->ActiveScene() != Metagame::MENU_SCENE_INDEX)
        return false;
    if (Eng::Button* button = FindShownButton(*m_Engine, PLAY_BUTTON_NAME)) {
        if (const auto* rect = button->GetGameObject().GetComponent<Eng::RectTransform>()) {
            // Down and up queued together: the input gives them to two frames in a row.
            const Eng::Vector2 centre = rect->WorldCenter();
            m_Engine->Input().PointerDown(centre.x, centre.y);
            m_Engine->Input().PointerUp(centre.x, centre.y);
            return true;
        }
    }
    if (Metagame::GUI::GUIMenuManager* menu = Metagame::GUI::GUIMenuManager::Instance) {
        menu->OnPlayButton();
        return true;
    }
    return false;
}

void DesktopGame::TogglePause()
{
    Gameplay::GUI::GUIGameplayManager* hud = Gameplay::GUI::GUIGameplayManager::Instance;
    if (!InRun() || !hud)
        return;
    if (hud->PausePopupShown())
        hud->OnPauseMenuResume();
    else
        hud->OnPauseButton();
}

bool DesktopGame::MoveToChapter()
{
    Gameplay::Progression::EnvironmentManager* environments = Gameplay::Progression::EnvironmentManager::Instance;
    Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance;
    Gameplay::Enemies::EnemyManager* enemies = Gameplay::Enemies::EnemyManager::Instance;
    if (!environments || !tower || !enemies)
        return false;
    // The steps of the run's own move into its next chapter, to another chapter.
    Metagame::PersistantData::GetProgressionSettings().OverrideCurrentChapter(m_Settings.Chapter);
    enemies->GetTransform().SetParent(nullptr);
    enemies->GetTransform().SetPosition(Eng::Vector3::Zero());
    environments->InitializeEnvironmentManager();
    tower->PrepareForNextChapter();
    enemies->PrepareForNextChapter();
    Eng::Log::Info("kav: the run moved to chapter " + std::to_string(m_Settings.Chapter + 1) + " (--chapter)");
    return true;
}

bool DesktopGame::BringBoss()
{
    Gameplay::Enemies::EnemyManager* waves = Gameplay::Enemies::EnemyManager::Instance;
    const Gameplay::GameplayManager* run = Gameplay::GameplayManager::Instance;
    if (!waves || !run || !run->GameplayStarted())
        return false;
    const Metagame::Enemies::EnemySettings* boss = nullptr;
    for (const auto& item : Metagame::PersistantData::GetProgressionSettings().CurrentChapter().BossRollTable().GetItems())
        if ((boss = dynamic_cast<const Metagame::Enemies::EnemySettings*>(item.GetItem())))
            break;
    for (const auto& kind : m_Content.Run.Enemies.Kinds)
        if (!boss && kind->EnemyType == Metagame::Enemies::e_EnemyType::Boss)
            boss = kind.get();
    if (!boss)
        return true;
    if (!waves->SpawnEnemy(*boss, 0.8f, true))
        Eng::Log::Warning("kav: the wave spawner refused the boss (--boss)");
    return true;
}

void DesktopGame::KeepStressEnemies()
{
    Gameplay::Enemies::EnemyManager* waves = Gameplay::Enemies::EnemyManager::Instance;
    if (!waves)
        return;
    std::vector<const Metagame::Enemies::EnemySettings*> kinds;
    for (const auto& kind : m_Content.Run.Enemies.Kinds)
        if (kind->EnemyType != Metagame::Enemies::e_EnemyType::Boss)
            kinds.push_back(kind.get());
    if (kinds.empty())
        return;
    auto& random = m_Engine->GetRandom();
    for (int32_t spawned = 0;
         spawned < STRESS_SPAWNS_PER_FRAME && waves->CurrentEnemyCount() < m_Settings.StressEnemies; ++spawned) {
        const auto* kind = kinds[static_cast<std::size_t>(random.Range(0, static_cast<int>(kinds.size())))];
        if (!waves->SpawnEnemy(*kind, random.Range(STRESS_DISTANCE_MIN_F, STRESS_DISTANCE_MAX_F), false)) {
            if (!m_StressRefusalLogged)
                Eng::Log::Warning("kav: the wave spawner refused a stress enemy");
            m_StressRefusalLogged = true;
            return;
        }
    }
}

} // namespace Kav::App::Desktop
