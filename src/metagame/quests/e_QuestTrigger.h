#pragma once
// The kinds of event that game code reports to the quests.

#include <cstdint>

namespace Kav::Metagame::Quests {

enum class e_QuestTrigger : int32_t {
    KillEnemies = 0,
    StartGameplay = 1,
    UseActiveCard = 2,
    CompleteDailyQuest = 3,
    ReachLevel = 4,
    PermanentUpgrades = 5,
    UnlockCard = 6,
    UpgradeCard = 7,
    KillSkeletons = 8,
    KillHellDogs = 9,
    KillSpiders = 10,
    KillBosses = 11,
    SpendGold = 12,
    ClearLevel = 13,
    Tutorial = 14,
    CompleteAllDailyQuests = 15,
};

} // namespace Kav::Metagame::Quests
