#pragma once
// An owned item's rarity; it decides the item's maximum level and its frame. The numbers are the
// ones stored in the inventory file.

#include <cstdint>

namespace Kav::Metagame::Items {

enum class e_ItemRarity : int32_t {
    Common = 0,
    Uncommon = 1,
    Rare = 2,
    Epic = 3,
    Legendary = 4,
};

inline constexpr int32_t ITEM_RARITY_COUNT = 5;

inline bool IsItemRarity(int32_t value) { return value >= 0 && value < ITEM_RARITY_COUNT; }

} // namespace Kav::Metagame::Items
