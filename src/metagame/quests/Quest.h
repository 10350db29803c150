#pragma once
// Minimal collaborator, completed by the quests issue: a quest's identity, trigger and progress.
// Progress lives in memory only until the quest section of the save exists.

#include "metagame/quests/e_QuestTrigger.h"

#include <cstdint>
#include <string>

namespace Kav::Metagame::Quests {

class Quest {
public:
    std::string ID;
    e_QuestTrigger Trigger = e_QuestTrigger::KillEnemies;
    int32_t CurrentProgress = 0;

    void ProgressQuest(int32_t progress) { CurrentProgress += progress; }
};

} // namespace Kav::Metagame::Quests
