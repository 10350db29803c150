#pragma once
// The desktop's notification service, through the session's notification daemon (libnotify). The
// daemon has no schedule of its own, so this keeps the scheduled reminders and shows each one when
// its time has come while the game runs in the background: the desktop loop calls Update every
// frame. Reminders still waiting when the game quits are not shown. Where no daemon answers (no
// session bus: headless, CI) registration logs one line and everything else does nothing.
//
// Made by the desktop host and installed with LocalNotificationsManager::SetService. Main thread.

#include "platform/Notifications.h"

#include <string>
#include <vector>

namespace Vendors {

class DesktopNotifications final : public Platform::ILocalNotifications {
public:
    explicit DesktopNotifications(std::string applicationName);
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    bool RegisterChannel(const Platform::NotificationChannel& channel) override;
    void Schedule(const Platform::ScheduledNotification& notification) override;
    Platform::e_NotificationStatus Status(int32_t id) const override;
    void Cancel(int32_t id) override;
    void CancelAllDisplayed() override;

    // Shows the reminders due at now.
    void Update(Platform::UtcTime now);
    bool Available() const { return m_Available; }

private:
    struct Pending {
        Platform::ScheduledNotification Notification;
    };
    struct Shown {
        int32_t Id = 0;
        void* Handle = nullptr; // NotifyNotification*
    };

    void Close(Shown& shown);

    std::string m_ApplicationName;
    bool m_Tried = false;
    bool m_Available = false;
    int32_t m_Importance = 3;
    std::vector<Pending> m_Pending;
    std::vector<Shown> m_Shown;
};

} // namespace Vendors
