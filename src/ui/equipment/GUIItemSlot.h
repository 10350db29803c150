#pragma once
// One item's view: the frame that shows the item (its picture, the frame of its rarity, the icon of
// its slot type and its level) and takes the press that opens the item's information, and the list
// entry of the inventory that holds the frame while the item is not equipped. While equipped the
// frame sits on its slot's anchor and the entry is hidden.
//
// Created by the equipment view (GUIEquipmentView) for every owned item, and once inside the
// information popup; lives with the menu scene. Presses arrive in the input phase.

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <array>
#include <string>

namespace Eng {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Eng

namespace Kav::Metagame::Items {
class Item;
}

namespace Kav::Metagame::GUI {

class GUIItemSlot : public Eng::Behaviour {
public:
    struct Widgets {
        // The inventory list's cell; none for the popup's view.
        Eng::Ref<Eng::RectTransform> Entry;
        Eng::Ref<Eng::RectTransform> Frame;
        Eng::Ref<Eng::Button> Button;
        Eng::Ref<Eng::Image> FrameImage;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Image> TypeIcon;
        Eng::Ref<Eng::Text> LevelText;
        // By rarity (the first is the default frame, used for Common).
        std::array<std::string, 5> RarityFrames;
        // By slot type.
        std::array<std::string, 8> TypeIcons;
        // The popup's own view shows an item without opening anything.
        bool OpensPopup = true;
    };

    explicit GUIItemSlot(Widgets widgets);

    // Shows the item; the button is wired once.
    void InitializeItemSlot(Items::Item& item);

    Items::Item* AssignedItem() const { return m_Item; }
    Eng::RectTransform* Entry() const { return m_Widgets.Entry.Get(); }
    Eng::RectTransform* Frame() const { return m_Widgets.Frame.Get(); }
    Eng::Button* GetButton() const { return m_Widgets.Button.Get(); }
    const std::string& LevelText() const { return m_LevelText; }

private:
    void OnSlotButton();

    Widgets m_Widgets;
    Items::Item* m_Item = nullptr;
    bool m_ButtonWired = false;
    std::string m_LevelText;
};

} // namespace Kav::Metagame::GUI
