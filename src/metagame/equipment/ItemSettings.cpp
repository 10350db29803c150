/*
 * Builds the player's owned items from the item kinds and the inventory file, and tracks which
 * item sits in each slot. InitializeItemSettings has to run before LoadInventoryItems, because
 * each record finds its kind through the name index filled there. That index and the slots hold
 * raw pointers into AllItemsData and InventoryItems, so they are emptied or rebuilt together with
 * those lists. A change flag, raised by new items and permitted equips, decides whether saving
 * writes the file.
 */
#include "metagame/equipment/ItemSettings.h"

#include "engine/ContentReader.h"
#include "engine/Log.h"
#include "metagame/data/SaveSystem.h"
#include "metagame/data/nrbf/InventoryFile.h"

#include <algorithm>
#include <unordered_set>

namespace Kav::Metagame::Items {

// The name index is left out because its pointers would lead into the source's AllItemsData, and
// the items because each one points back to the settings that own it.
ItemSettings::ItemSettings(const ItemSettings& content)
    : AllItemsData(content.AllItemsData), MaxCommonLevel(content.MaxCommonLevel),
      MaxUncommonLevel(content.MaxUncommonLevel), MaxRareLevel(content.MaxRareLevel),
      MaxEpicLevel(content.MaxEpicLevel), MaxLegendaryLevel(content.MaxLegendaryLevel),
      TransitionDuration(content.TransitionDuration)
{
}

ItemSettings& ItemSettings::operator=(const ItemSettings& content)
{
    // Without this check a self-assignment would drop the whole inventory.
    if (this == &content)
        return *this;
    // Items refer to elements of the old AllItemsData, so they go before that list is overwritten.
    // The index is cleared for the same reason and stays empty until InitializeItemSettings runs.
    DropItems();
    m_ItemDatabase.clear();
    m_SaveRequired = false;
    AllItemsData = content.AllItemsData;
    MaxCommonLevel = content.MaxCommonLevel;
    MaxUncommonLevel = content.MaxUncommonLevel;
    MaxRareLevel = content.MaxRareLevel;
    MaxEpicLevel = content.MaxEpicLevel;
    MaxLegendaryLevel = content.MaxLegendaryLevel;
    TransitionDuration = content.TransitionDuration;
    return *this;
}

ItemSettings::~ItemSettings() { DropItems(); }

void ItemSettings::DropItems()
{
    // The tower stats only point at the effects; take them off before the items go.
    for (const std::shared_ptr<Item>& item : InventoryItems)
        item->RemoveEffectsNow();
    InventoryItems.clear();
    m_EquippedItems.fill(nullptr);
}

void ItemSettings::InitializeItemSettings()
{
    m_ItemDatabase.clear();
    // The index points at the vector's own elements: adding to or reordering AllItemsData
    // afterwards would leave it dangling until the next initialisation.
    for (const Items::ItemData& data : AllItemsData)
        m_ItemDatabase.emplace(data.AssetName, &data);
    DropItems();
    m_SaveRequired = false;
}

void ItemSettings::LoadInventoryItems()
{
    std::optional<std::vector<Items::InventoryData>> records =
        SaveSystem::LoadData<std::vector<Items::InventoryData>>(INVENTORY_FILE_NAME);
    if (records) {
        InventoryItems.reserve(records->size() * 2);
        for (const Items::InventoryData& record : *records) {
            const Items::ItemData* data = FindItemData(record.ItemID);
            if (!data) {
                Eng::Log::Error("Item " + record.ItemID + " cannot be found in the item database!");
                continue;
            }
            // The number comes from the file and may lie outside the enum: 4 passes as Legendary,
            // 5 is refused.
            if (!IsItemRarity(static_cast<int32_t>(record.Rarity))) {
                Eng::Log::Error("Item " + record.ItemID + " has the unknown rarity " +
                                std::to_string(static_cast<int32_t>(record.Rarity)) + " and is skipped");
                continue;
            }
            AddItemToInventory(*data, record, false);
        }
    }
    // Highest rarity first; equal rarities keep the file's order.
    std::stable_sort(InventoryItems.begin(), InventoryItems.end(),
              [](const std::shared_ptr<Item>& a, const std::shared_ptr<Item>& b) {
                  return static_cast<int32_t>(a->InventoryData.Rarity) > static_cast<int32_t>(b->InventoryData.Rarity);
              });
    // Views are placed only now because the items were created in file order, before the sort
    // settled their final positions.
    for (std::size_t i = 0; i < InventoryItems.size(); ++i)
        InventoryItems[i]->SortGUIItem(static_cast<int32_t>(i));
}

void ItemSettings::SaveInventoryItems()
{
    // Saving does not lower the flag, so once something has changed, later calls write again until
    // initialisation or assignment resets it.
    if (!m_SaveRequired)
        return;
    std::vector<Items::InventoryData> records;
    records.reserve(InventoryItems.size());
    for (const std::shared_ptr<Item>& item : InventoryItems)
        records.push_back(item->InventoryData);
    SaveSystem::SaveData(INVENTORY_FILE_NAME, records);
}

void ItemSettings::AddItemToInventory(const Items::ItemData& newItem, const Items::InventoryData& inventoryData,
                                      bool isNewItem)
{
    std::shared_ptr<Item> item = Item::InstantiateItem(newItem, inventoryData);
    // The owner must be set before InitializeItem, which equips an item whose record says so and
    // needs the owner's slots for it.
    item->SetOwner(this);
    InventoryItems.push_back(item);
    item->InitializeItem();
    if (isNewItem)
        m_SaveRequired = true;
}

int32_t ItemSettings::GetMaxLevelByRarity(e_ItemRarity rarity) const
{
    switch (rarity) {
    case e_ItemRarity::Common: return MaxCommonLevel;
    case e_ItemRarity::Uncommon: return MaxUncommonLevel;
    case e_ItemRarity::Rare: return MaxRareLevel;
    case e_ItemRarity::Epic: return MaxEpicLevel;
    case e_ItemRarity::Legendary: return MaxLegendaryLevel;
    }
    // For values outside the enum; records with such a rarity are already skipped on loading.
    return MaxCommonLevel;
}

Item* ItemSettings::GetEquippedItemBySlot(e_ItemType type) const
{
    // The unsigned cast turns a negative type into a huge index, so the single upper bound check
    // rejects both ends.
    const auto index = static_cast<std::size_t>(type);
    return index < m_EquippedItems.size() ? m_EquippedItems[index] : nullptr;
}

void ItemSettings::AssignEquippedItemBySlot(Item* item, e_ItemType type)
{
    const auto index = static_cast<std::size_t>(type);
    if (index < m_EquippedItems.size())
        m_EquippedItems[index] = item;
}

// Only clears the way: the slot is filled separately through AssignEquippedItemBySlot. A refusal
// leaves the slot and the change flag as they were.
bool ItemSettings::CheckEquipSlot(Item& item)
{
    Item* current = GetEquippedItemBySlot(item.Type());
    if (current == &item) {
        Eng::Log::Error("Item " + item.ItemData().Name + " is already equipped!");
        return false;
    }
    if (current)
        current->UnequipItem(true);
    m_SaveRequired = true;
    return true;
}

const Items::ItemData* ItemSettings::FindItemData(std::string_view assetName) const
{
    const auto found = m_ItemDatabase.find(std::string(assetName));
    return found == m_ItemDatabase.end() ? nullptr : found->second;
}

void Read(Eng::ContentReader& reader, ItemSettings& settings)
{
    const Eng::ContentRange level = Eng::AtLeast(1);
    reader.Required("MaxCommonLevel", settings.MaxCommonLevel, level);
    reader.Required("MaxUncommonLevel", settings.MaxUncommonLevel, level);
    reader.Required("MaxRareLevel", settings.MaxRareLevel, level);
    reader.Required("MaxEpicLevel", settings.MaxEpicLevel, level);
    reader.Required("MaxLegendaryLevel", settings.MaxLegendaryLevel, level);
    reader.Required("TransitionDuration", settings.TransitionDuration, Eng::Between(0.0, 5.0));
    reader.Required("Items", settings.AllItemsData);
    std::unordered_set<std::string> names;
    Eng::ContentReader items = reader.Field("Items");
    // A repeated name is reported at its later entry: if items 0 and 3 share one, the failure
    // names element 3. The index could keep only one of them, leaving the other kind unreachable
    // by name.
    for (std::size_t i = 0; i < settings.AllItemsData.size(); ++i)
        if (!names.insert(settings.AllItemsData[i].AssetName).second)
            items.Element(i).Field("AssetName").Fail("a name no other item has");
}

} // namespace Kav::Metagame::Items
