/*
 * Turns quest JSON into QuestContent and refuses content that the run-time quests could not use.
 * One Read overload handles a single quest and checks only what that object shows by itself. The
 * other fills the whole content first and then checks the rules that span several lists, namely
 * unique IDs and references by ID. QuestIds later walks the same lists to give the IDs in a fixed
 * order.
 */
#include "metagame/quests/QuestContent.h"

#include "core/stats/AdvancedStatContent.h"
#include "engine/ContentReader.h"

#include <set>

namespace Kav::Metagame::Quests {

namespace {

// The spellings content may use for Trigger. A new enumerator needs a row here before a quest in
// the JSON can name it.
constexpr Eng::ContentEnumName<e_QuestTrigger> TRIGGER_NAMES[] = {
    {"KillEnemies", e_QuestTrigger::KillEnemies},
    {"StartGameplay", e_QuestTrigger::StartGameplay},
    {"UseActiveCard", e_QuestTrigger::UseActiveCard},
    {"CompleteDailyQuest", e_QuestTrigger::CompleteDailyQuest},
    {"ReachLevel", e_QuestTrigger::ReachLevel},
    {"PermanentUpgrades", e_QuestTrigger::PermanentUpgrades},
    {"UnlockCard", e_QuestTrigger::UnlockCard},
    {"UpgradeCard", e_QuestTrigger::UpgradeCard},
    {"KillSkeletons", e_QuestTrigger::KillSkeletons},
    {"KillHellDogs", e_QuestTrigger::KillHellDogs},
    {"KillSpiders", e_QuestTrigger::KillSpiders},
    {"KillBosses", e_QuestTrigger::KillBosses},
    {"SpendGold", e_QuestTrigger::SpendGold},
    {"ClearLevel", e_QuestTrigger::ClearLevel},
    {"Tutorial", e_QuestTrigger::Tutorial},
    {"CompleteAllDailyQuests", e_QuestTrigger::CompleteAllDailyQuests},
};

constexpr Eng::ContentEnumName<Rewards::e_RewardBasicType> REWARD_NAMES[] = {
    {"Gold", Rewards::e_RewardBasicType::Gold},
    {"Gems", Rewards::e_RewardBasicType::Gems},
    {"SmallKey", Rewards::e_RewardBasicType::SmallKey},
    {"BigKey", Rewards::e_RewardBasicType::BigKey},
    {"SuperSpeed", Rewards::e_RewardBasicType::SuperSpeed},
};

// Splits the two-element RankRange into MinRank and MaxRank: [1, -1] gives 1 and -1 (no upper
// bound), [5, 5] is a valid single rank, and [5, 3] is refused.
void ReadRollEntry(Eng::ContentReader& reader, QuestRollEntry& entry)
{
    reader.Required("Item", entry.Quest);
    reader.Required("Frequency", entry.Frequency, Eng::AtLeast(0));
    std::vector<int32_t> ranks;
    reader.Required("RankRange", ranks);
    // Must come before the lines below, which index both elements and so count on Fail not
    // returning.
    if (ranks.size() != 2)
        reader.Field("RankRange").Fail("[x, y] (two whole numbers)");
    // -1 is exempted first, since as a plain number it would lie below the minimum in [1, -1] and
    // be refused.
    if (ranks[1] != -1 && ranks[1] < ranks[0])
        reader.Field("RankRange").Fail("[x, y] with x not above y (y = -1 for no bound)");
    entry.MinRank = ranks[0];
    entry.MaxRank = ranks[1];
}

bool Contains(const std::vector<QuestDefinition>& quests, std::string_view id)
{
    for (const QuestDefinition& quest : quests)
        if (quest.ID == id)
            return true;
    return false;
}

} // namespace

void Read(Eng::ContentReader& reader, QuestDefinition& quest)
{
    reader.Required("ID", quest.ID);
    // An empty ID has a meaning of its own: QuestSettings takes it as "no such quest" for the two
    // complete-all quests, so content may not use it.
    if (quest.ID.empty())
        reader.Field("ID").Fail("a non-empty string");
    reader.Required("Description", quest.Description);
    reader.Required("Icon", quest.Icon);
    reader.Required("Trigger", quest.Trigger, TRIGGER_NAMES);
    reader.Required("RewardType", quest.RewardType, REWARD_NAMES);
    reader.Required("RewardValue", quest.RewardValue);
    reader.Required("Goals", quest.Goals, Eng::AtLeast(1));
    // The AtLeast(1) above bounds the goal values, not how many there are, so the empty array
    // needs its own check.
    if (quest.Goals.empty())
        reader.Field("Goals").Fail("an array of at least one goal");
    // Starts at the second goal so that each has a predecessor. Equal goals are refused too: [10,
    // 50, 50] fails at element 2.
    for (std::size_t i = 1; i < quest.Goals.size(); ++i)
        if (quest.Goals[i] <= quest.Goals[i - 1])
            reader.Field("Goals").Element(i).Fail("a goal above the one before");
    reader.Optional("SaveEveryTrigger", quest.SaveEveryTrigger, Eng::AtLeast(1));
    reader.Optional("ContinueWithPreviousProgress", quest.ContinueWithPreviousProgress);
    reader.Optional("RecordProgressWhenClaimable", quest.RecordProgressWhenClaimable);
}

void Read(Eng::ContentReader& reader, QuestContent& content)
{
    reader.Optional("DailyQuestCount", content.DailyQuestCount, Eng::Between(1, 10));
    reader.Required("AllDailyQuests", content.AllDailyQuests);
    reader.Required("CompleteAllDailyQuest", content.CompleteAllDailyQuest);
    reader.Required("CompleteAllDailyQuestDays", content.CompleteAllDailyQuestDays);
    reader.Required("Achievements", content.Achievements);
    // The table is a nested object in the JSON, but its name and items are stored directly in
    // QuestContent, so the same content object is handed on to the lambda.
    reader.Required("DailyQuestRollTable", content,
                    [](Eng::ContentReader& table, QuestContent& loaded) {
                        table.Required("Name", loaded.DailyQuestRollTableName);
                        table.Required("Items", loaded.DailyQuestRollTable,
                                       [](Eng::ContentReader& item, QuestRollEntry& entry) { ReadRollEntry(item, entry); });
                    });
    reader.Required("TutorialQuest", content.TutorialQuest);
    reader.Required("ReachLevelAchievement", content.ReachLevelAchievement);

    // One set spans all four sources, so a daily quest cannot share an ID with an achievement
    // either. QuestSettings::FindQuest returns the first match, which would leave a second quest
    // of the same ID out of reach.
    std::set<std::string, std::less<>> ids;
    const auto unique = [&](Eng::ContentReader field, const QuestDefinition& quest) {
        // insert reports false for an ID already present, so the later of two equal quests gets
        // the error.
        if (!ids.insert(quest.ID).second)
            field.Field("ID").Fail("a quest ID used by no other quest");
    };
    for (std::size_t i = 0; i < content.Achievements.size(); ++i)
        unique(reader.Field("Achievements").Element(i), content.Achievements[i]);
    for (std::size_t i = 0; i < content.AllDailyQuests.size(); ++i)
        unique(reader.Field("AllDailyQuests").Element(i), content.AllDailyQuests[i]);
    unique(reader.Field("CompleteAllDailyQuest"), content.CompleteAllDailyQuest);
    unique(reader.Field("CompleteAllDailyQuestDays"), content.CompleteAllDailyQuestDays);

    // FindQuest searches achievements as well, so this check is what keeps an achievement out of
    // the daily draw.
    for (std::size_t i = 0; i < content.DailyQuestRollTable.size(); ++i)
        if (!Contains(content.AllDailyQuests, content.DailyQuestRollTable[i].Quest))
            reader.Field("DailyQuestRollTable").Field("Items").Element(i).Field("Item").Fail("the ID of a daily quest");
    if (!Contains(content.AllDailyQuests, content.TutorialQuest))
        reader.Field("TutorialQuest").Fail("the ID of a daily quest");
    if (!Contains(content.Achievements, content.ReachLevelAchievement))
        reader.Field("ReachLevelAchievement").Fail("the ID of an achievement");
}

std::vector<std::string> QuestContent::QuestIds() const
{
    std::vector<std::string> ids;
    for (const QuestDefinition& quest : Achievements)
        ids.push_back(quest.ID);
    for (const QuestDefinition& quest : AllDailyQuests)
        ids.push_back(quest.ID);
    // The pool and the achievements are added unconditionally, but these two only when present: 2
    // achievements and 3 dailies without either give 5 IDs, with both 7.
    for (const QuestDefinition* quest : {&CompleteAllDailyQuest, &CompleteAllDailyQuestDays})
        if (!quest->ID.empty())
            ids.push_back(quest->ID);
    return ids;
}

} // namespace Kav::Metagame::Quests
