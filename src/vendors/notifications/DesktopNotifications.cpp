/*
 * Shows scheduled reminders through libnotify, where it is built in and a notification service
 * answers. RegisterChannel has to succeed first, as Schedule drops reminders until then. Accepted
 * ones wait in m_Pending until a call to Update finds them due; there is no timer here, so Update
 * must be called regularly. Those shown move to m_Shown, which keeps their handles until they are
 * cancelled or the object is destroyed.
 */
#include "vendors/notifications/DesktopNotifications.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#ifdef KAV_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace Vendors {

namespace {

using Platform::e_NotificationStatus;

// A session bus to reach a daemon on; without one libnotify would only fail later, or start a bus
// of its own.
bool SessionBusPresent()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    // With XDG_RUNTIME_DIR set to /run/user/1000, this looks for /run/user/1000/bus. The
    // error_code overload makes a failed lookup return false instead of throwing.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
    }
    return false;
}

} // namespace

DesktopNotifications::DesktopNotifications(std::string applicationName) : m_ApplicationName(std::move(applicationName))
{
}

DesktopNotifications::~DesktopNotifications()
{
    // Notifications are closed before notify_uninit, while libnotify is still usable.
    for (Shown& shown : m_Shown)
        Close(shown);
#ifdef KAV_HAVE_LIBNOTIFY
    if (m_Available)
        notify_uninit();
#endif
}

bool DesktopNotifications::RegisterChannel(const Platform::NotificationChannel& channel)
{
    // Updated on each call, while the service is probed only on the first; a failed probe is not
    // repeated.
    m_Importance = channel.Importance;
    if (m_Tried)
        return m_Available;
    m_Tried = true;
#ifdef KAV_HAVE_LIBNOTIFY
    if (SessionBusPresent() && notify_init(m_ApplicationName.c_str())) {
        char* name = nullptr;
        // notify_init can succeed with no daemon running, so a reply to this query is the actual
        // test. The returned name is ours to free.
        if (notify_get_server_info(&name, nullptr, nullptr, nullptr)) {
            g_free(name);
            m_Available = true;
            return true;
        }
        // Balances notify_init here, because the destructor only does so when m_Available is set.
        notify_uninit();
    }
#endif
    Eng::Log::Info("Notifications: no desktop notification service answers; reminders are not shown");
    return false;
}

void DesktopNotifications::Schedule(const Platform::ScheduledNotification& notification)
{
    if (m_Available)
        m_Pending.push_back({notification});
}

e_NotificationStatus DesktopNotifications::Status(int32_t id) const
{
    // Pending entries are checked first, so an id that was shown and then scheduled again reports
    // Scheduled.
    for (const Pending& pending : m_Pending)
        if (pending.Notification.Id == id)
            return e_NotificationStatus::Scheduled;
    for (const Shown& shown : m_Shown)
        if (shown.Id == id)
            return e_NotificationStatus::Delivered;
    return e_NotificationStatus::Unknown;
}

void DesktopNotifications::Cancel(int32_t id)
{
    std::erase_if(m_Pending, [id](const Pending& pending) { return pending.Notification.Id == id; });
    // Closing needs the handle, so it comes before the entries are erased.
    for (Shown& shown : m_Shown)
        if (shown.Id == id)
            Close(shown);
    std::erase_if(m_Shown, [id](const Shown& shown) { return shown.Id == id; });
}

void DesktopNotifications::CancelAllDisplayed()
{
    for (Shown& shown : m_Shown)
        Close(shown);
    m_Shown.clear();
}

void DesktopNotifications::Update(Platform::UtcTime now)
{
    if (!m_Available || m_Pending.empty())
        return;
    for (auto it = m_Pending.begin(); it != m_Pending.end();) {
        // A reminder due exactly now is shown.
        if (it->Notification.FireTime > now) {
            ++it;
            continue;
        }
#ifdef KAV_HAVE_LIBNOTIFY
        const Platform::ScheduledNotification& due = it->Notification;
        NotifyNotification* notification = notify_notification_new(due.Title.c_str(), due.Text.c_str(), nullptr);
        // Importance 4 and above is critical, 3 normal, 2 and below low, using the channel
        // registered last.
        notify_notification_set_urgency(notification, m_Importance >= 4   ? NOTIFY_URGENCY_CRITICAL
                                                      : m_Importance <= 2 ? NOTIFY_URGENCY_LOW
                                                                          : NOTIFY_URGENCY_NORMAL);
        GError* error = nullptr;
        if (notify_notification_show(notification, &error)) {
            // On success m_Shown takes over the reference, which Close releases; on failure it is
            // released right here.
            m_Shown.push_back({due.Id, notification});
        } else {
            Eng::Log::Warning(std::string("Notifications: a reminder could not be shown: ") +
                              (error ? error->message : "unknown error"));
            g_object_unref(notification);
        }
        if (error)
            g_error_free(error);
#endif
        // Runs last because due refers into this element. A reminder that failed to show is
        // removed too, so it is not retried.
        it = m_Pending.erase(it);
    }
}

void DesktopNotifications::Close(Shown& shown)
{
#ifdef KAV_HAVE_LIBNOTIFY
    if (auto* notification = static_cast<NotifyNotification*>(shown.Handle)) {
        notify_notification_close(notification, nullptr);
        g_object_unref(notification);
    }
#endif
    // Clearing the handle makes a second Close harmless.
    shown.Handle = nullptr;
}

} // namespace Vendors
