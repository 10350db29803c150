#pragma once
// The equipment: every item kind of the content, the maximum level by rarity, the view's
// transition time, and at run time the owned items (sorted by rarity), the item in each of the
// eight slots and whether the inventory changed since the menu started. The inventory lives in the
// file "inventoryItems" of the data directory, written with the binary serialiser.
//
// Owned by PersistantData and used only while PersistantData::EquipmentUnlocked is on: the menu
// start-up calls InitializeItemSettings (first half) and LoadInventoryItems (second half), losing
// focus or quitting calls SaveInventoryItems. Main thread only.

#include "metagame/equipment/InventoryData.h"
#include "metagame/equipment/Item.h"
#include "metagame/equipment/ItemData.h"
#include "metagame/equipment/e_ItemRarity.h"
#include "metagame/equipment/e_ItemType.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Items {

inline constexpr std::string_view ITEMS_FILE = "items.json";
inline constexpr std::string_view INVENTORY_FILE_NAME = "inventoryItems";

class ItemSettings {
public:
    std::vector<Items::ItemData> AllItemsData;
    int32_t MaxCommonLevel = 10;
    int32_t MaxUncommonLevel = 20;
    int32_t MaxRareLevel = 30;
    int32_t MaxEpicLevel = 40;
    int32_t MaxLegendaryLevel = 50;
    // Seconds an item's frame takes between its list entry and its slot.
    float TransitionDuration = 0.3f;

    // The owned items, highest rarity first after loading.
    std::vector<std::shared_ptr<Item>> InventoryItems;

    ItemSettings() = default;
    // Copy the content only; the copy starts with no items and must be initialised.
    ItemSettings(const ItemSettings& content);
    ItemSettings& operator=(const ItemSettings& content);
    ~ItemSettings();

    // The item kinds by asset name, no items, all slots empty, nothing to save.
    void InitializeItemSettings();
    // Reads the inventory file: records of unknown kinds are skipped with an error line; without a
    // file the inventory stays empty. Then sorts by rarity and orders the views.
    void LoadInventoryItems();
    // Writes every item's record, in list order, when something changed since the start.
    void SaveInventoryItems();
    void AddItemToInventory(const Items::ItemData& newItem, const Items::InventoryData& inventoryData, bool isNewItem);

    int32_t GetMaxLevelByRarity(e_ItemRarity rarity) const;
    Item* GetEquippedItemBySlot(e_ItemType type) const;
    void AssignEquippedItemBySlot(Item* item, e_ItemType type);
    // False (with an error line) when this very item is in its slot; otherwise unequips the slot's
    // other item, animated, marks the inventory changed and allows the equip.
    bool CheckEquipSlot(Item& item);

    const Items::ItemData* FindItemData(std::string_view assetName) const;
    bool SaveRequired() const { return m_SaveRequired; }

private:
    void DropItems();

    std::unordered_map<std::string, const Items::ItemData*> m_ItemDatabase;
    bool m_SaveRequired = false;
    // By e_ItemType: armour, boots, cloak, hands, head, bow, necklace, ring.
    std::array<Item*, ITEM_TYPE_COUNT> m_EquippedItems{};
};

// content/items.json: {"MaxCommonLevel", ..., "MaxLegendaryLevel", "TransitionDuration", "Items"};
// asset names are unique and not empty.
void Read(Eng::ContentReader& reader, ItemSettings& settings);

} // namespace Kav::Metagame::Items
