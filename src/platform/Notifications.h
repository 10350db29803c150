#pragma once
// The device's local-notification service: a channel to post on, notifications scheduled for a
// point in time under an explicit numeric id, their status, cancelling one, and clearing the ones
// already shown. The host installs one implementation (the desktop's notification daemon, a
// scripted one in tests); the game's LocalNotificationsManager calls it on the main thread.

#include "platform/Engine.h"

#include <array>
#include <cstdint>
#include <string>

namespace Platform {

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    // None 0, low 2, default 3, high 4.
    int32_t Importance = 3;
};

struct ScheduledNotification {
    int32_t Id = 0;
    std::string ChannelId;
    std::string Title;
    std::string Text;
    UtcTime FireTime{};
    std::string SmallIcon;
    std::string LargeIcon;
    // Red, green, blue, alpha from 0 to 1.
    std::array<float, 4> AccentColor{1.0f, 1.0f, 1.0f, 1.0f};
};

enum class e_NotificationStatus : int32_t {
    Unknown = 0,   // no such notification (never scheduled, cancelled or cleared)
    Scheduled = 1, // waiting for its time
    Delivered = 2, // shown to the player
};

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    // False when no notification service answers; nothing will be shown then.
    virtual bool RegisterChannel(const NotificationChannel& channel) = 0;
    // Replaces nothing: the caller cancels an id it reuses.
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    virtual e_NotificationStatus Status(int32_t id) const = 0;
    virtual void Cancel(int32_t id) = 0;
    // Clears every notification already shown; scheduled ones stay.
    virtual void CancelAllDisplayed() = 0;
};

} // namespace Platform
