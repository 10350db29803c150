/*
 * Keeps the game's settings objects alive across scene loads and runs the start-up each scene
 * needs from them. The first object to awake becomes Instance, and the static getters reach
 * through it, so they work only while it lives. Content setters overwrite or replace the owned
 * objects and belong before InitializePersistantData, which loads the save and initialises them in
 * a fixed order; InitializePersistantDataLate follows once the scene's own objects are ready. A
 * sequence on real time notifies the tick listeners, counts menu seconds towards a cloud push and
 * watches for the end of the privacy flow.
 */
#include "metagame/state/PersistantData.h"

#include "cards/BoostersSettings.h"
#include "cards/CardSettings.h"
#include "cloud/SaveBackup.h"
#include "cloud/ServicesManager.h"
#include "core/systems/Rounding.h"
#include "core/systems/Saturating.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "gameplay/run/GameplaySettings.h"
#include "gameplay/towers/TowerStats.h"
#include "kit/facade/KitReset.h"
#include "kit/facade/Ravelkit.h"
#include "kit/privacy/PrivacyHelper.h"
#include "metagame/ab/KestrovaAbManager.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/PlayerDataCatalogue.h"
#include "metagame/equipment/ItemSettings.h"
#include "metagame/notifications/NotificationsManager.h"
#include "metagame/privacy/PrivacyManager.h"
#include "metagame/privacy/SocialSdk.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/settings/SettingsManager.h"
#include "metagame/shop/EconomyContent.h"
#include "metagame/state/KitFacade.h"
#include "metagame/state/StartUpTrace.h"
#include "ui/chapters/GUIChapterProgressInfo.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h" // GUIPopupWindow.h needs it complete
#include "ui/core/GUIPopupWindow.h"

#include <cassert>
#include <string>

