#pragma once
// Minimal collaborator, completed by the quests issue: a quest's identity, trigger, progress and
// state. Progress lives in memory only until the quest section of the save is wired in; claiming
// pays no reward yet.

#include "metagame/data/e_QuestState.h"
#include "metagame/quests/e_QuestTrigger.h"

#include <cstdint>
#include <string>

namespace Kav::Metagame::Quests {

class Quest {
public:
    std::string ID;
    e_QuestTrigger Trigger = e_QuestTrigger::KillEnemies;
    int32_t CurrentProgress = 0;
    e_QuestState State = e_QuestState::Available;

    void ProgressQuest(int32_t progress) { CurrentProgress += progress; }
    // Only a claimable quest is claimed; it is then completed.
    void ClaimQuestReward()
    {
        if (State == e_QuestState::Claimable)
            State = e_QuestState::Completed;
    }
};

} // namespace Kav::Metagame::Quests
