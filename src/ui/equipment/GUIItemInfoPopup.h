#pragma once
// The item's details: its view, the rarity's name on the rarity's colours, name, description, the
// level against the maximum with a bar, and the equip button ("Equip" or "Unequip") that toggles
// the item, animated, and closes the popup. The upgrade button does nothing (items have no upgrade
// rule); both close buttons (the cross and the backdrop) close the popup.
//
// Built with the equipment view into the menu's popup container; the view opens it from an item's
// press. Presses arrive in the input phase.

#include "ui/core/GUIPopupWindow.h"

#include "engine/Object.h"

#include <string>

namespace Eng {
class Button;
class Image;
class Slider;
class Text;
} // namespace Eng

namespace Kav::Metagame::Items {
class Item;
}

namespace Kav::Metagame::GUI {

class GUIItemSlot;

class GUIItemInfoPopup : public GUIPopupWindow {
public:
    struct Widgets {
        Eng::Ref<GUIItemSlot> SlotView;
        Eng::Ref<Eng::Text> RarityText;
        Eng::Ref<Eng::Image> RarityBackground;
        Eng::Ref<Eng::Text> NameText;
        Eng::Ref<Eng::Text> DescriptionText;
        Eng::Ref<Eng::Text> LevelText;
        Eng::Ref<Eng::Slider> LevelBar;
        Eng::Ref<Eng::Button> EquipButton;
        Eng::Ref<Eng::Text> EquipButtonText;
        Eng::Ref<Eng::Button> UpgradeButton;
        Eng::Ref<Eng::Button> CloseButton;
        Eng::Ref<Eng::Button> BackgroundCloseButton;
    };

    explicit GUIItemInfoPopup(Widgets widgets);

    // Wires the buttons once.
    void InitializeItemInfoPopup();
    void SetupItemInfoPopup(Items::Item& item);

    Items::Item* ShownItem() const { return m_Item; }
    const std::string& RarityText() const { return m_RarityText; }
    const std::string& LevelText() const { return m_LevelText; }
    const std::string& EquipText() const { return m_EquipText; }

private:
    void OnEquipButton();
    void OnUpgradeButton() {}
    void OnCloseButton() { HidePopupWindow(); }

    Widgets m_Widgets;
    Items::Item* m_Item = nullptr;
    bool m_Wired = false;
    std::string m_RarityText;
    std::string m_LevelText;
    std::string m_EquipText;
};

} // namespace Kav::Metagame::GUI
