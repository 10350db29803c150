/*
 * Turns an item type into the fixed text that analytics events carry.
 */
#include "metagame/currencies/e_GAItemType.h"

namespace Kav::Metagame {

std::string_view ToString(e_GAItemType itemType)
{
    // Without a default case, compilers can warn when a new enumerator has no text here; a value
    // outside the enumeration falls through to the empty text.
    switch (itemType) {
    case e_GAItemType::RewardedVideo: return "RewardedVideo";
    case e_GAItemType::Debug: return "Debug";
    case e_GAItemType::Card: return "Card";
    case e_GAItemType::Chest: return "Chest";
    case e_GAItemType::Quest: return "Quest";
    case e_GAItemType::Upgrades: return "Upgrades";
    case e_GAItemType::Gameplay: return "Gameplay";
    case e_GAItemType::Store: return "Store";
    case e_GAItemType::LevelProgression: return "LevelProgression";
    case e_GAItemType::Booster: return "Booster";
    }
    return {};
}

} // namespace Kav::Metagame
