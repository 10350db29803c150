#pragma once
// content/quests.json: every quest of the game (the daily pool, the achievements and the two
// quests for completing all daily quests), the weighted table of the daily draw and which quests
// play the tutorial's and the run's reach-level parts. Loaded and validated by the host at
// start-up; the registry builds its live QuestSettings from a copy. Plain data.
//
//     {"DailyQuestCount": 3,
//      "AllDailyQuests": [{"ID": "DailyKillEnemies", "Description": "Kill _ enemies",
//                          "Icon": "QuestKillIcon", "Trigger": "KillEnemies", "RewardType": "Gems",
//                          "RewardValue": {"BaseValue": 5}, "Goals": [150], "SaveEveryTrigger": 10}],
//      "DailyQuestRollTable": {"Name": "DailyQuests",
//                              "Items": [{"Item": "DailyKillEnemies", "Frequency": 3, "RankRange": [1, -1]}]},
//      "CompleteAllDailyQuest": {...}, "CompleteAllDailyQuestDays": {...},
//      "Achievements": [...], "TutorialQuest": "DailyTutorial", "ReachLevelAchievement": "ReachLevel"}
//
// Quest fields: ID, Description, Icon, Trigger, RewardType and Goals are required (Goals at least one
// whole number above 0, in increasing order); SaveEveryTrigger (default 1, at least 1),
// ContinueWithPreviousProgress (default false), RecordProgressWhenClaimable (default true) are
// optional. IDs are unique across the file; roll table items name daily quests; TutorialQuest
// names a daily quest, ReachLevelAchievement an achievement.

#include "core/stats/AdvancedStat.h"
#include "metagame/quests/e_QuestTrigger.h"
#include "metagame/rewards/RewardData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Quests {

inline constexpr std::string_view QUESTS_FILE = "quests.json";

struct QuestDefinition {
    std::string ID;
    // Every "_" shows the current goal.
    std::string Description;
    std::string Icon;
    e_QuestTrigger Trigger = e_QuestTrigger::KillEnemies;
    Rewards::e_RewardBasicType RewardType = Rewards::e_RewardBasicType::Gold;
    // The reward by quest level.
    Core::Stats::AdvancedStat RewardValue;
    // The goal of each level; level n uses Goals[n - 1].
    std::vector<int32_t> Goals;
    int32_t SaveEveryTrigger = 1;
    bool ContinueWithPreviousProgress = false;
    bool RecordProgressWhenClaimable = true;
};

struct QuestRollEntry {
    std::string Quest;
    int32_t Frequency = 0;
    int32_t MinRank = 0;
    int32_t MaxRank = -1; // -1: no upper bound
};

struct QuestContent {
    int32_t DailyQuestCount = 3;
    std::vector<QuestDefinition> AllDailyQuests;
    std::string DailyQuestRollTableName;
    std::vector<QuestRollEntry> DailyQuestRollTable;
    // Empty ID: the content has none (the tests' small content).
    QuestDefinition CompleteAllDailyQuest;
    QuestDefinition CompleteAllDailyQuestDays;
    std::vector<QuestDefinition> Achievements;
    std::string TutorialQuest;
    std::string ReachLevelAchievement;

    // The save's order: achievements, daily quests, then the two quests for completing all dailies.
    std::vector<std::string> QuestIds() const;
};

void Read(Eng::ContentReader& reader, QuestDefinition& quest);
void Read(Eng::ContentReader& reader, QuestContent& content);

} // namespace Kav::Metagame::Quests
