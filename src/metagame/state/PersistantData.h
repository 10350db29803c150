#pragma once
// The process-wide registry that both scenes share. It owns the live settings objects (tower stats,
// cards, quests, gameplay settings, chapters, boosters, notifications), the player settings and the
// player data; it holds the feature switches, the game state, the once-per-second tick (real time)
// and the running time already counted. Its data are static, so they outlive every scene.
//
// Every scene builds one, first; the first becomes Instance and survives scene loads, later ones
// destroy themselves in Awake (which ends FirstStart). The scene's controller runs the shared
// start-up in two halves: InitializePersistantData before it initialises its own objects,
// InitializePersistantDataLate after. When the instance dies (with the engine) it clears the
// process-wide state it stands for: its statics, the saved-section slots, the game's service
// managers and every static service of the publisher kit, so that consecutive engines in one
// process start afresh.

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/Sequence.h"
#include "metagame/ads/AdSettings.h"
#include "metagame/state/e_GameState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kav::Gameplay {
class GameplaySettings;
}
namespace Kav::Metagame::Towers {
class TowerStats;
class BoostersSettings;
} // namespace Kav::Metagame::Towers
namespace Kav::Metagame::Progression {
class ProgressionSettings;
}
namespace Kav::Metagame::Quests {
class QuestSettings;
struct QuestContent;
}
namespace Kav::Metagame::Cards {
class CardSettings;
struct CardsContent;
} // namespace Kav::Metagame::Cards
namespace Kav::Metagame::Privacy {
class PrivacyManager;
}
namespace Kav::Metagame::Items {
class ItemSettings;
}
namespace Kav::Metagame::Shop {
struct EconomyContent;
class ShopSettings;
class FreeRewards;
} // namespace Kav::Metagame::Shop

namespace Kav::Metagame {

class PlayerData;
class SettingsManager;
class NotificationsManager;

class PersistantData : public Eng::Behaviour {
public:
    static constexpr int32_t CLOUD_SAVE_INTERVAL_SECONDS = 30;
    static constexpr double SECOND_TICK_SECONDS = 1.0;
    static constexpr int32_t HIGH_FRAME_RATE = 60;
    static constexpr int32_t LOW_FRAME_RATE = 30;

    // The content is copied; the copies are what the game changes at run time.
    PersistantData(const Towers::TowerStats& towerStats, const Gameplay::GameplaySettings& gameplaySettings,
                   const Progression::ProgressionSettings& progressionSettings);
    ~PersistantData() override;

    // The surviving registry; nullptr before the first scene's one awoke and after it died.
    static inline PersistantData* Instance = nullptr;
    // True from process start until the first scene change.
    static bool FirstStart() { return s_FirstStart; }
    static e_GameState GameState() { return s_GameState; }

    // Feature switches. Off (the harder run variant, perks, equipment) or on (the chapter level
    // system) for the whole process: no operation of the game changes them.
    static inline bool HCModeEnabled = false;
    static inline bool PerksUnlocked = false;
    static inline bool EquipmentUnlocked = false;
    static inline bool NewLevelSystem = true;

    // Real seconds spent in the menu since the last cloud push; a finished push resets it.
    static inline int32_t CloudSaveSecondsCounter = 0;

    // The registry's objects; Instance must exist.
    static Towers::TowerStats& GetTowerStats();
    static Cards::CardSettings& GetCardSettings();
    static Quests::QuestSettings& GetQuestSettings();
    static Gameplay::GameplaySettings& GetGameplaySettings();
    static Progression::ProgressionSettings& GetProgressionSettings();
    static Towers::BoostersSettings& GetBoosterSettings();
    static Metagame::SettingsManager& GetSettingsManager();
    static Metagame::NotificationsManager& GetNotificationsManager();
    static Metagame::PlayerData& GetPlayerData();
    // The game's privacy object (the consent flow itself is the kit's).
    static Privacy::PrivacyManager& GetPrivacyManager();
    // The advert cap defaults: the content handed over with SetAdSettings, else their defaults.
    static const Metagame::AdSettings& GetAdSettings();
    void SetAdSettings(const Metagame::AdSettings& adSettings) { m_AdSettings = adSettings; }
    // The quests of the content (content/quests.json); before the scene's start-up.
    void SetQuestContent(const Quests::QuestContent& content);
    // The equipment (content/items.json), used only while EquipmentUnlocked is on.
    static Items::ItemSettings& GetItemSettings();
    void SetItemSettings(const Items::ItemSettings& content);
    // The shop, the free rewards and the blessings (content/shop.json), copied; without it the shop
    // is empty and the blessings have no boosters.
    void SetEconomyContent(const Shop::EconomyContent& economy);
    static Shop::ShopSettings& GetShopSettings();
    // The free-reward sets; the menu's MonetizationManager keeps the live copy.
    static const Shop::FreeRewards& GetFreeRewardsContent();
    // The advert caps and the card collection (built afresh from the content); call before Awake.
    void SetContent(const Metagame::AdSettings& adSettings, const Cards::CardsContent& cards);

    // The first half of a scene's start-up: clears the listeners of the previous scene, sets the game
    // state from the active scene, loads the save and initialises the settings in a fixed order; on
    // the first start also switches the kit on, initialises analytics and starts the second tick.
    void InitializePersistantData();
    // The second half: installs the stat and currency listeners of this scene.
    void InitializePersistantDataLate();

    // Actions called once per real second, from the first start on, in the order added. Adding one
    // already there and removing an absent one do nothing.
    static void RegisterOnSecondTick(const Eng::Delegate<>& action);
    static void UnregisterOnSecondTick(const Eng::Delegate<>& action);

    // Adds the real running seconds not yet counted (rounded to whole seconds) to the saved total.
    static void SaveGameTime();
    // Target frame rate 60 when true, else 30.
    static void SetFPS(bool state);
    static void SetPrivacyInitialized() { s_PrivacyInitialized = true; }
    static bool IsPrivacyInitialized() { return s_PrivacyInitialized; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    Eng::Sequence SecondTick();
    void InstallSaveCatalogue() const;

    static inline bool s_FirstStart = true;
    static inline e_GameState s_GameState = e_GameState::Menu;
    static inline bool s_PrivacyInitialized = false;
    // Running seconds already added to the saved total.
    static inline int32_t s_AccumulatedTimeInGame = 0;
    static inline Eng::Event<> s_OnSecondTick;

    std::unique_ptr<Towers::TowerStats> m_TowerStats;
    std::unique_ptr<Gameplay::GameplaySettings> m_GameplaySettings;
    std::unique_ptr<Progression::ProgressionSettings> m_ProgressionSettings;
    std::unique_ptr<Cards::CardSettings> m_CardSettings;
    std::unique_ptr<Quests::QuestSettings> m_QuestSettings;
    std::vector<std::string> m_QuestIds;
    std::unique_ptr<Towers::BoostersSettings> m_BoosterSettings;
    std::unique_ptr<Shop::ShopSettings> m_ShopSettings;
    std::unique_ptr<Shop::FreeRewards> m_FreeRewards;
    std::unique_ptr<Metagame::SettingsManager> m_SettingsManager;
    std::unique_ptr<Metagame::NotificationsManager> m_NotificationsManager;
    std::unique_ptr<Metagame::PlayerData> m_PlayerData;
    std::unique_ptr<Privacy::PrivacyManager> m_PrivacyManager;
    std::unique_ptr<Items::ItemSettings> m_ItemSettings;
    Metagame::AdSettings m_AdSettings;
    Eng::SequenceHandle m_SecondTick;
};

} // namespace Kav::Metagame
