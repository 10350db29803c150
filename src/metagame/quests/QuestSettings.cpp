/*
 * Builds the live quests from the content, passes reported events on to them and keeps the daily
 * set in step with the UTC day. The constructor stores the content's quests in one deque, and the
 * public lists, the roll table and the listener lists point into it. InitializeQuestManager
 * prepares the quests and registers them by trigger, after which QuestTrigger advances whatever is
 * registered. On a new day RefreshQuests empties the listener lists and runs both setup steps
 * again.
 */
#include "metagame/quests/QuestSettings.h"

#include "core/systems/TimeSystem.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/QuestsData.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"
#include "ui/menu/GUIMenuManager.h"

#include <algorithm>
#include <chrono>

namespace Kav::Metagame::Quests {

namespace {

// Missing game data counts as phase 0, in which SetQuestCallback registers nothing.
int32_t TutorialPhase()
{
    const GameData* game = PlayerCloudData::Game();
    return game ? game->TutorialPhase : 0;
}

// The inert stand-ins keep the references of the run and the menu tutorial valid without content.
QuestDefinition Inert(std::string id, e_QuestTrigger trigger)
{
    QuestDefinition definition;
    definition.ID = std::move(id);
    definition.Trigger = trigger;
    return definition;
}

} // namespace

QuestSettings::QuestSettings() : QuestSettings(QuestContent{}) {}

QuestSettings::QuestSettings(const QuestContent& content)
    : m_NoTutorialQuest(Inert("Tutorial", e_QuestTrigger::Tutorial), nullptr),
      m_NoReachLevelAchievement(Inert("ReachLevel", e_QuestTrigger::ReachLevel), nullptr)
{
    DailyQuestCount = content.DailyQuestCount;
    for (const QuestDefinition& definition : content.AllDailyQuests)
        AllDailyQuests.push_back(&Add(definition));
    for (const QuestDefinition& definition : content.Achievements)
        Achievements.push_back(&Add(definition));
    // The pointer stays null when the content has no such quest, which is why later uses test it
    // first.
    if (!content.CompleteAllDailyQuest.ID.empty())
        CompleteAllDailyQuest = &Add(content.CompleteAllDailyQuest);
    if (!content.CompleteAllDailyQuestDays.ID.empty())
        CompleteAllDailyQuestDays = &Add(content.CompleteAllDailyQuestDays);
    // Has to follow the Add calls above, because FindQuest searches the quests stored so far.
    TutorialQuest = FindQuest(content.TutorialQuest);
    if (!TutorialQuest)
        TutorialQuest = &m_NoTutorialQuest;
    ReachLevelAchievement = FindQuest(content.ReachLevelAchievement);
    if (!ReachLevelAchievement)
        ReachLevelAchievement = &m_NoReachLevelAchievement;

    // The table holds pointers to the live quests, so a roll hands back the quest itself. An entry
    // whose quest is not found is left out.
    std::vector<Core::RollTables::RollableObject> items;
    for (const QuestRollEntry& entry : content.DailyQuestRollTable)
        if (Quest* quest = FindQuest(entry.Quest))
            items.emplace_back(quest, entry.Frequency,
                               Eng::Vector2(static_cast<float>(entry.MinRank), static_cast<float>(entry.MaxRank)));
    DailyQuestRollTable = Core::RollTables::RollTable(content.DailyQuestRollTableName, std::move(items));
}

// emplace_back on a deque leaves references to existing elements valid. A vector could move its
// quests while growing and leave the stored pointers dangling.
Quest& QuestSettings::Add(const QuestDefinition& definition) { return m_Quests.emplace_back(definition, this); }

// The two inert quests are not in m_Quests, so this does not return them; null means no stored
// quest has the ID.
Quest* QuestSettings::FindQuest(std::string_view questID)
{
    for (Quest& quest : m_Quests)
        if (quest.ID == questID)
            return &quest;
    return nullptr;
}

// TRIGGER_COUNT as a result means "no list". A negative value becomes a huge unsigned number in
// the cast and ends there too, while Tutorial (14) maps to list 0.
std::size_t QuestSettings::ListIndex(e_QuestTrigger trigger)
{
    // The tutorial's events go to the kill listeners.
    if (trigger == e_QuestTrigger::Tutorial)
        trigger = e_QuestTrigger::KillEnemies;
    const auto index = static_cast<std::size_t>(trigger);
    return index < TRIGGER_COUNT ? index : TRIGGER_COUNT;
}

// Counts under the reported kind but notifies through the mapped list: a Tutorial report of 1 adds
// 1 to m_Reported[14] and advances the quests in list 0. The counters move even when nobody
// listens.
void QuestSettings::QuestTrigger(e_QuestTrigger trigger, int32_t progress)
{
    const auto kind = static_cast<std::size_t>(trigger);
    if (kind < TRIGGER_COUNT) {
        m_Reported[kind] += progress;
        ++m_ReportCounts[kind];
    }
    const std::size_t list = ListIndex(trigger);
    if (list >= TRIGGER_COUNT)
        return;
    // By index over a copy: a listener may report further events (a completed daily quest does).
    const std::vector<Quest*> listeners = m_Listeners[list];
    // A quest registered during this loop hears only later reports, and one removed during it
    // still receives this one.
    for (Quest* quest : listeners)
        quest->ProgressQuest(progress);
}

int64_t QuestSettings::ReportedProgress(e_QuestTrigger trigger) const
{
    const auto kind = static_cast<std::size_t>(trigger);
    return kind < TRIGGER_COUNT ? m_Reported[kind] : 0;
}

int64_t QuestSettings::ReportCount(e_QuestTrigger trigger) const
{
    const auto kind = static_cast<std::size_t>(trigger);
    return kind < TRIGGER_COUNT ? m_ReportCounts[kind] : 0;
}

// Goes through ListIndex, so Tutorial gives the size of the KillEnemies list, unlike the two
// counters above, which keep the kinds apart.
std::size_t QuestSettings::ListenerCount(e_QuestTrigger trigger) const
{
    const std::size_t list = ListIndex(trigger);
    return list < TRIGGER_COUNT ? m_Listeners[list].size() : 0;
}

void QuestSettings::InitializeQuestManager()
{
    StartUpTrace::Record("QuestSettings.InitializeQuestManager");
    SetupDailyQuests();
    SetupAchievements();
}

void QuestSettings::ClearCallbacks()
{
    for (std::vector<Quest*>& list : m_Listeners)
        list.clear();
}

void QuestSettings::SetQuestCallback(Quest& quest)
{
    // Before the tutorial's first phase reports are still counted, but no quest gets registered to
    // advance.
    if (TutorialPhase() <= 0)
        return;
    std::vector<Quest*>& list = m_Listeners[ListIndex(quest.Trigger)];
    // A scene start without ClearCallbacks must not make a quest count twice.
    if (std::find(list.begin(), list.end(), &quest) == list.end())
        list.push_back(&quest);
}

// Counts the days since 1 January and adds 1, so 1 March is 31 + 29 + 1 = 61 in a leap year and 60
// otherwise. floor drops the time of day.
int32_t QuestSettings::CurrentUtcDayOfYear()
{
    using namespace std::chrono;
    const sys_days today = floor<days>(Core::Systems::TimeSystem::CurrentTime());
    const year_month_day date(today);
    return static_cast<int32_t>((today - sys_days(date.year() / January / 1)).count()) + 1;
}

// Rebuilds today's set from the quests' own state. Step 2 collects in pool order, so the closing
// sort is needed to restore the DailyQuestIndex order.
void QuestSettings::SetupDailyQuests()
{
    // 1.
    CurrentDailyQuests.clear();
    for (Quest* special : {CompleteAllDailyQuest, CompleteAllDailyQuestDays})
        if (special) {
            special->InitializeQuest();
            SetQuestCallback(*special);
        }

    // 2.
    for (Quest* quest : AllDailyQuests) {
        quest->InitializeQuest();
        if (!quest->IsCurrentDailyQuest())
            continue;
        // Enforces the limit in pool order: with a count of 3 and four quests marked as current,
        // the fourth is reset.
        if (static_cast<int32_t>(CurrentDailyQuests.size()) < DailyQuestCount) {
            CurrentDailyQuests.push_back(quest);
            SetQuestCallback(*quest);
        } else {
            quest->ResetQuest();
        }
    }

    // 3. and 4.
    const int32_t today = CurrentUtcDayOfYear();
    if (CurrentDailyQuests.empty()) {
        GenerateNewDailyQuests();
    } else if (QuestsData* saved = PlayerCloudData::Quests(); saved && saved->DailyQuestsDay != today) {
        // Up to phase 1 a new day keeps the set and only records the date, so the tutorial's
        // quests are not swapped out midway.
        if (TutorialPhase() > 1) {
            Eng::Log::Info("New day, reseting Daily Quests");
            // This calls SetupDailyQuests again from the top, so the set is already sorted when it
            // returns and nothing is left to do here.
            RefreshQuests();
            return;
        }
        saved->SaveDailyQuestsDay(today);
    }

    // 5.
    std::stable_sort(CurrentDailyQuests.begin(), CurrentDailyQuests.end(),
                     [](const Quest* a, const Quest* b) { return a->DailyQuestIndex < b->DailyQuestIndex; });
}

void QuestSettings::GenerateNewDailyQuests()
{
    if (AllDailyQuests.empty())
        return;
    int32_t index = 0;
    if (TutorialPhase() < 2 && TutorialQuest != &m_NoTutorialQuest) {
        TutorialQuest->ProgressQuest(1);
        if (CompleteAllDailyQuest)
            CompleteAllDailyQuest->ProgressQuest(1);
        TutorialQuest->SetAsCurrentDailyQuest(0);
        CurrentDailyQuests.push_back(TutorialQuest);
        index = 1;
    }
    while (index < DailyQuestCount) {
        Core::RollTables::IRollable* rolled = DailyQuestRollTable.Roll(DAILY_QUEST_RANK, nullptr);
        // The cast of a null roll is null as well, so an empty roll and a non-quest both take the
        // error branch.
        if (auto* quest = dynamic_cast<Quest*>(rolled)) {
            CurrentDailyQuests.push_back(quest);
            quest->SetAsCurrentDailyQuest(index);
            SetQuestCallback(*quest);
        } else {
            Eng::Log::Error("Daily Quest could not be generated");
        }
        // Advances after a failed roll too, so the loop always ends; the set is then shorter and
        // that slot number stays unused.
        ++index;
    }
    if (QuestsData* saved = PlayerCloudData::Quests())
        saved->SaveDailyQuestsDay(CurrentUtcDayOfYear());
}

void QuestSettings::RefreshQuests()
{
    ClearCallbacks();
    if (CompleteAllDailyQuest)
        CompleteAllDailyQuest->ResetQuest();
    // Must run before SetupDailyQuests, which clears the list that tells which quests to reset.
    for (Quest* quest : CurrentDailyQuests)
        quest->ResetQuest();
    // An unfinished or still claimable days quest is left alone, so its progress carries over from
    // day to day.
    if (CompleteAllDailyQuestDays && CompleteAllDailyQuestDays->QuestState == e_QuestState::Completed)
        CompleteAllDailyQuestDays->ResetQuest();
    SetupDailyQuests();
    // ClearCallbacks dropped the achievements' listeners as well. When InitializeQuestManager then
    // sets them up once more, the duplicate check in SetQuestCallback keeps each registered once.
    SetupAchievements();
}

void QuestSettings::SetupAchievements()
{
    for (Quest* achievement : Achievements) {
        achievement->InitializeQuest();
        SetQuestCallback(*achievement);
    }
}

int32_t QuestSettings::ClaimableDailyCount() const
{
    int32_t count = 0;
    for (const Quest* quest : CurrentDailyQuests)
        count += quest->QuestState == e_QuestState::Claimable ? 1 : 0;
    // A null quest adds 0. Two claimable dailies and a claimable CompleteAllDailyQuest make 3.
    for (const Quest* special : {CompleteAllDailyQuest, CompleteAllDailyQuestDays})
        count += special && special->QuestState == e_QuestState::Claimable ? 1 : 0;
    return count;
}

int32_t QuestSettings::ClaimableAchievementCount() const
{
    int32_t count = 0;
    for (const Quest* quest : Achievements)
        count += quest->QuestState == e_QuestState::Claimable ? 1 : 0;
    return count;
}

// Scans the whole pool rather than today's set and does not look at the days quest, so the answer
// can differ from ClaimableDailyCount() > 0.
bool QuestSettings::HasClaimableDailyQuests() const
{
    if (CompleteAllDailyQuest && CompleteAllDailyQuest->QuestState == e_QuestState::Claimable)
        return true;
    return std::any_of(AllDailyQuests.begin(), AllDailyQuests.end(),
                       [](const Quest* quest) { return quest->QuestState == e_QuestState::Claimable; });
}

bool QuestSettings::HasClaimableAchievements() const { return ClaimableAchievementCount() > 0; }

void QuestSettings::UpdateClaimableState()
{
    if (PersistantData::Instance && PersistantData::GameState() == e_GameState::Menu)
        if (GUI::GUIMenuManager* menu = GUI::GUIMenuManager::Instance)
            menu->UpdatePlayNewInfoGroup();
}

} // namespace Kav::Metagame::Quests
