#pragma once
// The eight equipment slots; an item kind belongs to exactly one. The numbers are stable: content
// and the slot anchors of the equipment screen are ordered by them.

#include <cstdint>

namespace Kav::Metagame::Items {

enum class e_ItemType : int32_t {
    Armor = 0,
    Boots = 1,
    Cloak = 2,
    Hands = 3,
    Head = 4,
    Bow = 5,
    Necklace = 6,
    Ring = 7,
};

inline constexpr int32_t ITEM_TYPE_COUNT = 8;

} // namespace Kav::Metagame::Items
