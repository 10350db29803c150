/*
 * Moves a quest between available, claimable and completed while keeping the save and the menu in
 * step. Initialisation loads the stored record and derives the level's goal text, reward and shown
 * progress from it; progress then accumulates until the goal makes the quest claimable, and a
 * claim either advances the level or completes the quest. m_Progress is the running total that
 * gets saved, whereas CurrentProgress is rebuilt from it by SetupLevel, so Level and m_Progress
 * must be set before that call. State changes after loading go through StoreState, which also
 * refreshes the shared claimable status.
 */
#include "metagame/quests/Quest.h"

#include "core/systems/FormatNumber.h"
#include "core/systems/Rounding.h"
#include "engine/Log.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/QuestsData.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/rewards/RewardData.h"
#include "metagame/state/PersistantData.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/quests/GUIQuestCompletedPopup.h"
#include "ui/rewards/GUIRewardPopup.h"

#include <memory>

namespace Kav::Metagame::Quests {

namespace {

constexpr std::string_view REWARD_ITEM_ID = "QuestReward";

int32_t TutorialPhase()
{
    const GameData* game = PlayerCloudData::Game();
    return game ? game->TutorialPhase : 0;
}

int32_t StateNumber(e_QuestState state) { return static_cast<int32_t>(state); }

} // namespace

// Level counts from 1 and is clamped to the list: with goals 10, 25 and 50, level 2 gives 25 and
// level 5 still gives 50.
int32_t Quest::Goal() const
{
    if (Goals.empty())
        return 0;
    const std::size_t index = static_cast<std::size_t>(std::max(Level, 1)) - 1;
    return Goals[std::min(index, Goals.size() - 1)];
}

// Not capped at 1: progress of 12 against a goal of 10 returns 1.2.
float Quest::GetCurrentProgressPercentage() const
{
    const int32_t goal = Goal();
    return goal > 0 ? static_cast<float>(CurrentProgress) / static_cast<float>(goal) : 0.0f;
}

void Quest::InitializeQuest()
{
    m_QuestID = ID;
    if (Goals.empty())
        Eng::Log::Error(ID + " Quest has no goals!");
    Level = 1;
    m_Progress = 0;
    DailyQuestIndex = -1;
    QuestState = e_QuestState::Available;
    if (QuestsData* saved = PlayerCloudData::Quests()) {
        // A quest the catalogue missed is registered here so that its stores are kept.
        const QuestsData::Quest& record = saved->AddNewQuest(m_QuestID);
        Level = std::max(record.Level, 1);
        m_Progress = record.Progress;
        DailyQuestIndex = record.DailyQuestIndex;
        QuestState = record.State;
        if (QuestState != e_QuestState::Available && QuestState != e_QuestState::Claimable &&
            QuestState != e_QuestState::Completed) {
            Eng::Log::Warning(m_QuestID + ": stored quest state " + std::to_string(StateNumber(QuestState)) +
                              " unknown; read as available");
            // Corrected in memory only; the stored state stays as it was until the next
            // StoreState.
            QuestState = e_QuestState::Available;
        }
    }
    SetupLevel();
    // Catches a total that already meets the goal at load. The check for goals matters because an
    // empty list has goal 0, which zero progress would reach.
    if (QuestState == e_QuestState::Available && !Goals.empty() && GoalReached())
        StoreState(e_QuestState::Claimable);
    if (QuestState == e_QuestState::Claimable)
        QuestSettings::UpdateClaimableState();
}

void Quest::SetupLevel()
{
    m_ShownGUICompletion = false;
    m_CurrentTrigger = 0;
    RewardValue.CalculateLeveledValue(Level);
    const std::string goal = Core::Systems::FormatNumber::NormalFormat(static_cast<float>(Goal()));
    GUIDescription.clear();
    for (char c : Description) {
        if (c == '_')
            GUIDescription += goal;
        else
            GUIDescription += c;
    }
    CurrentProgress = m_Progress;
    // Takes off the goals of the levels already passed. With goals 10 and 25 and a total of 12,
    // level 2 shows 2; when previous progress continues, it shows 12. The size bound covers a
    // saved level beyond the list.
    if (!ContinueWithPreviousProgress)
        for (int32_t lower = 1; lower < Level && lower <= static_cast<int32_t>(Goals.size()); ++lower)
            CurrentProgress -= Goals[static_cast<std::size_t>(lower) - 1];
}

void Quest::ProgressQuest(int32_t progress)
{
    if (QuestState == e_QuestState::Completed)
        return;
    if (QuestState == e_QuestState::Claimable && !RecordProgressWhenClaimable)
        return;
    // Read before StoreState below overwrites QuestState, so the step onto the goal can still be
    // told apart from later recording.
    const bool wasAvailable = QuestState == e_QuestState::Available;
    m_Progress += progress;
    CurrentProgress += progress;
    ++m_CurrentTrigger;

    // Once the goal is met, each call saves at once. Below it, calls rather than amounts are
    // counted: with SaveEveryTrigger at 5, four calls live only in memory and the fifth writes the
    // total.
    if (!Goals.empty() && GoalReached()) {
        StoreProgress();
        StoreState(e_QuestState::Claimable);
        // Shown on the step onto the goal only: a claimable quest keeps recording in later scenes,
        // which must not show its banner again.
        if (wasAvailable)
            ShowCompletion();
        // Only the step onto the goal counts as completing a daily quest: a claimable quest that
        // keeps recording must not complete the day's set over and over.
        if (wasAvailable && IsCurrentDailyQuest() && m_Owner) {
            // The single-quest event goes out first because it can itself progress
            // CompleteAllDailyQuest; that quest's state is therefore read only afterwards.
            m_Owner->QuestTrigger(e_QuestTrigger::CompleteDailyQuest, 1);
            if (m_Owner->CompleteAllDailyQuest &&
                m_Owner->CompleteAllDailyQuest->QuestState == e_QuestState::Claimable)
                m_Owner->QuestTrigger(e_QuestTrigger::CompleteAllDailyQuests, 1);
        }
    } else if (m_CurrentTrigger >= SaveEveryTrigger) {
        m_CurrentTrigger = 0;
        StoreProgress();
    }
    if (GUIQuestView)
        GUIQuestView();
}

void Quest::ClaimQuestReward()
{
    if (QuestState != e_QuestState::Claimable)
        return;
    // Taken before AdvanceLevel, which recalculates RewardValue for the next level.
    const float value = Reward();
    const bool isDaysQuest = m_Owner && m_Owner->CompleteAllDailyQuestDays == this;
    // Without a chest callback, or when it returns false, the days quest falls through to the
    // ordinary reward.
    if (isDaysQuest && m_Owner->OpenDaysQuestChest && m_Owner->OpenDaysQuestChest(*this)) {
        // The chest shows its own rewards.
    } else if (PersistantData::Instance) {
        auto reward = std::make_shared<Rewards::RewardDataBasic>(
            RewardType, Core::Systems::FormatNumber::Format(Core::Systems::FormatNumber::c_TwoDecimalFormat, value));
        reward->ProcessRewardDataBasic(value, e_GAItemType::Quest, std::string(REWARD_ITEM_ID));
        // The reward has already been processed here; a null popup skips only its display.
        if (GUI::GUIRewardPopup* popup = GUI::GUIMenuManager::RewardPopup) {
            popup->AddRewardToStack(std::move(reward));
            popup->ShowRewardsInStack();
        }
    } else {
        Eng::Log::Error(m_QuestID + " claimed without the registry; the reward is not paid");
    }
    if (m_Owner)
        m_Owner->CountClaim();
    // With three goals, claims at levels 1 and 2 advance and the claim at level 3 completes the
    // quest.
    if (Goals.size() > 1 && Level < static_cast<int32_t>(Goals.size()))
        AdvanceLevel();
    else
        StoreState(e_QuestState::Completed);
    if (GUIQuestView)
        GUIQuestView();
}

void Quest::AdvanceLevel()
{
    ++Level;
    SetupLevel();
    StoreProgress();
    StoreLevel();
    // The total is kept across levels, so a surplus can meet the next goal immediately: goals 10
    // and 25 with a total of 40 leave 30 at level 2, claimable again without a banner.
    if (GoalReached()) {
        StoreState(e_QuestState::Claimable);
    } else {
        StoreState(e_QuestState::Available);
        m_ShownGUICompletion = false;
    }
}

void Quest::ResetQuest()
{
    CurrentProgress = 0;
    m_ShownGUICompletion = false;
    Level = 1;
    m_Progress = 0;
    m_CurrentTrigger = 0;
    DailyQuestIndex = -1;
    if (QuestsData* saved = PlayerCloudData::Quests())
        saved->SaveQuestDailyQuestIndex(m_QuestID, -1);
    StoreProgress();
    StoreLevel();
    StoreState(e_QuestState::Available);
    // Runs last to rebuild the goal text, reward and shown progress from the level and total reset
    // above.
    SetupLevel();
}

void Quest::SetAsCurrentDailyQuest(int32_t index)
{
    DailyQuestIndex = index;
    if (QuestsData* saved = PlayerCloudData::Quests())
        saved->SaveQuestDailyQuestIndex(m_QuestID, index);
}

bool Quest::CanBeRolled() const
{
    if (IsCurrentDailyQuest())
        return false;
    // An unset callback, like a missing owner, counts as not owning the card, so the quest is not
    // rolled.
    const auto owns = [](const std::function<bool()>& check) { return check && check(); };
    if (Trigger == e_QuestTrigger::UseActiveCard)
        return m_Owner && owns(m_Owner->HasActiveCard);
    if (Trigger == e_QuestTrigger::UpgradeCard)
        return m_Owner && owns(m_Owner->HasPassiveOrActiveCard);
    return true;
}

void Quest::StoreProgress()
{
    if (QuestsData* saved = PlayerCloudData::Quests())
        saved->SaveQuestProgress(m_QuestID, m_Progress);
}

void Quest::StoreLevel()
{
    if (QuestsData* saved = PlayerCloudData::Quests())
        saved->SaveQuestLevel(m_QuestID, Level);
}

void Quest::StoreState(e_QuestState state)
{
    // Compares the old state too, so leaving claimable also triggers the refresh, which runs once
    // the field and save hold the new state.
    const bool claimableInvolved = state == e_QuestState::Claimable || QuestState == e_QuestState::Claimable;
    QuestState = state;
    if (QuestsData* saved = PlayerCloudData::Quests())
        saved->SaveQuestState(m_QuestID, StateNumber(state));
    if (claimableInvolved)
        QuestSettings::UpdateClaimableState();
}

void Quest::ShowCompletion()
{
    // A banner held back by the tutorial phase leaves the flag unset; missing game data reads as
    // phase 0 and holds it back too.
    if (TutorialPhase() <= 0 || m_ShownGUICompletion)
        return;
    m_ShownGUICompletion = true;
    if (GUI::GUIQuestCompletedPopup* popup = GUI::GUIQuestCompletedPopup::ForGameState(PersistantData::GameState()))
        popup->AddQuestToQueue(*this);
}

} // namespace Kav::Metagame::Quests
