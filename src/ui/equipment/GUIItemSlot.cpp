/*
 * Shows one item's level, icon, rarity frame and type icon, and passes a press on to the equipment
 * view, which opens the popup for the item set last.
 */
#include "ui/equipment/GUIItemSlot.h"

#include "engine/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/equipment/Item.h"
#include "ui/core/GUICore.h"
#include "ui/equipment/GUIEquipmentView.h"

namespace Kav::Metagame::GUI {

GUIItemSlot::GUIItemSlot(Widgets widgets) : m_Widgets(std::move(widgets)) {}

void GUIItemSlot::InitializeItemSlot(Items::Item& item)
{
    m_Item = &item;
    // The view can be given a new item many times, so the handler is added once and reads m_Item
    // at the press.
    if (Eng::Button* button = m_Widgets.Button.Get(); button && !m_ButtonWired && m_Widgets.OpensPopup) {
        m_ButtonWired = true;
        Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIItemSlot::OnSlotButton));
    }
    m_LevelText = "Lvl " + std::to_string(item.InventoryData.Level);
    if (Eng::Text* level = m_Widgets.LevelText.Get())
        level->SetText(m_LevelText);
    if (Eng::Image* icon = m_Widgets.Icon.Get()) {
        icon->SetColor(Eng::Color::White());
        icon->SetSprite(item.ItemData().Icon);
    }
    const auto rarity = static_cast<std::size_t>(item.InventoryData.Rarity);
    // A rarity outside the array falls back to the first frame: 7 becomes 0.
    if (Eng::Image* frame = m_Widgets.FrameImage.Get())
        frame->SetSprite(m_Widgets.RarityFrames[rarity < m_Widgets.RarityFrames.size() ? rarity : 0]);
    const auto type = static_cast<std::size_t>(item.Type());
    // A type without an icon leaves the sprite as it was.
    if (Eng::Image* typeIcon = m_Widgets.TypeIcon.Get(); typeIcon && type < m_Widgets.TypeIcons.size())
        typeIcon->SetSprite(m_Widgets.TypeIcons[type]);
}

void GUIItemSlot::OnSlotButton()
{
    // Ignored while a frame is moving or before an item has been set.
    if (!GUIEquipmentView::CanInteract || !m_Item)
        return;
    if (GUIEquipmentView* view = GUIEquipmentView::Instance)
        view->ShowItemInfo(*m_Item);
}

} // namespace Kav::Metagame::GUI
