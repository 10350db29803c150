#pragma once
// The controller of one run: starts it, advances the level counter, hands each level to the wave
// spawner, grants the per-level gold and exp, moves the run into the next chapter once a chapter's
// last level is done and the field is empty, owns the global game-speed factor, stops the run when
// the tower falls, offers the revive, computes the results and returns to the menu.
//
// One per run scene, built last by the run scene's builder so that its Awake (the start-up) finds
// the scene's other objects; published in Instance while it lives. Its timed sequences run in the
// sequence phase and follow the game-speed factor unless they wait in real seconds. The waves, the
// tower and the HUD call it during their own updates and sequences.

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <cstdint>

namespace Kav::Gameplay::Towers {
class Tower;
}
namespace Kav::Gameplay::Enemies {
class EnemyManager;
}
namespace Kav::Gameplay::GUI {
class GUIGameplayManager;
}
namespace Kav::Gameplay::Cards {
class ActiveCardsManager;
}
namespace Kav::Gameplay::Progression {
class EnvironmentManager;
}
namespace Kav::Metagame::Quests {
class Quest;
}

namespace Kav::Gameplay {

class CameraManager;

class GameplayManager : public Eng::Behaviour {
public:
    // The scene objects the controller drives; the enemy manager may be absent.
    struct SceneReferences {
        Eng::Ref<Towers::Tower> Tower;
        Eng::Ref<Enemies::EnemyManager> EnemyManager;
        Eng::Ref<GUI::GUIGameplayManager> GUIGameplayManager;
        Eng::Ref<Progression::EnvironmentManager> EnvironmentManager;
        Eng::Ref<Gameplay::CameraManager> CameraManager;
        // The skill bar; may be absent.
        Eng::Ref<Cards::ActiveCardsManager> ActiveCardsManager;
        // Owned by the registry, which outlives the scene; nullptr: the registry's reach-level
        // achievement.
        Metagame::Quests::Quest* ReachLevelAchievement = nullptr;
        // Game seconds before the first level starts.
        float DelayStart = 3.0f;
    };

    static constexpr float MIN_GAME_SPEED = 1.0f;
    static constexpr float MAX_GAME_SPEED = 5.0f;
    // Not 0, so that timed effects still creep on under the pause menu.
    static constexpr float PAUSED_GAME_SPEED = 0.001f;

    explicit GameplayManager(SceneReferences references);

    static inline GameplayManager* Instance = nullptr;

    // Global number of the last level of the current chapter.
    int32_t CurrentChapterEndLevel() const { return m_CurrentChapterEndLevel; }

    // Once per run: the first-wave countdown, then the saved game speed.
    void ProceedToGameplay();
    // The wave spawner's report that a level's spawning is over.
    void CurrentLevelFinished();
    void StartNextLevel();

    void ChangeGameSpeed(bool forward);
    void ClampGameSpeed(float newGameSpeed);
    void SetGameSpeed(float gameSpeed, bool save);
    void SetNormalGameSpeed();
    void LoadCurrentTimeSettings();
    void OnPauseMenu(bool state);

    // The tower died.
    void TriggerGameOver();
    // The results; once per run.
    void ShowGameOverScreen();
    void Revive(bool ad);
    void ShowGameplayOverCollectAd();
    // The results advert's gold; paid once per run.
    void OnGameplayOverCollectAd();
    // finished is not used: both ways back to the menu behave alike.
    void LoadToMenu(bool finished);
    void SkipGameplayTutorial();
    void BossKilled() { ++m_BossesKilled; }
    void AddCollectedExp(float exp) { m_CollectedExp += exp; }
    void CalculateReviveExperience();

    int32_t CurrentLevel() const { return m_CurrentLevel; }
    float GameSpeed() const { return m_GameSpeed; }
    bool GameplayStarted() const { return m_GameplayStarted; }
    bool Revived() const { return m_Revived; }
    bool ReachedMaxLevel() const { return m_ReachedMaxlevel; }
    int32_t StartingMaxLevel() const { return m_StartingMaxLevel; }
    int32_t AdditionalGold() const { return m_AdditionalGold; }
    int32_t ReviveAdExperience() const { return m_ReviveAdExperience; }
    int32_t ReviveGemExperience() const { return m_ReviveGemExperience; }
    int32_t BossesKilled() const { return m_BossesKilled; }
    float CollectedExp() const { return m_CollectedExp; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    Eng::Sequence StartFirstWaveAfterTime();
    Eng::Sequence CheckForKilledEnemies();
    Eng::Sequence SwitchToNextChapterAfterDelay();
    Eng::Sequence DetermineGameOverAfterDelay();
    Eng::Sequence RestartCurrentLevelAfterDelay();
    Eng::Sequence LoadToMenuAfterDelay(float delay);

    bool TowerAlive() const;
    int32_t RoundedCollectedGold() const;

    SceneReferences m_References;
    Eng::SequenceHandle m_ChapterEndCheck;
    Eng::SequenceHandle m_ChapterSwitch;
    int32_t m_CurrentChapterEndLevel = 0;
    float m_DelayStart;
    bool m_GameplayStarted = false;
    bool m_ReachedMaxlevel = false;
    bool m_Revived = false;
    bool m_SuperSpeedUsed = false;
    bool m_GameOverShown = false;
    bool m_CollectAdPaid = false;
    int32_t m_CurrentLevel = 0;
    int32_t m_StartingMaxLevel = 0;
    int32_t m_AdditionalGold = 0;
    int32_t m_ReviveAdExperience = 0;
    int32_t m_ReviveGemExperience = 0;
    int32_t m_BossesKilled = 0;
    float m_GameSpeed = 1.0f;
    float m_StartingTime = 0.0f;
    float m_CollectedExp = 0.0f;
};

} // namespace Kav::Gameplay
