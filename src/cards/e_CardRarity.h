#pragma once
// A card's rarity: its frame, its colours and its place in the collection's order. Rewards and the
// menu number rarities from 1 (e_CardRarity + 1).

#include <cstdint>
#include <string_view>

namespace Kav::Metagame::Cards {

enum class e_CardRarity : int32_t {
    Uncommon = 0,
    Rare = 1,
    Epic = 2,
    Legendary = 3,
};

inline constexpr int32_t CARD_RARITY_COUNT = 4;

// "Uncommon", "Rare", "Epic" or "Legendary".
std::string_view CardRarityName(e_CardRarity rarity);

} // namespace Kav::Metagame::Cards
