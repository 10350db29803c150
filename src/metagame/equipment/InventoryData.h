#pragma once
// The stored form of one owned item: one element of the inventory file's array, in the file's
// member order. A plain value; Item copies it in and keeps its equipped mark up to date.

#include "metagame/equipment/e_ItemRarity.h"

#include <cstdint>
#include <string>

namespace Kav::Metagame::Items {

struct InventoryData {
    // The item kind's asset name (ItemData.AssetName).
    std::string ItemID;
    int32_t Level = 1;
    e_ItemRarity Rarity = e_ItemRarity::Common;
    bool IsEquipped = false;

    bool operator==(const InventoryData&) const = default;
};

} // namespace Kav::Metagame::Items
