/*
 * Keeps notifications in one list whose entries start as Scheduled and turn Delivered when Deliver
 * is given a late enough time, while the cancel calls erase entries outright.
 */
#include "vendors/notifications/ScriptedNotifications.h"

#include <algorithm>

namespace Vendors {

using Platform::e_NotificationStatus;

bool ScriptedNotifications::RegisterChannel(const Platform::NotificationChannel& channel)
{
    if (!m_Answers)
        return false;
    m_Channels.push_back(channel);
    return true;
}

// The id is not checked for duplicates: a repeated one adds a second entry, Status then reports
// the earlier of the two, and Cancel removes both.
void ScriptedNotifications::Schedule(const Platform::ScheduledNotification& notification)
{
    ++m_ScheduleCalls;
    m_Entries.push_back({notification, e_NotificationStatus::Scheduled});
}

e_NotificationStatus ScriptedNotifications::Status(int32_t id) const
{
    for (const Entry& entry : m_Entries)
        if (entry.Notification.Id == id)
            return entry.Status;
    return e_NotificationStatus::Unknown;
}

void ScriptedNotifications::Cancel(int32_t id)
{
    std::erase_if(m_Entries, [id](const Entry& entry) { return entry.Notification.Id == id; });
}

void ScriptedNotifications::CancelAllDisplayed()
{
    std::erase_if(m_Entries, [](const Entry& entry) { return entry.Status == e_NotificationStatus::Delivered; });
}

void ScriptedNotifications::Deliver(Platform::UtcTime now)
{
    // A fire time equal to now counts as due; entries already delivered stay as they are.
    for (Entry& entry : m_Entries)
        if (entry.Status == e_NotificationStatus::Scheduled && entry.Notification.FireTime <= now)
            entry.Status = e_NotificationStatus::Delivered;
}

} // namespace Vendors
