/*
 * Plays quest-completed notices one at a time. AddQuestToQueue copies what a notice needs into a
 * queue and starts the PlayQueue sequence if none is running; that one sequence then shows, hides
 * and removes entries until the queue is empty. Awake and OnDestroy keep one static pointer per
 * scene up to date, through which ForGameState finds the popup.
 */
#include "ui/quests/GUIQuestCompletedPopup.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "metagame/quests/Quest.h"
#include "ui/core/GUIGroup.h"

namespace Kav::Metagame::GUI {

// Every state other than Menu gives the run's popup.
GUIQuestCompletedPopup* GUIQuestCompletedPopup::ForGameState(Metagame::e_GameState state)
{
    return state == Metagame::e_GameState::Menu ? s_Menu : s_Run;
}

void GUIQuestCompletedPopup::Awake()
{
    (m_Scene == Metagame::e_GameState::Menu ? s_Menu : s_Run) = this;
}

void GUIQuestCompletedPopup::OnDestroy()
{
    GUIQuestCompletedPopup*& slot = m_Scene == Metagame::e_GameState::Menu ? s_Menu : s_Run;
    // Clears the slot only if it still points here, so that a popup which registered later for the
    // same scene is not unpublished by the old one's destruction.
    if (slot == this)
        slot = nullptr;
}

void GUIQuestCompletedPopup::AddQuestToQueue(const Quests::Quest& quest)
{
    // A copy of the words: the queue plays on after the quest moved on to its next level.
    const bool daily = quest.IsCurrentDailyQuest();
    m_Queue.push_back({std::string(daily ? DAILY_TITLE : ACHIEVEMENT_TITLE), quest.GUIDescription, quest.Icon, daily});
    // m_Playing allows a single sequence at a time; a quest added while one runs is picked up by
    // its loop.
    if (!m_Playing) {
        m_Playing = true;
        StartSequence(PlayQueue(), "GUIQuestCompletedPopup.PlayQueue");
    }
}

Eng::Sequence GUIQuestCompletedPopup::PlayQueue()
{
    // One notice takes 0.2 + 2.5 + 0.1 = 2.8 s, so two queued together take 5.6 s. The entry stays
    // at the front until its gap has passed, so QueuedQuests still counts the one on screen.
    while (!m_Queue.empty()) {
        co_await Eng::WaitReal(START_DELAY_SECONDS);
        const Notice notice = m_Queue.front();
        m_Title = notice.Title;
        m_Description = notice.Description;
        if (Eng::Text* title = m_Widgets.Title.Get())
            title->SetText(notice.Title);
        if (Eng::Text* description = m_Widgets.Description.Get())
            description->SetText(notice.Description);
        if (Eng::Image* icon = m_Widgets.Icon.Get()) {
            icon->SetSprite(notice.Icon);
            // Set for both kinds, since the same image is reused and would otherwise keep the
            // daily scale for a following achievement.
            const float scale = notice.Daily ? DAILY_ICON_SCALE : 1.0f;
            icon->GetTransform().SetLocalScale(Eng::Vector3(scale, scale, 1.0f));
        }
        ++m_NoticesShown;
        // Shown without counting as an open popup: the notice must not block the menu's swipes.
        if (Core::GUI::GUIGroup* group = Group())
            group->ShowGroup(true);
        Audio::AudioManager::PlaySound(Audio::AudioClips::QuestComplete);
        co_await Eng::WaitReal(SHOW_SECONDS);
        // Fetched again after the wait instead of keeping the pointer across it, as the group may
        // have changed in the meantime.
        if (Core::GUI::GUIGroup* group = Group())
            group->ShowGroup(false);
        co_await Eng::WaitReal(GAP_SECONDS);
        m_Queue.pop_front();
    }
    // Nothing suspends between the last empty check and this line, so no quest can be queued in
    // between and left unplayed.
    m_Playing = false;
}

} // namespace Kav::Metagame::GUI
