#pragma once
// Talks to the device's local-notification service (Platform::ILocalNotifications): registers the
// game's channel, schedules a reminder under its stable id (moving one already scheduled), and
// clears the reminders already shown when the game comes back. The host installs the service;
// without one (headless) every call logs nothing more than the one line of InitializeLocalNotif-
// icationsManager and returns. Owned by the NotificationsManager; main thread.

#include "platform/Notifications.h"

#include <array>
#include <string_view>

namespace Kav::Metagame {

struct NotificationData;

class LocalNotificationsManager {
public:
    static constexpr std::string_view CHANNEL_ID = "channel_default";
    static constexpr std::string_view CHANNEL_NAME = "Default Channel";
    static constexpr std::string_view CHANNEL_DESCRIPTION = "Generic notifications";
    static constexpr int32_t CHANNEL_IMPORTANCE = 3;
    static constexpr std::string_view SMALL_ICON = "icon_small";
    static constexpr std::string_view LARGE_ICON = "icon_large";
    static constexpr std::array<float, 4> ACCENT_COLOR{0.11f, 0.74f, 0.89f, 1.0f};

    // Not owned; the host keeps it alive while the game runs. Returns the one installed before.
    static Platform::ILocalNotifications* SetService(Platform::ILocalNotifications* service);
    static Platform::ILocalNotifications* Service();

    // Registers the channel.
    void InitializeLocalNotificationsManager();
    void ScheduleNotification(const NotificationData& notificationData);
    // The game is back in front.
    void OnApplicationResume();
};

} // namespace Kav::Metagame
