#pragma once
// A notification service for tests: keeps what is scheduled and shown in memory. Deliver(now)
// shows everything due by then, as a device would while the game is away. Main thread only.

#include "platform/Notifications.h"

#include <vector>

namespace Vendors {

class ScriptedNotifications final : public Platform::ILocalNotifications {
public:
    struct Entry {
        Platform::ScheduledNotification Notification;
        Platform::e_NotificationStatus Status = Platform::e_NotificationStatus::Scheduled;
    };

    // A service that answers no registration, as on a machine without a notification daemon.
    explicit ScriptedNotifications(bool answers = true) : m_Answers(answers) {}

    bool RegisterChannel(const Platform::NotificationChannel& channel) override;
    void Schedule(const Platform::ScheduledNotification& notification) override;
    Platform::e_NotificationStatus Status(int32_t id) const override;
    void Cancel(int32_t id) override;
    void CancelAllDisplayed() override;

    // Shows the scheduled notifications due at now.
    void Deliver(Platform::UtcTime now);

    const std::vector<Platform::NotificationChannel>& Channels() const { return m_Channels; }
    // Scheduled and shown ones, in the order scheduled.
    const std::vector<Entry>& Entries() const { return m_Entries; }
    int32_t ScheduleCalls() const { return m_ScheduleCalls; }

private:
    bool m_Answers;
    std::vector<Platform::NotificationChannel> m_Channels;
    std::vector<Entry> m_Entries;
    int32_t m_ScheduleCalls = 0;
};

} // namespace Vendors
