#pragma once
// The reminders the game posts (content/notifications.json): each with its text, its delay from
// the moment it is scheduled and a text id whose stable hash is the device's numeric id, so that
// scheduling the same reminder again moves it instead of adding one. Loaded by the host with the
// run content; the registry hands it to the notifications manager.

#include <cstdint>
#include <string>
#include <string_view>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame {

inline constexpr std::string_view NOTIFICATIONS_FILE = "notifications.json";

// FNV-1a over the text's bytes, folded to a non-negative 32-bit number: the same on every start,
// platform and build (std::hash promises none of that).
int32_t StableStringHash(std::string_view text);

struct NotificationData {
    std::string Id;
    std::string Title;
    std::string Text;
    // Seconds from the moment of scheduling.
    int32_t FireTime = 0;

    int32_t IndexId() const { return StableStringHash(Id); }
};

struct NotificationsSettings {
    NotificationData DailyQuestsAvailable;
    NotificationData AchievementsAvailable;
    NotificationData FreeRewardsAvailable;
    NotificationData DailyQuestsRefreshed;
    NotificationData ComeBackToGame;
};

void Read(Eng::ContentReader& reader, NotificationData& data);
// Every id distinct: two reminders under one id would move each other.
void Read(Eng::ContentReader& reader, NotificationsSettings& settings);

} // namespace Kav::Metagame
