#pragma once
// The quests at run time: the daily pool and today's set (drawn from a weighted table on each new
// UTC day), the achievements, the quests for completing all daily quests of a day and for doing so
// on several days, and one listener list per event kind. Game code reports events through
// QuestTrigger from any phase; the scene start-up (the registry's first half) clears the lists and
// calls InitializeQuestManager, which confirms or redraws the daily set and registers the
// listeners. Owned by the registry (PersistantData), built from content/quests.json; main thread
// only.

#include "core/rolltables/RollTable.h"
#include "metagame/quests/Quest.h"
#include "metagame/quests/QuestContent.h"
#include "metagame/quests/e_QuestTrigger.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

namespace Kav::Metagame::Quests {

class QuestSettings {
public:
    static constexpr int32_t TRIGGER_COUNT = 16;
    static constexpr int32_t DAILY_QUEST_RANK = 1;

    // No quests (the tests' small content): reports are counted, nothing listens.
    QuestSettings();
    explicit QuestSettings(const QuestContent& content);
    // Quests are pointed at by the roll table and the listener lists.
    QuestSettings(const QuestSettings&) = delete;
    QuestSettings& operator=(const QuestSettings&) = delete;

    std::vector<Quest*> AllDailyQuests;
    Core::RollTables::RollTable DailyQuestRollTable;
    Quest* CompleteAllDailyQuest = nullptr;
    // Shown as the chest of the daily tab.
    Quest* CompleteAllDailyQuestDays = nullptr;
    int32_t DailyQuestCount = 3;
    // Today's set, in DailyQuestIndex order.
    std::vector<Quest*> CurrentDailyQuests;
    std::vector<Quest*> Achievements;
    // Never null: without one in the content these point at quests that listen to nothing.
    Quest* TutorialQuest = nullptr;
    Quest* ReachLevelAchievement = nullptr;

    // Whether the player has an active, or a passive or active card; the card collection sets
    // them. Unset: no card quest is drawn.
    std::function<bool()> HasActiveCard;
    std::function<bool()> HasPassiveOrActiveCard;
    // Claiming the days quest opens its chest through this when set (true: opened and shown);
    // else the days quest pays its own reward.
    std::function<bool(Quest& daysQuest)> OpenDaysQuestChest;

    // Advances every quest listening on the trigger (Tutorial shares the KillEnemies list).
    void QuestTrigger(e_QuestTrigger trigger, int32_t progress);
    void InitializeQuestManager();
    void ClearCallbacks();
    void SetupDailyQuests();
    void SetupAchievements();
    void GenerateNewDailyQuests();
    // A new day: the set, CompleteAllDailyQuest and a completed days quest start over.
    void RefreshQuests();
    void SetQuestCallback(Quest& quest);

    bool HasClaimableDailyQuests() const;
    bool HasClaimableAchievements() const;
    // What the quests popup's tabs and the menu badge count: claimable current dailies plus the
    // two quests for completing all dailies; claimable achievements.
    int32_t ClaimableDailyCount() const;
    int32_t ClaimableAchievementCount() const;
    // In the menu, asks the menu to refresh its badges.
    static void UpdateClaimableState();

    Quest* FindQuest(std::string_view questID);
    // Day of the year (1 to 366) of the current UTC date, by the game's wall clock.
    static int32_t CurrentUtcDayOfYear();

    // Totals reported per trigger since this object was built (one counter per kind) and quests
    // claimed through ClaimQuestReward; read by tests and the simulator.
    int64_t ReportedProgress(e_QuestTrigger trigger) const;
    // The number of reports of a trigger.
    int64_t ReportCount(e_QuestTrigger trigger) const;
    int32_t QuestsClaimed() const { return m_QuestsClaimed; }
    void CountClaim() { ++m_QuestsClaimed; }
    std::size_t ListenerCount(e_QuestTrigger trigger) const;

private:
    Quest& Add(const QuestDefinition& definition);
    static std::size_t ListIndex(e_QuestTrigger trigger);

    std::deque<Quest> m_Quests;
    Quest m_NoTutorialQuest;
    Quest m_NoReachLevelAchievement;
    std::array<std::vector<Quest*>, TRIGGER_COUNT> m_Listeners;
    std::array<int64_t, TRIGGER_COUNT> m_Reported{};
    std::array<int64_t, TRIGGER_COUNT> m_ReportCounts{};
    int32_t m_QuestsClaimed = 0;
};

} // namespace Kav::Metagame::Quests
