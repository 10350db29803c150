#pragma once
// The figures of one simulated run, as kav-sim prints them.

#include <cstdint>
#include <string>

namespace Kav::App::Sim {

struct SimRunResult {
    int32_t Run = 0; // 1-based
    int32_t LevelReached = 0;
    int32_t Kills = 0;
    int32_t Bosses = 0;
    int32_t CollectedGold = 0;
    float CollectedExp = 0.0f;
    int32_t ChapterSwitches = 0;
    int32_t UpgradesBought = 0;
    int32_t CoinsTapped = 0;
    bool Revived = false;
    // The run went back to the menu; false when the game-time cap ended it.
    bool Finished = false;
    double GameSeconds = 0.0;
    double WallSeconds = 0.0;
};

} // namespace Kav::App::Sim
