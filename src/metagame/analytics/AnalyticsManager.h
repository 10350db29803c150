#pragma once
// The game's own analytics events: design, progression and resource events to the game analytics
// SDK and the custom events "tutorialStep" and "gameOver" to the engine's analytics service.
// They obey the player's analytics consent as the kit applies it (KestrovaHelper::AnalyticsHelper):
// events raised before the consent is applied wait (the oldest beyond PENDING_EVENT_LIMIT are
// dropped) and go out when it allows analytics; while analytics are denied they are dropped.
// Every event is also recorded in memory in the order raised, which tests read; the records and
// the waiting events are cleared when the registry dies. Static; main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kav::Analytics {

enum class e_ProgressionStatus : int32_t { Start = 0, Complete = 1, Fail = 2 };
enum class e_ResourceFlow : int32_t { Source = 0, Sink = 1 };

class AnalyticsManager {
public:
    static constexpr std::string_view GOLD_PARAMETER = "gold";
    static constexpr std::string_view GEMS_PARAMETER = "gems";
    static constexpr std::string_view GAMES_PLAYED_PARAMETER = "gamesPlayed";
    static constexpr std::string_view UNLOCKED_CARDS_PARAMETER = "unlockedCards";
    static constexpr std::string_view CARD_EQUIP_SLOTS_PARAMETER = "cardEquipSlots";
    static constexpr std::string_view SOUNDS_PARAMETER = "sounds";
    static constexpr std::string_view MUSIC_PARAMETER = "music";
    static constexpr std::string_view FPS60_PARAMETER = "fps60";
    static constexpr std::string_view GOLD_PER_GAME_PARAMETER = "goldPerGame";
    static constexpr std::string_view LEVEL_REACHED_PARAMETER = "levelReached";
    static constexpr std::string_view GAMEPLAY_TIME_PARAMETER = "gameplayTime";
    static constexpr std::string_view KILLED_BOSSES_PARAMETER = "killedBosses";
    static constexpr std::string_view SUPER_SPEED_USED_PARAMETER = "superSpeedUsed";
    static constexpr std::string_view REVIVE_USED_PARAMETER = "reviveUsed";
    static constexpr std::string_view TUTORIAL_PHASE_PARAMETER = "tutorialPhase";
    static constexpr std::string_view TUTORIAL_NAME_PARAMETER = "tutorialName";
    static constexpr std::string_view TUTORIAL_STEP_EVENT = "tutorialStep";
    static constexpr std::string_view GAME_OVER_EVENT = "gameOver";
    // The progression event's first name for tutorial steps.
    static constexpr std::string_view TUTORIAL_PROGRESSION = "Tutorial";
    // Up to this many games, each game over also sends the numbered design event.
    static constexpr int32_t NUMBERED_GAMES_PLAYED_LIMIT = 50;
    static constexpr std::string_view GAMES_PLAYED_DESIGN_EVENT = "Gameplay:Games_Played";
    static constexpr std::string_view CURRENT_LEVEL_REACHED_DESIGN_EVENT = "Gameplay:Current_Level_Reached";
    // Events kept while the consent is not yet applied.
    static constexpr std::size_t PENDING_EVENT_LIMIT = 1000;

    struct GameOverRecord {
        int32_t GameplayTime = 0;
        int32_t CurrentLevelReached = 0;
        int32_t KilledBosses = 0;
        int32_t GoldPerGame = 0;
        bool SuperSpeed = false;
        bool Revive = false;
    };
    struct ChapterOverRecord {
        std::string ChapterId;
        e_ProgressionStatus Status = e_ProgressionStatus::Start;
    };
    struct TutorialRecord {
        int32_t PlacementId = 0;
        std::string StepName;
    };
    struct ResourceRecord {
        e_ResourceFlow Flow = e_ResourceFlow::Source;
        std::string Currency;
        float Amount = 0.0f;
        std::string ItemType;
        std::string ItemId;
    };

    // Menu start-up, once per process: initialises the game analytics SDK with the kit's keys.
    static void InitializeAnalyticsManager();
    static bool IsInitialized();

    // The step name of a tutorial placement; empty for ids outside 0..12.
    static std::string TutorialStepName(int32_t placementId);

    static void TutorialEvent(int32_t placementId);
    static void GameOverEvent(int32_t gameplayTime, int32_t currentLevelReached, int32_t killedBosses,
                              int32_t goldPerGame, bool superSpeed, bool revive);
    static void ChapterOverEvent(const std::string& chapterId, e_ProgressionStatus status);
    // Flow is Source when amount > 0, else Sink.
    static void ResourceEvent(const std::string& currency, float amount, const std::string& itemType,
                              const std::string& itemId);

    // Events waiting for the consent.
    static std::size_t PendingEventCount();

    static const std::vector<GameOverRecord>& GameOverEvents();
    static const std::vector<ChapterOverRecord>& ChapterOverEvents();
    static const std::vector<TutorialRecord>& TutorialEvents();
    static const std::vector<ResourceRecord>& ResourceEvents();
    // The registry's teardown and tests: no records, nothing waiting, not initialised.
    static void ClearRecorded();
};

} // namespace Kav::Analytics
