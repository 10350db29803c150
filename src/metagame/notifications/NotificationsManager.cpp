/*
 * Passes application events on to the device side and picks the reminders to post. Initialisation
 * publishes the settings pointer first, then registers the channel at most once per object.
 */
#include "metagame/notifications/NotificationsManager.h"

#include "metagame/quests/QuestSettings.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"

namespace Kav::Metagame {

NotificationsManager::~NotificationsManager()
{
    // Another manager may have published its settings since, and clearing without this test would
    // wipe that pointer.
    if (Settings == &m_Settings)
        Settings = nullptr;
}

void NotificationsManager::InitializeNotificationsManager()
{
    StartUpTrace::Record("NotificationsManager.InitializeNotificationsManager");
    Settings = &m_Settings;
    if (!PersistantData::FirstStart() || m_ChannelRegistered)
        return;
    m_Manager.InitializeLocalNotificationsManager();
    m_ChannelRegistered = true;
}

void NotificationsManager::ScheduleNotification(const NotificationData& notification)
{
    m_Manager.ScheduleNotification(notification);
}

void NotificationsManager::OnApplicationPause(bool paused)
{
    if (!paused) {
        m_Manager.OnApplicationResume();
        return;
    }
    ScheduleReminders();
}

void NotificationsManager::OnApplicationQuit() { ScheduleReminders(); }

void NotificationsManager::ScheduleReminders()
{
    // The choice below needs the registry's quest settings, so without a registry not even the
    // come-back reminder is posted.
    if (!PersistantData::Instance)
        return;
    Quests::QuestSettings& quests = PersistantData::GetQuestSettings();
    if (quests.HasClaimableDailyQuests())
        m_Manager.ScheduleNotification(m_Settings.DailyQuestsAvailable);
    if (quests.HasClaimableAchievements())
        m_Manager.ScheduleNotification(m_Settings.AchievementsAvailable);
    // These two need no condition. A pause followed by a quit posts them twice, and the stable id
    // turns the second into a move.
    m_Manager.ScheduleNotification(m_Settings.ComeBackToGame);
    m_Manager.ScheduleNotification(m_Settings.DailyQuestsRefreshed);
}

} // namespace Kav::Metagame
