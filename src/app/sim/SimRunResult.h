#pragma once
// The figures of one simulated run and the menu visit after it, as kav-sim prints them.

#include <cstdint>
#include <map>
#include <string>

namespace Kav::App::Sim {

// One visit of the menu between runs, from the menu's load until the menu player would press Play.
struct SimMenuVisit {
    // Gold paid for permanent upgrades and locks.
    int32_t GoldSpent = 0;
    int32_t RewardsClaimed = 0;
    // Gold the claimed chapter rewards paid.
    int32_t RewardGold = 0;
    // Quest claims (a levelled quest claimed twice counts twice).
    int32_t QuestsClaimed = 0;
    int32_t PermanentUpgradesBought = 0;
    int32_t LocksBought = 0;
    // Those of the purchases made by pressing the menu's upgrade panel.
    int32_t PanelPurchases = 0;
    // The gold balance when the menu player was done.
    int32_t GoldAfterMenu = 0;
    double GameSeconds = 0.0;
    double WallSeconds = 0.0;
};

// The economy of a run and the menu visit after it: currencies that came in and went out, and
// what the menu player did with them.
struct SimEconomy {
    int32_t GemsEarned = 0;
    int32_t GemsSpent = 0;
    int32_t SmallKeysEarned = 0;
    int32_t SmallKeysSpent = 0;
    int32_t BigKeysEarned = 0;
    int32_t BigKeysSpent = 0;
    int32_t ChestsOpened = 0;
    int32_t CardsUnlocked = 0;
    int32_t FreeRewardsTaken = 0;
    int32_t BlessingAdverts = 0;
    int32_t ShopPurchases = 0;
};

struct SimRunResult {
    int32_t Run = 0; // 1-based
    int32_t LevelReached = 0;
    // The saved best level after the run.
    int32_t MaxLevelReached = 0;
    // 1-based number of the chapter the run ended in.
    int32_t ChapterReached = 0;
    // The run started with super speed.
    bool SuperSpeed = false;
    // The levels of the fourteen upgradable stats added up, as the run started: the permanent
    // levels bought in the menu so far (14 on a fresh save).
    int32_t StartingUpgradeLevels = 0;
    int32_t Kills = 0;
    int32_t Bosses = 0;
    int32_t CollectedGold = 0;
    float CollectedExp = 0.0f;
    int32_t ChapterSwitches = 0;
    int32_t UpgradesBought = 0;
    int32_t CoinsTapped = 0;
    // Accepted active-skill uses by card name, and perks taken after bosses.
    std::map<std::string, int32_t> SkillsUsed;
    int32_t PerksTaken = 0;
    bool Revived = false;
    // The run went back to the menu; false when the game-time cap ended it.
    bool Finished = false;
    double GameSeconds = 0.0;
    double WallSeconds = 0.0;

    // Gold added to the balance at the run's results.
    int32_t GoldBanked = 0;
    // The menu visit after the run.
    SimMenuVisit Menu;
    SimEconomy Economy;
};

} // namespace Kav::App::Sim
