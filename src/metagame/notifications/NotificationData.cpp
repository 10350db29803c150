/*
 * Reads the reminders from content and refuses sets the device could not tell apart. Each entry is
 * read and checked alone first, then the hashed ids are compared across the whole set.
 */
#include "metagame/notifications/NotificationData.h"

#include "engine/ContentReader.h"

#include <array>

namespace Kav::Metagame {

int32_t StableStringHash(std::string_view text)
{
    uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    // Clearing the top bit gives 0 to 2147483647, so 0x80000005 becomes 5.
    return static_cast<int32_t>(hash & 0x7fffffffu);
}

void Read(Eng::ContentReader& reader, NotificationData& data)
{
    reader.Required("Id", data.Id);
    if (data.Id.empty())
        reader.Field("Id").Fail("a non-empty string");
    reader.Required("Title", data.Title);
    reader.Required("Text", data.Text);
    reader.Required("FireTime", data.FireTime, Eng::AtLeast(0));
}

void Read(Eng::ContentReader& reader, NotificationsSettings& settings)
{
    const std::array<std::pair<const char*, NotificationData*>, 5> fields{{
        {"DailyQuestsAvailable", &settings.DailyQuestsAvailable},
        {"AchievementsAvailable", &settings.AchievementsAvailable},
        {"FreeRewardsAvailable", &settings.FreeRewardsAvailable},
        {"DailyQuestsRefreshed", &settings.DailyQuestsRefreshed},
        {"ComeBackToGame", &settings.ComeBackToGame},
    }};
    for (const auto& [name, data] : fields)
        reader.Required(name, *data);
    // Compares hashes rather than texts, so two different ids that happen to share a number are
    // refused as well. Each entry meets only the earlier ones, and the error lands on the later of
    // the two.
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (fields[i].second->IndexId() == fields[j].second->IndexId())
                reader.Field(fields[i].first).Field("Id").Fail(std::string("an id other than ") + fields[j].first + "'s");
}

} // namespace Kav::Metagame
