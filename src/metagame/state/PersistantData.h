#pragma once
// Minimal collaborator, completed by the start-up issue: the process-wide registry that both scenes
// share. It owns the live settings objects (tower stats, gameplay settings, chapters, quests) and
// the player data, and runs the shared start-up of a scene in two halves, called by the scene's
// controller: InitializePersistantData before the controller initialises its own objects,
// InitializePersistantDataLate after. Every scene builds one; the first becomes Instance and
// survives scene loads, later ones destroy themselves in Awake. When the instance dies (with the
// engine) it clears the process-wide state it stands for: the saved-section slots, the analytics
// records and the advert stand-in.

#include "engine/Behaviour.h"
#include "metagame/state/e_GameState.h"

#include <memory>

namespace Kav::Gameplay {
class GameplaySettings;
}
namespace Kav::Metagame::Towers {
class TowerStats;
}
namespace Kav::Metagame::Progression {
class ProgressionSettings;
}
namespace Kav::Metagame::Quests {
class QuestSettings;
}

namespace Kav::Metagame {

class PlayerData;

class PersistantData : public Eng::Behaviour {
public:
    // The content is copied; the copies are what the game changes at run time.
    PersistantData(const Towers::TowerStats& towerStats, const Gameplay::GameplaySettings& gameplaySettings,
                   const Progression::ProgressionSettings& progressionSettings);
    ~PersistantData() override;

    // The surviving registry; nullptr before the first scene's one awoke and after it died.
    static inline PersistantData* Instance = nullptr;
    // True from process start until the first scene change.
    static bool FirstStart() { return s_FirstStart; }
    static e_GameState GameState() { return s_GameState; }

    // The registry's objects; Instance must exist.
    static Towers::TowerStats& GetTowerStats();
    static Gameplay::GameplaySettings& GetGameplaySettings();
    static Progression::ProgressionSettings& GetProgressionSettings();
    static Quests::QuestSettings& GetQuestSettings();
    static Metagame::PlayerData& GetPlayerData();

    // The first half of a scene's start-up: clears the listeners of the previous scene, sets the game
    // state from the active scene, loads the save and initialises the settings in a fixed order.
    void InitializePersistantData();
    // The second half: installs the stat and currency listeners of this scene.
    void InitializePersistantDataLate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline bool s_FirstStart = true;
    static inline e_GameState s_GameState = e_GameState::Menu;

    std::unique_ptr<Towers::TowerStats> m_TowerStats;
    std::unique_ptr<Gameplay::GameplaySettings> m_GameplaySettings;
    std::unique_ptr<Progression::ProgressionSettings> m_ProgressionSettings;
    std::unique_ptr<Quests::QuestSettings> m_QuestSettings;
    std::unique_ptr<Metagame::PlayerData> m_PlayerData;
};

} // namespace Kav::Metagame
