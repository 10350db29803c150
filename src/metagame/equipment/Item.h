#pragma once
// One owned item: its stored record (copied in), its kind, its maximum level, the view that shows
// it in the equipment screen and the stat effects it puts on the tower's stat set while equipped
// (one per ItemStat, created once, at the item's level). Equipping goes through the owner
// (ItemSettings), which keeps one item per slot; the effects are added when the view has reached
// the slot and removed when it is back in the list (at once without a view).
//
// Owned by ItemSettings (PersistantData's), so it outlives the menu scene; its view does not, and
// is held weakly. Main thread only: equipping is called from the start-up's inventory load and
// from the information popup's button.

#include "core/stats/AdvancedStat.h"
#include "core/stats/effects/StatEffect.h"
#include "engine/Object.h"
#include "metagame/equipment/InventoryData.h"
#include "metagame/equipment/ItemData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kav::Metagame::GUI {
class GUIItemSlot;
}

namespace Kav::Metagame::Items {

class ItemSettings;

class Item : public std::enable_shared_from_this<Item> {
public:
    Items::InventoryData InventoryData;

    static std::shared_ptr<Item> InstantiateItem(const Items::ItemData& origin, const Items::InventoryData& inventoryData);
    ~Item();

    const Items::ItemData& ItemData() const { return *m_ItemData; }
    int32_t MaxLevel() const { return m_MaxLevel; }
    bool IsEquipped() const { return InventoryData.IsEquipped; }
    e_ItemType Type() const { return m_ItemData->Type; }

    // The owner whose slots and save flag this item uses; set before InitializeItem.
    void SetOwner(ItemSettings* owner) { m_Owner = owner; }
    // Creates the effects at the item's level, its maximum level, its view (when the equipment
    // screen stands) and equips it when its record says so.
    void InitializeItem();
    void EquipItem(bool animateTransition);
    void UnequipItem(bool animateTransition);
    void SetRarity(e_ItemRarity rarity);
    void SetLevel(int32_t level);
    // Puts the view at that position of the inventory list.
    void SortGUIItem(int32_t index);

    GUI::GUIItemSlot* SlotView() const { return m_SlotView.Get(); }
    // Whether the effects sit on the tower stats now.
    bool EffectsApplied() const { return m_EffectsApplied; }
    const std::vector<std::unique_ptr<Core::Stats::Effects::StatEffect>>& StatEffects() const { return m_StatEffects; }
    // Takes the effects off the tower stats at once (the owner drops its items).
    void RemoveEffectsNow();

private:
    Item(const Items::ItemData& origin, const Items::InventoryData& inventoryData);
    void ApplyEffects();
    void RemoveEffects();
    void RefreshEffectValues();

    const Items::ItemData* m_ItemData;
    ItemSettings* m_Owner = nullptr;
    int32_t m_MaxLevel = 0;
    std::vector<Core::Stats::AdvancedStat> m_Values;
    std::vector<std::unique_ptr<Core::Stats::Effects::StatEffect>> m_StatEffects;
    bool m_EffectsApplied = false;
    Eng::Ref<GUI::GUIItemSlot> m_SlotView;
};

} // namespace Kav::Metagame::Items
