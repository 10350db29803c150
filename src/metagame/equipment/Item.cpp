/*
 * Carries an owned item through set-up, equipping, unequipping and changes of level or rarity,
 * keeping its owner's slots, its view slot and the tower stats in step. InstantiateItem comes
 * first, then InitializeItem, which builds the effects and restores a saved equipped mark. Being
 * equipped and having effects applied are separate states: the first changes at once, the second
 * when the view's move calls back, or at once when there is no view or slot.
 */
#include "metagame/equipment/Item.h"

#include "engine/Log.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/equipment/ItemSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/equipment/GUIEquipmentView.h"
#include "ui/equipment/GUIItemSlot.h"

namespace Kav::Metagame::Items {

namespace {

// Null while there is no PersistantData instance; callers then skip that stat.
Core::Stats::AdvancedStat* TowerStat(Towers::e_TowerStats stat)
{
    return PersistantData::Instance ? PersistantData::GetTowerStats().GetTowerStat(stat) : nullptr;
}

} // namespace

Item::Item(const Items::ItemData& origin, const Items::InventoryData& inventoryData)
    : InventoryData(inventoryData), m_ItemData(&origin)
{
}

Item::~Item() = default;

// The item has to be owned by a shared_ptr, because the move callbacks take weak_from_this(),
// which would otherwise be empty and never lock.
std::shared_ptr<Item> Item::InstantiateItem(const Items::ItemData& origin, const Items::InventoryData& inventoryData)
{
    return std::shared_ptr<Item>(new Item(origin, inventoryData));
}

void Item::InitializeItem()
{
    // Built once, so a second call keeps the same effect objects. m_StatEffects, m_Values and the
    // item data's Stats share one index, which the loops below depend on.
    if (m_StatEffects.empty()) {
        for (const ItemStat& stat : m_ItemData->Stats) {
            Core::Stats::AdvancedStat value = Core::Stats::AdvancedStat::CopyFromStat(stat.Value, 1.0f, 1.0f);
            value.CalculateLeveledValue(InventoryData.Level);
            m_StatEffects.push_back(std::make_unique<Core::Stats::Effects::StatEffect>(value.Value(), stat.Calculation));
            m_Values.push_back(std::move(value));
        }
    }
    m_MaxLevel = m_Owner ? m_Owner->GetMaxLevelByRarity(InventoryData.Rarity) : 0;
    if (GUI::GUIEquipmentView* view = GUI::GUIEquipmentView::Instance)
        m_SlotView = view->CreateItemSlot(*this);
    if (InventoryData.IsEquipped) {
        // EquipItem returns early for an item already marked equipped, so the saved mark is
        // cleared first. If there is no owner or the slot check refuses, the item stays
        // unequipped. The view slot is created before this so that EquipItem can move it.
        InventoryData.IsEquipped = false;
        EquipItem(false);
    }
}

void Item::EquipItem(bool animateTransition)
{
    if (InventoryData.IsEquipped || !m_Owner)
        return;
    if (!m_Owner->CheckEquipSlot(*this))
        return;
    InventoryData.IsEquipped = true;
    m_Owner->AssignEquippedItemBySlot(this, Type());
    GUI::GUIEquipmentView* view = GUI::GUIEquipmentView::Instance;
    GUI::GUIItemSlot* slot = m_SlotView.Get();
    if (!view || !slot) {
        ApplyEffects();
        return;
    }
    // The effects follow the state the item is in when the move ends.
    view->MoveToSlot(*slot, Type(), animateTransition, [item = weak_from_this()] {
        if (auto live = item.lock(); live && live->IsEquipped())
            live->ApplyEffects();
    });
}

void Item::UnequipItem(bool animateTransition)
{
    if (!InventoryData.IsEquipped)
        return;
    InventoryData.IsEquipped = false;
    // Cleared only if this item still holds the slot, so another item assigned there is not thrown
    // out.
    if (m_Owner && m_Owner->GetEquippedItemBySlot(Type()) == this)
        m_Owner->AssignEquippedItemBySlot(nullptr, Type());
    GUI::GUIEquipmentView* view = GUI::GUIEquipmentView::Instance;
    GUI::GUIItemSlot* slot = m_SlotView.Get();
    if (!view || !slot) {
        RemoveEffects();
        return;
    }
    // If the item is equipped and then unequipped before the first move ends, the equip callback
    // sees it unequipped and adds nothing, and RemoveEffects then finds nothing applied. The weak
    // pointer lets the item be destroyed during a move.
    view->MoveToList(*slot, animateTransition, [item = weak_from_this()] {
        if (auto live = item.lock(); live && !live->IsEquipped())
            live->RemoveEffects();
    });
}

void Item::ApplyEffects()
{
    // Makes repeated calls harmless, so an effect is not added twice when several moves finish in
    // a row.
    if (m_EffectsApplied)
        return;
    m_EffectsApplied = true;
    for (std::size_t i = 0; i < m_StatEffects.size(); ++i)
        if (Core::Stats::AdvancedStat* stat = TowerStat(m_ItemData->Stats[i].AffectedStat))
            stat->AddStatEffect(m_StatEffects[i].get());
}

void Item::RemoveEffects()
{
    if (!m_EffectsApplied)
        return;
    m_EffectsApplied = false;
    // Passes the same pointers that ApplyEffects handed over, so m_StatEffects must not be rebuilt
    // in between.
    for (std::size_t i = 0; i < m_StatEffects.size(); ++i)
        if (Core::Stats::AdvancedStat* stat = TowerStat(m_ItemData->Stats[i].AffectedStat))
            stat->RemoveStatEffect(m_StatEffects[i].get());
}

void Item::RemoveEffectsNow() { RemoveEffects(); }

void Item::RefreshEffectValues()
{
    for (std::size_t i = 0; i < m_StatEffects.size() && i < m_Values.size(); ++i) {
        m_Values[i].CalculateLeveledValue(InventoryData.Level);
        // Updated even while unapplied, so a later ApplyEffects adds the current value; the stat
        // itself is told only if it has the effect.
        m_StatEffects[i]->UpdateStatEffect(m_Values[i].Value());
        if (m_EffectsApplied)
            if (Core::Stats::AdvancedStat* stat = TowerStat(m_ItemData->Stats[i].AffectedStat))
                stat->UpdateStatEffect(m_StatEffects[i].get());
    }
}

void Item::SetRarity(e_ItemRarity rarity)
{
    InventoryData.Rarity = rarity;
    // Without an owner the earlier limit is kept, unlike InitializeItem, which falls back to 0.
    m_MaxLevel = m_Owner ? m_Owner->GetMaxLevelByRarity(rarity) : m_MaxLevel;
    if (GUI::GUIItemSlot* slot = m_SlotView.Get())
        slot->InitializeItemSlot(*this);
}

void Item::SetLevel(int32_t level)
{
    // Stored first, because RefreshEffectValues computes from InventoryData.Level.
    InventoryData.Level = level;
    RefreshEffectValues();
    if (GUI::GUIItemSlot* slot = m_SlotView.Get())
        slot->InitializeItemSlot(*this);
}

void Item::SortGUIItem(int32_t index)
{
    if (GUI::GUIEquipmentView* view = GUI::GUIEquipmentView::Instance)
        if (GUI::GUIItemSlot* slot = m_SlotView.Get())
            view->SetListPosition(*slot, index);
}

} // namespace Kav::Metagame::Items
