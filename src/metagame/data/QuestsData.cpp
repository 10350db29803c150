/*
 * Holds the quest records in memory, mirrors each one to the preference store under four keys, and
 * converts the whole set to and from its cloud JSON. AddNewQuest and FromCloudJson both end in
 * Register, which keeps the list and the lookup map in step, and the per-quest setters find their
 * record through that map. A setter changes memory first, then the stored key, then raises
 * HasChanged; loading and SaveAll leave that flag alone. On a fresh section InitializeQuestData
 * has to run before the per-quest setters, because they skip a quest that is not registered.
 */
#include "metagame/data/QuestsData.h"

#include "engine/Log.h"
#include "metagame/data/CloudJsonReader.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/SaveSystem.h"

#include <string>

namespace Kav::Metagame {

using Quests::e_QuestState;

namespace {

// The suffix is appended with no separator, so a quest "Kill" with QUEST_LEVEL_ADD gives
// "KillQL_1".
std::string KeyOf(std::string_view questID, std::string_view suffix)
{
    std::string key(questID);
    key += suffix;
    return key;
}

constexpr int32_t StateNumber(e_QuestState state) { return static_cast<int32_t>(state); }

} // namespace

std::unique_ptr<QuestsData> QuestsData::CreateFresh() { return std::make_unique<QuestsData>(); }

// On a second call, quests already registered keep their values in memory, while the day is read
// afresh from the store.
void QuestsData::InitializeQuestData()
{
    for (const std::string& questID : PlayerCloudData::Catalogue().QuestIds)
        AddNewQuest(questID);
    DailyQuestsDay = SaveSystem::LoadDataPPInt(DAILY_QUESTS_DAY, 0);
}

void QuestsData::SaveAll()
{
    SaveSystem::SaveDataPP(DAILY_QUESTS_DAY, DailyQuestsDay);
    for (const Quest& quest : AllQuests) {
        SaveSystem::SaveDataPP(KeyOf(quest.ID, QUEST_LEVEL_ADD), quest.Level);
        SaveSystem::SaveDataPP(KeyOf(quest.ID, QUEST_STATE_ADD), StateNumber(quest.State));
        SaveSystem::SaveDataPP(KeyOf(quest.ID, QUEST_CURRENT_PROGRESS_ADD), quest.Progress);
        SaveSystem::SaveDataPP(KeyOf(quest.ID, DAILY_QUEST_INDEX_ADD), quest.DailyQuestIndex);
    }
}

QuestsData::Quest& QuestsData::Register(Quest quest)
{
    // A deque keeps its elements in place when one is added at the end, so the pointers already in
    // the map stay valid; a vector would move them on growth. The map entry is made from the
    // stored record, since the parameter has been moved from.
    Quest& stored = AllQuests.emplace_back(std::move(quest));
    AllQuestsDatabase.emplace(stored.ID, &stored);
    return stored;
}

QuestsData::Quest& QuestsData::AddNewQuest(std::string_view questID)
{
    // Guards against a second record for the same id, which would leave the list with an entry the
    // lookup cannot reach.
    if (Quest* known = FindQuest(questID))
        return *known;
    Quest quest;
    quest.ID = std::string(questID);
    // With no stored keys the quest starts at level 1, progress 0, daily index -1 and Available,
    // the same values as the defaults in Quest.
    quest.Level = SaveSystem::LoadDataPPInt(KeyOf(questID, QUEST_LEVEL_ADD), 1);
    quest.Progress = SaveSystem::LoadDataPPInt(KeyOf(questID, QUEST_CURRENT_PROGRESS_ADD), 0);
    quest.DailyQuestIndex = SaveSystem::LoadDataPPInt(KeyOf(questID, DAILY_QUEST_INDEX_ADD), -1);
    // Stored as its number; no validation on load, like every other stored field.
    quest.State = static_cast<e_QuestState>(
        SaveSystem::LoadDataPPInt(KeyOf(questID, QUEST_STATE_ADD), StateNumber(e_QuestState::Available)));
    return Register(std::move(quest));
}

QuestsData::Quest* QuestsData::FindQuest(std::string_view questID)
{
    const auto found = AllQuestsDatabase.find(questID);
    return found == AllQuestsDatabase.end() ? nullptr : found->second;
}

void QuestsData::SaveQuestLevel(std::string_view questID, int32_t value)
{
    Quest* quest = FindQuest(questID);
    if (!quest)
        return;
    quest->Level = value;
    SaveSystem::SaveDataPP(KeyOf(questID, QUEST_LEVEL_ADD), value);
    HasChanged = true;
}

void QuestsData::SaveQuestState(std::string_view questID, int32_t value)
{
    Quest* quest = FindQuest(questID);
    if (!quest)
        return;
    quest->State = static_cast<e_QuestState>(value);
    SaveSystem::SaveDataPP(KeyOf(questID, QUEST_STATE_ADD), value);
    HasChanged = true;
}

void QuestsData::SaveQuestProgress(std::string_view questID, int32_t value)
{
    Quest* quest = FindQuest(questID);
    if (!quest)
        return;
    quest->Progress = value;
    SaveSystem::SaveDataPP(KeyOf(questID, QUEST_CURRENT_PROGRESS_ADD), value);
    HasChanged = true;
}

void QuestsData::SaveQuestDailyQuestIndex(std::string_view questID, int32_t value)
{
    Quest* quest = FindQuest(questID);
    if (!quest)
        return;
    quest->DailyQuestIndex = value;
    SaveSystem::SaveDataPP(KeyOf(questID, DAILY_QUEST_INDEX_ADD), value);
    HasChanged = true;
}

void QuestsData::SaveDailyQuestsDay(int32_t newDay)
{
    DailyQuestsDay = newDay;
    SaveSystem::SaveDataPP(DAILY_QUESTS_DAY, newDay);
    HasChanged = true;
}

nlohmann::ordered_json QuestsData::ToCloudJson() const
{
    nlohmann::ordered_json quests = nlohmann::ordered_json::array();
    for (const Quest& quest : AllQuests) {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        record["ID"] = quest.ID;
        record["Level"] = quest.Level;
        record["Progress"] = quest.Progress;
        record["DailyQuestIndex"] = quest.DailyQuestIndex;
        record["State"] = StateNumber(quest.State);
        quests.push_back(std::move(record));
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["AllQuests"] = std::move(quests);
    json["DailyQuestsDay"] = DailyQuestsDay;
    return json;
}

std::unique_ptr<QuestsData> QuestsData::FromCloudJson(const nlohmann::ordered_json& json)
{
    auto section = CreateFresh();
    CloudJsonReader reader(json, "quests");
    if (const auto* quests = reader.Array("AllQuests")) {
        for (std::size_t i = 0; i < quests->size() && reader.Ok(); ++i) {
            CloudJsonReader element = reader.Element("AllQuests", i, (*quests)[i]);
            Quest quest;
            // The reader fills an int32_t, so the state passes through a local that starts at
            // Available; a record without State therefore keeps that value.
            int32_t state = StateNumber(quest.State);
            element.String("ID", quest.ID);
            element.Int("Level", quest.Level);
            element.Int("Progress", quest.Progress);
            element.Int("DailyQuestIndex", quest.DailyQuestIndex, -1);
            element.Int("State", state, StateNumber(e_QuestState::Available), StateNumber(e_QuestState::Completed));
            quest.State = static_cast<e_QuestState>(state);
            if (quest.ID.empty())
                element.Fail("ID", "expected a quest id");
            else if (section->FindQuest(quest.ID))
                element.Fail("ID", "quest " + quest.ID + " listed twice");
            // A bad element fails the whole section: its error passes to the outer reader, which
            // ends the loop and leads to nullptr below.
            reader.Adopt(element);
            // Ok is tested first, so an empty or repeated id does not reach the catalogue check.
            // An id that IsKnown turns down is left out without failing the copy.
            if (element.Ok() &&
                CloudJsonReader::IsKnown(PlayerCloudData::Catalogue().QuestIds, quest.ID, "quests", "quest"))
                section->Register(std::move(quest));
        }
    }
    reader.Int("DailyQuestsDay", section->DailyQuestsDay, 0, 366);
    if (!reader.Ok()) {
        Eng::Log::Error("Cloud quests data invalid: " + reader.Error());
        return nullptr;
    }
    return section;
}

} // namespace Kav::Metagame
