/*
 * Turns a reminder's data into a request to the device's notification service. The service pointer
 * is one variable shared by every manager object in the process, so it has to be installed before
 * registering the channel or scheduling can have an effect. Scheduling derives the numeric id from
 * the reminder, drops a request still waiting under that id and posts a new one on the game's
 * channel.
 */
#include "metagame/notifications/LocalNotificationsManager.h"

#include "engine/Log.h"
#include "core/systems/TimeSystem.h"
#include "metagame/notifications/NotificationData.h"

#include <chrono>

namespace Kav::Metagame {

namespace {

Platform::ILocalNotifications* g_Service = nullptr;

Platform::UtcTime Now() { return Core::Systems::TimeSystem::CurrentTime(); }

} // namespace

Platform::ILocalNotifications* LocalNotificationsManager::SetService(Platform::ILocalNotifications* service)
{
    Platform::ILocalNotifications* previous = g_Service;
    g_Service = service;
    return previous;
}

Platform::ILocalNotifications* LocalNotificationsManager::Service() { return g_Service; }

void LocalNotificationsManager::InitializeLocalNotificationsManager()
{
    if (!g_Service) {
        Eng::Log::Info("Notifications: no notification service on this device; reminders are not scheduled");
        return;
    }
    g_Service->RegisterChannel({std::string(CHANNEL_ID), std::string(CHANNEL_NAME), std::string(CHANNEL_DESCRIPTION),
                                CHANNEL_IMPORTANCE});
}

void LocalNotificationsManager::ScheduleNotification(const NotificationData& notificationData)
{
    if (!g_Service)
        return;
    const int32_t id = notificationData.IndexId();
    // Only a request still waiting is cancelled here; one already on display is left for
    // OnApplicationResume to clear.
    if (g_Service->Status(id) == Platform::e_NotificationStatus::Scheduled)
        g_Service->Cancel(id);
    Platform::ScheduledNotification notification;
    notification.Id = id;
    notification.ChannelId = std::string(CHANNEL_ID);
    notification.Title = notificationData.Title;
    notification.Text = notificationData.Text;
    // The delay counts from this call: 3600 scheduled at 10:00 fires at 11:00, and scheduling
    // again at 10:30 moves it to 11:30.
    notification.FireTime = Now() + std::chrono::seconds(notificationData.FireTime);
    notification.SmallIcon = std::string(SMALL_ICON);
    notification.LargeIcon = std::string(LARGE_ICON);
    notification.AccentColor = ACCENT_COLOR;
    g_Service->Schedule(notification);
}

void LocalNotificationsManager::OnApplicationResume()
{
    if (g_Service)
        g_Service->CancelAllDisplayed();
}

} // namespace Kav::Metagame
