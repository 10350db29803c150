#pragma once
// Decides the local reminders: when the game goes to the background (or quits) it schedules the
// come-back and the quests-refreshed reminders, plus the daily-quests and achievements reminders
// when some are ready to claim; when it comes back, the reminders already shown are cleared. The
// free rewards schedule theirs through ScheduleNotification. The channel is registered on the
// first start of the process only. Owned by the registry (PersistantData), which forwards the
// application's pause, resume and quit; main thread.

#include "metagame/notifications/LocalNotificationsManager.h"
#include "metagame/notifications/NotificationData.h"

namespace Kav::Metagame {

class NotificationsManager {
public:
    // The configured reminders, for other parts of the game; set at initialisation.
    static inline const NotificationsSettings* Settings = nullptr;

    NotificationsManager() = default;
    ~NotificationsManager();
    NotificationsManager(const NotificationsManager&) = delete;
    NotificationsManager& operator=(const NotificationsManager&) = delete;

    void SetNotificationsSettings(const NotificationsSettings& settings) { m_Settings = settings; }

    void InitializeNotificationsManager();
    void ScheduleNotification(const NotificationData& notification);
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    bool ChannelRegistered() const { return m_ChannelRegistered; }
    const NotificationsSettings& GetSettings() const { return m_Settings; }

private:
    void ScheduleReminders();

    LocalNotificationsManager m_Manager;
    NotificationsSettings m_Settings;
    bool m_ChannelRegistered = false;
};

} // namespace Kav::Metagame
