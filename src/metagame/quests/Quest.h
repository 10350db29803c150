#pragma once
// One quest at run time: its content (trigger, goals by level, reward) and its progress, level,
// state and daily slot, loaded from and stored to the quest section of the save. QuestSettings owns
// every quest, registers it on its trigger's listener list and calls ProgressQuest for each
// reported event; the quests popup's rows read it and claim it from the input phase. A quest is
// also a leaf of the daily roll table. Main thread only.

#include "core/rolltables/IRollable.h"
#include "metagame/data/e_QuestState.h"
#include "metagame/quests/QuestContent.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Kav::Metagame::Quests {

class QuestSettings;

class Quest final : public Core::RollTables::IRollable, public QuestDefinition {
public:
    Quest() = default;
    Quest(const QuestDefinition& definition, QuestSettings* owner) : QuestDefinition(definition), m_Owner(owner) {}

    e_QuestState QuestState = e_QuestState::Available;
    // From 1.
    int32_t Level = 1;
    // Progress shown against the current goal.
    int32_t CurrentProgress = 0;
    // Position in today's daily set; -1 when not a current daily quest.
    int32_t DailyQuestIndex = -1;
    // Description with the current goal written in.
    std::string GUIDescription;
    // The row showing this quest refreshes through it; empty when none.
    std::function<void()> GUIQuestView;

    // Loads level, total progress, daily slot and state from the save and sets the level up.
    void InitializeQuest();
    void ProgressQuest(int32_t progress);
    // Pays the reward through the reward popup; a levelled quest moves on to its next level.
    void ClaimQuestReward();
    void ResetQuest();
    void SetAsCurrentDailyQuest(int32_t index);
    void AssignGUIQuest(std::function<void()> view) { GUIQuestView = std::move(view); }
    // CurrentProgress over the goal, 0 when the goal is not above 0.
    float GetCurrentProgressPercentage() const;

    int32_t Goal() const;
    bool GoalReached() const { return CurrentProgress >= Goal(); }
    bool IsCurrentDailyQuest() const { return DailyQuestIndex >= 0; }
    // The reward at the current level.
    float Reward() const { return RewardValue.Value(); }
    const std::string& QuestID() const { return m_QuestID; }
    // The stored total progress.
    int32_t TotalProgress() const { return m_Progress; }
    bool ShownGUICompletion() const { return m_ShownGUICompletion; }

    Core::RollTables::IRollable* Roll(int32_t, std::vector<int32_t>*) override { return this; }
    Core::RollTables::IRollable* RollWithSeed(int32_t, const std::vector<int32_t>&, int32_t) override { return this; }
    bool CanBeRolled() const override;

private:
    void SetupLevel();
    void AdvanceLevel();
    void StoreProgress();
    void StoreLevel();
    void StoreState(e_QuestState state);
    void ShowCompletion();

    QuestSettings* m_Owner = nullptr;
    std::string m_QuestID;
    int32_t m_Progress = 0;
    int32_t m_CurrentTrigger = 0;
    bool m_ShownGUICompletion = false;
};

} // namespace Kav::Metagame::Quests
