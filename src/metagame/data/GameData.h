#pragma once
// Minimal collaborator, completed by the saved-progress issue: the general progress section with
// the fields the run touches (tutorial phase, games played, best level). Lives in its
// PlayerCloudData slot; every change is written through to the preference store at once.

#include <cstdint>
#include <string_view>

namespace Kav::Metagame {

class GameData {
public:
    static constexpr std::string_view TUTORIAL_PHASE_KEY = "Tutorial_1";
    static constexpr std::string_view GAMES_PLAYED_KEY = "GamesPlayed_1";
    static constexpr std::string_view MAX_LEVEL_REACHED_KEY = "maxReachedLevel";

    bool HasChanged = false;
    // 0 nothing played yet, 1 menu tutorial due, 2 skill tutorial run due, 3 tutorials finished.
    int32_t TutorialPhase = 0;
    int32_t GamesPlayed = 0;
    // The highest level, counted over all chapters, at which a run has ended.
    int32_t MaxLevelReached = 0;

    void InitializeGameData();
    void SaveAll();

    void SaveTutorialPhase(int32_t newPhase);
    void SaveMaxLevelReachedNew(int32_t newMaxLevel);
    void AddGamesPlayed();
};

} // namespace Kav::Metagame