namespace Kav::Metagame {

namespace {

// Compared with the engine's active scene to set the game state; a scene with any other index
// counts as a run.
constexpr int MENU_SCENE = 0;
// Goes into the capped placements unconditionally, unlike the blessings' placements, which come
// from content and may be empty.
constexpr std::string_view SUPER_SPEED_PLACEMENT = "SuperSpeed";

} // namespace

// Three settings arrive with content; the rest start default-built and are filled by the setters.
// Every owned pointer is therefore non-null from here on, which is why the getters check only
// Instance and not the object they return.
PersistantData::PersistantData(const Towers::TowerStats& towerStats,
                               const Gameplay::GameplaySettings& gameplaySettings,
                               const Progression::ProgressionSettings& progressionSettings)
    : m_TowerStats(std::make_unique<Towers::TowerStats>(towerStats)),
      m_GameplaySettings(std::make_unique<Gameplay::GameplaySettings>(gameplaySettings)),
      m_ProgressionSettings(std::make_unique<Progression::ProgressionSettings>(progressionSettings)),
      m_CardSettings(std::make_unique<Cards::CardSettings>()),
      m_QuestSettings(std::make_unique<Quests::QuestSettings>()),
      m_BoosterSettings(std::make_unique<Towers::BoostersSettings>()),
      m_ShopSettings(std::make_unique<Shop::ShopSettings>()),
      m_FreeRewards(std::make_unique<Shop::FreeRewards>()),
      m_SettingsManager(std::make_unique<Metagame::SettingsManager>()),
      m_NotificationsManager(std::make_unique<Metagame::NotificationsManager>()),
      m_PlayerData(std::make_unique<Metagame::PlayerData>()),
      m_PrivacyManager(std::make_unique<Privacy::PrivacyManager>()),
      m_ItemSettings(std::make_unique<Items::ItemSettings>())
{
}

// Defaulted here and not in the header: the unique_ptr members can only delete complete types, and
// the header merely forward-declares them.
PersistantData::~PersistantData() = default;

// Replaces the whole object, so references taken earlier from GetQuestSettings dangle, and the
// callbacks set on the old object are gone. InitializePersistantData has to run afterwards to set
// them on the new one.
void PersistantData::SetQuestContent(const Quests::QuestContent& content)
{
    m_QuestSettings = std::make_unique<Quests::QuestSettings>(content);
    // Kept beside the settings because InstallSaveCatalogue hands the identifiers on each time a
    // scene starts.
    m_QuestIds = content.QuestIds();
}

// Replaces the object as SetQuestContent does, so no reference from GetItemSettings may be held
// across this call.
void PersistantData::SetItemSettings(const Items::ItemSettings& content)
{
    m_ItemSettings = std::make_unique<Items::ItemSettings>(content);
}

// The assert, here and in the getters below, states a precondition and disappears when NDEBUG is
// defined. Code that may run without a registry has to test Instance first, as the menu tutorial
// does before it asks for its quest.
Items::ItemSettings& PersistantData::GetItemSettings()
{
    assert(Instance && "PersistantData::GetItemSettings without a registry");
    return *Instance->m_ItemSettings;
}

// Assigns into the existing objects instead of replacing them, so references handed out earlier
// stay valid and see the new content.
void PersistantData::SetEconomyContent(const Shop::EconomyContent& economy)
{
    // A copy that never ran: nothing of it is on the tower's stats or the second tick yet.
    *m_BoosterSettings = economy.Blessings;
    *m_ShopSettings = economy.Shop;
    *m_FreeRewards = economy.FreeRewards;
}

Shop::ShopSettings& PersistantData::GetShopSettings()
{
    assert(Instance && "PersistantData::GetShopSettings without a registry");
    return *Instance->m_ShopSettings;
}

const Shop::FreeRewards& PersistantData::GetFreeRewardsContent()
{
    assert(Instance && "PersistantData::GetFreeRewardsContent without a registry");
    return *Instance->m_FreeRewards;
}

Towers::TowerStats& PersistantData::GetTowerStats()
{
    assert(Instance && "PersistantData::GetTowerStats without a registry");
    return *Instance->m_TowerStats;
}

Cards::CardSettings& PersistantData::GetCardSettings()
{
    assert(Instance && "PersistantData::GetCardSettings without a registry");
    return *Instance->m_CardSettings;
}

Quests::QuestSettings& PersistantData::GetQuestSettings()
{
    assert(Instance && "PersistantData::GetQuestSettings without a registry");
    return *Instance->m_QuestSettings;
}

Gameplay::GameplaySettings& PersistantData::GetGameplaySettings()
{
    assert(Instance && "PersistantData::GetGameplaySettings without a registry");
    return *Instance->m_GameplaySettings;
}

Progression::ProgressionSettings& PersistantData::GetProgressionSettings()
{
    assert(Instance && "PersistantData::GetProgressionSettings without a registry");
    return *Instance->m_ProgressionSettings;
}

Towers::BoostersSettings& PersistantData::GetBoosterSettings()
{
    assert(Instance && "PersistantData::GetBoosterSettings without a registry");
    return *Instance->m_BoosterSettings;
}

Metagame::SettingsManager& PersistantData::GetSettingsManager()
{
    assert(Instance && "PersistantData::GetSettingsManager without a registry");
    return *Instance->m_SettingsManager;
}

Metagame::NotificationsManager& PersistantData::GetNotificationsManager()
{
    assert(Instance && "PersistantData::GetNotificationsManager without a registry");
    return *Instance->m_NotificationsManager;
}

Metagame::PlayerData& PersistantData::GetPlayerData()
{
    assert(Instance && "PersistantData::GetPlayerData without a registry");
    return *Instance->m_PlayerData;
}

Privacy::PrivacyManager& PersistantData::GetPrivacyManager()
{
    assert(Instance && "PersistantData::GetPrivacyManager without a registry");
    return *Instance->m_PrivacyManager;
}

const Metagame::AdSettings& PersistantData::GetAdSettings()
{
    assert(Instance && "PersistantData::GetAdSettings without a registry");
    return Instance->m_AdSettings;
}

// The card settings built so far are discarded with their state, so earlier references to them
// dangle. Both arguments feed the save catalogue (default cap time and card identifiers) and must
// be in place before InitializePersistantData builds it.
void PersistantData::SetContent(const Metagame::AdSettings& adSettings, const Cards::CardsContent& cards)
{
    m_AdSettings = adSettings;
    m_CardSettings = std::make_unique<Cards::CardSettings>(cards);
}

// Decides which registry survives. A later one destroys its own game object and returns without
// touching Instance. The flag it clears on the way lets the survivor push to the cloud when the
// menu returns, and keeps it from repeating the once-only steps.
void PersistantData::Awake()
{
    if (Instance && Instance != this) {
        s_FirstStart = false;
        GetEngine().Destroy(&GetGameObject());
        return;
    }
    Instance = this;
    s_FirstStart = true;
    GetEngine().DontDestroyOnLoad(&GetGameObject());
}

void PersistantData::OnDestroy()
{
    // Duplicates from later scenes are destroyed as well; without this check each of them would
    // wipe the statics of the registry still in use.
    if (Instance != this)
        return;
    Instance = nullptr;
    s_FirstStart = true;
    s_GameState = e_GameState::Menu;
    s_PrivacyInitialized = false;
    s_AccumulatedTimeInGame = 0;
    // The event is static, so a listener left in it would be called by the next engine's tick.
    s_OnSecondTick.Clear();
    HCModeEnabled = false;
    PerksUnlocked = false;
    EquipmentUnlocked = false;
    NewLevelSystem = true;
    CloudSaveSecondsCounter = 0;

    PlayerCloudData::ClearSlots();
    Analytics::AnalyticsManager::ClearRecorded();
    KestrovaAbManager::ResetForTests();
    Cloud::ServicesManager::ResetState();
    Privacy::SocialSdk::ResetStandIn();
    KitFacade::Reset();
    // The kit's services are static too; the next engine starts them afresh.
    Kestrova::KitReset::ResetAll();
    StartUpTrace::SetRecorder({});
    // The chapter the menus of this game have seen ends with the game: the next game's first menu
    // only takes note, as this one's did.
    GUI::GUIChapterProgressInfo::ResetLastAnnouncedChapter();
}

void PersistantData::OnApplicationFocus(bool focused)
{
    // Losing focus can be the last moment the game runs, since a mobile system may end a
    // background app without notice. Running time and inventory are therefore stored now;
    // regaining focus needs nothing.
    if (!focused) {
        SaveGameTime();
        if (EquipmentUnlocked)
            m_ItemSettings->SaveInventoryItems();
    }
}

void PersistantData::OnApplicationPause(bool paused)
{
    if (Instance == this)
        m_NotificationsManager->OnApplicationPause(paused);
}

void PersistantData::OnApplicationQuit()
{
    // Keeps a duplicate that is not yet destroyed from saving its own items in place of the
    // registry's.
    if (Instance != this)
        return;
    // A window closed without losing focus first keeps the last equip too.
    if (EquipmentUnlocked)
        m_ItemSettings->SaveInventoryItems();
    m_NotificationsManager->OnApplicationQuit();
}

void PersistantData::SetNotificationsSettings(const Metagame::NotificationsSettings& settings)
{
    m_NotificationsManager->SetNotificationsSettings(settings);
}

// Runs again for the surviving registry whenever a scene starts, so each step has to bear
// repetition. The order carries dependencies: the catalogue and a pending restore come before the
// load, and the game state is set before the steps that branch on it.
void PersistantData::InitializePersistantData()
{
    // 1. The previous scene's buttons are gone.
    Core::GUI::GUICore::ClearGUICore();

    // 2. The registry owns its settings objects; the saved sections only need their identifiers.
    InstallSaveCatalogue();
    // A backup named at start replaces the local sections before they load.
    Cloud::SaveBackup::ApplyPendingRestore();

    // 3.
    m_TowerStats->ClearCallbacks();
    // Cleared ahead of the load below, so that loaded values cannot reach listeners whose scene is
    // gone.
    m_PlayerData->ClearCallbacks();
    m_QuestSettings->ClearCallbacks();

    // 4.
    s_GameState = GetEngine().ActiveScene() == MENU_SCENE ? e_GameState::Menu : e_GameState::Gameplay;

    // 5.
    PlayerCloudData::LoadLocalData();
    m_PlayerData->InitialDataLoad();

    // 6. The gameplay settings have nothing to initialise yet; they would come after the chapters.
    StartUpTrace::Record("TowerStats.InitializeTowerStats");
    m_TowerStats->InitializeTowerStats();
    m_CardSettings->InitializeCardSettings();
    // The daily draw offers card quests only to players who own such a card.
    m_QuestSettings->HasActiveCard = [] { return Cards::CardSettings::HasActiveCard; };
    // Both conditions are set as callables that read the flags when asked, so a later change of a
    // flag is seen without setting them again. A player with only a passive card gets false from
    // HasActiveCard and true from this one.
    m_QuestSettings->HasPassiveOrActiveCard = [] {
        return Cards::CardSettings::HasPassiveCard || Cards::CardSettings::HasActiveCard;
    };
    m_QuestSettings->InitializeQuestManager();
    StartUpTrace::Record("ProgressionSettings.InitializeProgressionSettings");
    m_ProgressionSettings->InitializeProgressionSettings();
    m_SettingsManager->InitializeSettingsManager();
    m_BoosterSettings->InitializeBoosterSettings();
    m_NotificationsManager->InitializeNotificationsManager();

    // 7. Back in the menu after a run: what the run changed goes to the cloud.
    if (s_GameState == e_GameState::Menu && !s_FirstStart)
        Cloud::ServicesManager::PushDataToCloud();
    // InitializePersistantDataLate repeats this condition, so the items are initialised here
    // before their inventory is loaded there.
    if (s_GameState == e_GameState::Menu && EquipmentUnlocked)
        m_ItemSettings->InitializeItemSettings();

    // 8.
    Metagame::GUI::GUIPopupWindow::ResetOpenedPopups();

    // 9. Once per process.
    if (s_FirstStart && !m_SecondTick.IsRunning()) {
        // With zero as the baseline, the first SaveGameTime adds the engine's whole RealTime so
        // far.
        s_AccumulatedTimeInGame = 0;
        KitFacade::Activate();
        Analytics::AnalyticsManager::InitializeAnalyticsManager();
        StartUpTrace::Record("PersistantData.SecondTick");
        // The stored handle makes IsRunning true, which blocks a second ticker if this half runs
        // again while FirstStart still holds; two tickers would call each listener twice a second.
        m_SecondTick = StartSequence(SecondTick(), "PersistantData.SecondTick");
    }
}

// Must follow InitializePersistantData within the same scene start: run earlier, the listeners
// installed here would be removed again by its ClearCallbacks calls.
void PersistantData::InitializePersistantDataLate()
{
    StartUpTrace::Record("TowerStats.InitializeCallbacks");
    m_TowerStats->InitializeCallbacks();
    m_PlayerData->InitializePlayerDataCallbacks();
    if (s_GameState == e_GameState::Menu && EquipmentUnlocked)
        m_ItemSettings->LoadInventoryItems();
}

// The event is not cleared on a scene change, so a scene object that registers has to unregister
// before it dies.
void PersistantData::RegisterOnSecondTick(const Eng::Delegate<>& action) { s_OnSecondTick.Add(action); }

void PersistantData::UnregisterOnSecondTick(const Eng::Delegate<>& action) { s_OnSecondTick.Remove(action); }

// Adds only the difference from the mark left by the previous save, so calling it often counts no
// second twice. With 100 seconds counted and RealTime at 130.4, it adds 30 and moves the mark to
// 130; a call at 130.3 would add nothing.
void PersistantData::SaveGameTime()
{
    const auto runningSeconds =
        Core::Systems::RoundToInt32(Eng::Services::Engine().RealTime());
    const int32_t added = runningSeconds - s_AccumulatedTimeInGame;
    // Zero means less than a new whole second; a negative difference would take time off the saved
    // total.
    if (added <= 0)
        return;
    GameData* game = PlayerCloudData::Game();
    if (!game) {
        Eng::Log::Warning("Running time saved before the game data was loaded; it is counted later");
        return;
    }
    game->AddTotalGameTime(added);
    // Moved only after the time was added, so the early return above leaves the uncounted seconds
    // to the next call.
    s_AccumulatedTimeInGame = runningSeconds;
}

void PersistantData::SetFPS(bool state)
{
    Eng::Services::Engine().SetTargetFrameRate(state ? HIGH_FRAME_RATE : LOW_FRAME_RATE);
}

// Loops without an end of its own and waits on real time, so slowed or paused game time does not
// hold back the listeners or the cloud interval.
Eng::Sequence PersistantData::SecondTick()
{
    // Puts the first tick a second after the start, so listeners are not called in the middle of
    // InitializePersistantData.
    co_await Eng::WaitReal(SECOND_TICK_SECONDS);
    while (true) {
        // The privacy flow is over once the kit's start-up has passed its consent page, or the
        // consent is answered (or not asked for in this region).
        if (!s_PrivacyInitialized &&
            (Kestrova::Ravelkit::IsRunning() ||
             (KestrovaHelper::PrivacyHelper::IsInitialised() &&
              (!KestrovaHelper::PrivacyHelper::GdprApplicable() || KestrovaHelper::PrivacyHelper::GdprComplete()))))
            SetPrivacyInitialized();
        // Comes after the privacy check, so listeners already see IsPrivacyInitialized as true in
        // the tick that detects it.
        s_OnSecondTick.Invoke();
        if (s_GameState == e_GameState::Menu) {
            // Runs do not count, but the seconds gathered before one are kept. The counter is not
            // reset here: the 30th menu second asks for a push, and if none has finished by the
            // 31st, that tick asks again.
            ++CloudSaveSecondsCounter;
            if (CloudSaveSecondsCounter >= CLOUD_SAVE_INTERVAL_SECONDS)
                Cloud::ServicesManager::PushDataToCloud();
        }
        co_await Eng::WaitReal(SECOND_TICK_SECONDS);
    }
}

// Gathers from the settings objects the identifiers the saved sections need. It reads content
// only, so it can run before those objects are initialised, as it does on the first start.
void PersistantData::InstallSaveCatalogue() const
{
    PlayerDataCatalogue catalogue;
    for (const Progression::ChapterSettings& chapter : m_ProgressionSettings->AllChapters)
        catalogue.ChapterLevelIds.push_back(chapter.LevelID);
    catalogue.CappedAdPlacements.emplace_back(SUPER_SPEED_PLACEMENT);
    for (const Towers::BlessingData* blessing : {&m_BoosterSettings->ExpBlessing, &m_BoosterSettings->DmgBlessing}) {
        // Advert and booster are tested apart, so a blessing that has just one of them still
        // contributes that one.
        if (!blessing->AdPlacementID.empty())
            catalogue.CappedAdPlacements.push_back(blessing->AdPlacementID);
        if (!blessing->Booster.ID.empty())
            catalogue.BoosterIds.push_back(blessing->Booster.ID);
    }
    // The earlier level system keeps the saved state of the first three levels.
    for (const Gameplay::OldLevelSettings& level : m_GameplaySettings->AllLevels) {
        // Tested before adding, so content with more levels stops at the limit and content with
        // fewer simply gives a shorter list.
        if (catalogue.OldLevels.size() == OldLevelSystemData::LEVEL_COUNT)
            break;
        catalogue.OldLevels.push_back({level.LevelID, level.AssetName});
    }
    catalogue.DefaultAdCapTime = m_AdSettings.DefualtAdCapTime;
    catalogue.IsABModeValid = [](std::string_view mode) { return KestrovaAbManager::IsABModeValid(mode); };
    catalogue.QuestIds = m_QuestIds;
    catalogue.CardIds = m_CardSettings->GetCardIds();
    PlayerCloudData::SetCatalogue(std::move(catalogue));
}

} // namespace Kav::Metagame
