#pragma once
// The saved quests section: level, progress, daily slot and state of every known quest, and the
// day on which the daily set was drawn. Lives in its PlayerCloudData slot; every change is written
// through to the preference store at once and marks the section for the next cloud push. Main
// thread only.

#include "metagame/data/e_QuestState.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Kav::Metagame {

class QuestsData {
public:
    struct Quest {
        std::string ID;
        int32_t Level = 1;
        int32_t Progress = 0;
        int32_t DailyQuestIndex = -1;
        Quests::e_QuestState State = Quests::e_QuestState::Available;
    };

    static constexpr std::string_view DAILY_QUESTS_DAY = "DailyQuestDay_1";
    // Per-quest keys: the quest id followed by the suffix.
    static constexpr std::string_view QUEST_LEVEL_ADD = "QL_1";
    static constexpr std::string_view QUEST_CURRENT_PROGRESS_ADD = "QCV_1";
    static constexpr std::string_view DAILY_QUEST_INDEX_ADD = "DQI_1";
    static constexpr std::string_view QUEST_STATE_ADD = "QS_1";

    QuestsData() = default;
    // The lookup map points into the list, so a section is moved, never copied.
    QuestsData(const QuestsData&) = delete;
    QuestsData& operator=(const QuestsData&) = delete;
    QuestsData(QuestsData&&) = default;
    QuestsData& operator=(QuestsData&&) = default;

    bool HasChanged = false;
    // Lookup over AllQuests (not persisted); entries point into AllQuests.
    std::map<std::string, Quest*, std::less<>> AllQuestsDatabase;
    std::deque<Quest> AllQuests; // in registration order
    // Day of the year (1 to 366, UTC) of the current daily set; 0 when none was drawn.
    int32_t DailyQuestsDay = 0;

    // A freshly created section: no quests, day 0.
    static std::unique_ptr<QuestsData> CreateFresh();

    // Registers every catalogue quest (reading its keys), then reads the day.
    void InitializeQuestData();
    // Writes the day, then every record's keys; quests not in the section keep their stored keys.
    void SaveAll();

    // Reads the quest's keys and appends it to the list and the lookup; writes nothing. A quest
    // already known is returned as it is.
    Quest& AddNewQuest(std::string_view questID);
    Quest* FindQuest(std::string_view questID);

    // Unknown quest: ignored.
    void SaveQuestLevel(std::string_view questID, int32_t value);
    // value is an e_QuestState number. Unknown quest: ignored.
    void SaveQuestState(std::string_view questID, int32_t value);
    void SaveQuestProgress(std::string_view questID, int32_t value);
    void SaveQuestDailyQuestIndex(std::string_view questID, int32_t value);
    void SaveDailyQuestsDay(int32_t newDay);

    // The cloud form: {AllQuests: [{ID, Level, Progress, DailyQuestIndex, State}...],
    // DailyQuestsDay}, the state as its number.
    nlohmann::ordered_json ToCloudJson() const;
    // A new section read from a cloud copy, lookup rebuilt; absent members keep the fresh values.
    // nullptr, with an error logged, when the copy does not fit (including a state outside 0 to 2
    // and a quest listed twice).
    static std::unique_ptr<QuestsData> FromCloudJson(const nlohmann::ordered_json& json);

private:
    Quest& Register(Quest quest);
};

} // namespace Kav::Metagame
