#pragma once
// The item types that currency changes report to analytics, sent by their names.

#include <cstdint>
#include <string_view>

namespace Kav::Metagame {

enum class e_GAItemType : int32_t {
    RewardedVideo = 1,
    Debug = 2,
    Card = 3,
    Chest = 4,
    Quest = 5,
    Upgrades = 6,
    Gameplay = 7,
    Store = 8,
    LevelProgression = 9,
    Booster = 10,
};

// The member's name ("Gameplay"); empty for values outside the enumeration.
std::string_view ToString(e_GAItemType itemType);

} // namespace Kav::Metagame
