#pragma once
// Minimal collaborator, completed by the analytics issue: the game's analytics events. Until the
// services kit's sinks exist, every event is recorded in memory in the order sent, which is what
// tests read. Static; main thread only. The records are cleared when the registry dies.

#include <cstdint>
#include <string>
#include <vector>

namespace Kav::Analytics {

enum class e_ProgressionStatus : int32_t { Start = 0, Complete = 1, Fail = 2 };
enum class e_ResourceFlow : int32_t { Source = 0, Sink = 1 };

class AnalyticsManager {
public:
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

    static void InitializeAnalyticsManager();
    static bool IsInitialized();

    static void TutorialEvent(int32_t placementId);
    static void GameOverEvent(int32_t gameplayTime, int32_t currentLevelReached, int32_t killedBosses,
                              int32_t goldPerGame, bool superSpeed, bool revive);
    static void ChapterOverEvent(const std::string& chapterId, e_ProgressionStatus status);
    // Flow is Source when amount > 0, else Sink.
    static void ResourceEvent(const std::string& currency, float amount, const std::string& itemType,
                              const std::string& itemId);

    static const std::vector<GameOverRecord>& GameOverEvents();
    static const std::vector<ChapterOverRecord>& ChapterOverEvents();
    static const std::vector<TutorialRecord>& TutorialEvents();
    static const std::vector<ResourceRecord>& ResourceEvents();
    static void ClearRecorded();
};

} // namespace Kav::Analytics
