/*
 * Fills the popup's widgets from one item and turns its equip button into an equip or unequip of
 * that item. InitializeItemInfoPopup connects the buttons, SetupItemInfoPopup then runs for each
 * item to be shown, and OnEquipButton acts on the item that the last setup left behind. The texts
 * are also kept as strings, so they can be read even where a widget is missing.
 */
#include "ui/equipment/GUIItemInfoPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "metagame/equipment/Item.h"
#include "ui/core/GUICore.h"
#include "ui/equipment/GUIEquipmentView.h"
#include "ui/equipment/GUIItemSlot.h"
#include "ui/menu/GUIMenuManager.h"

#include <algorithm>

namespace Kav::Metagame::GUI {

GUIItemInfoPopup::GUIItemInfoPopup(Widgets widgets) : m_Widgets(std::move(widgets)) {}

void GUIItemInfoPopup::InitializeItemInfoPopup()
{
    // The equipment view calls this each time it is initialised; a second binding would make one
    // press toggle the item twice.
    if (m_Wired)
        return;
    m_Wired = true;
    const auto bind = [this](const Eng::Ref<Eng::Button>& button, void (GUIItemInfoPopup::*action)()) {
        if (Eng::Button* pressed = button.Get())
            Core::GUI::GUICore::AddOnClick(*pressed, Eng::Delegate<>(this, action));
    };
    bind(m_Widgets.EquipButton, &GUIItemInfoPopup::OnEquipButton);
    bind(m_Widgets.UpgradeButton, &GUIItemInfoPopup::OnUpgradeButton);
    bind(m_Widgets.CloseButton, &GUIItemInfoPopup::OnCloseButton);
    bind(m_Widgets.BackgroundCloseButton, &GUIItemInfoPopup::OnCloseButton);
}

// Takes a snapshot: later changes to the item's level or equipped state show only after another
// call. The item is kept by plain pointer and not owned, so it must outlive its use here.
void GUIItemInfoPopup::SetupItemInfoPopup(Items::Item& item)
{
    m_Item = &item;
    if (GUIItemSlot* slot = m_Widgets.SlotView.Get())
        slot->InitializeItemSlot(item);
    const auto rarity = static_cast<int32_t>(item.InventoryData.Rarity);
    m_RarityText = GUIMenuManager::GetTextByRarity(rarity);
    if (Eng::Text* text = m_Widgets.RarityText.Get()) {
        text->SetText(m_RarityText);
        if (GUIMenuManager* menu = GUIMenuManager::Instance)
            text->SetColor(menu->GetTextColorByRarity(rarity));
    }
    if (Eng::Image* background = m_Widgets.RarityBackground.Get())
        if (GUIMenuManager* menu = GUIMenuManager::Instance)
            background->SetColor(menu->GetBackgroundColorByRarity(rarity));
    if (Eng::Text* name = m_Widgets.NameText.Get())
        name->SetText(item.ItemData().Name);
    if (Eng::Text* description = m_Widgets.DescriptionText.Get())
        description->SetText(item.ItemData().Description);
    const int32_t level = item.InventoryData.Level;
    const int32_t maxLevel = item.MaxLevel();
    m_LevelText = "Level: " + std::to_string(level) + "/" + std::to_string(maxLevel);
    if (Eng::Text* text = m_Widgets.LevelText.Get())
        text->SetText(m_LevelText);
    // The bar shows the level's share of the maximum: 3 of 10 gives 0.3. A maximum of zero gives
    // an empty bar instead of a division by zero, and a level above the maximum fills the bar
    // while the text keeps the real numbers.
    if (Eng::Slider* bar = m_Widgets.LevelBar.Get())
        bar->SetNormalizedValue(maxLevel > 0 ? std::clamp(static_cast<float>(level) / static_cast<float>(maxLevel), 0.0f, 1.0f)
                                             : 0.0f);
    m_EquipText = item.IsEquipped() ? "Unequip" : "Equip";
    if (Eng::Text* text = m_Widgets.EquipButtonText.Get())
        text->SetText(m_EquipText);
}

void GUIItemInfoPopup::OnEquipButton()
{
    // The equipped state is asked for again at the press, not taken from the button's text. The
    // popup closes without waiting for the animated move, and also when no item was set.
    if (Items::Item* item = m_Item) {
        if (item->IsEquipped())
            item->UnequipItem(true);
        else
            item->EquipItem(true);
    }
    HidePopupWindow();
}

} // namespace Kav::Metagame::GUI
