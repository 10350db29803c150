#pragma once
// The equipment tab's screen as content (content/layouts/equipment_view.json) and its builder: the
// title, the tower picture with the eight slot anchors around it (armour, boots, cloak, hands,
// head, bow, necklace, ring), the inventory list's area and grid, the look of an item's view, the
// words of an empty inventory, and the item information popup. The layout is loaded by the host
// with the menu screen's; the menu screen's builder builds the view into the equipment tab when
// the equipment switch is on.

#include "ui/layout/WidgetLayout.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace Eng {
class ContentReader;
class Engine;
class GameObject;
} // namespace Eng

namespace Kav::Metagame::GUI {

class GUIEquipmentView;

inline constexpr std::string_view EQUIPMENT_VIEW_LAYOUT_FILE = "layouts/equipment_view.json";

struct ItemSlotLayout {
    // The list entry's cell; the frame fills it.
    Gameplay::GUI::ImageLayout Entry;
    Gameplay::GUI::ImageLayout Frame;
    Gameplay::GUI::ImageLayout Icon;
    Gameplay::GUI::ImageLayout TypeIcon;
    Gameplay::GUI::TextLayout Level;
    // Common (the default frame), uncommon, rare, epic, legendary.
    std::array<std::string, 5> RarityFrames;
    // By slot: armour, boots, cloak, hands, head, bow, necklace, ring.
    std::array<std::string, 8> TypeIcons;
};

struct ItemInfoPopupLayout {
    Gameplay::GUI::ImageLayout Dimmer;
    Gameplay::GUI::ImageLayout Window;
    Gameplay::GUI::ImageLayout RarityBackground;
    Gameplay::GUI::TextLayout RarityText;
    // Where the item's view stands in the window (its size is the item view's).
    Gameplay::GUI::WidgetRect SlotView;
    Gameplay::GUI::TextLayout Name;
    Gameplay::GUI::TextLayout Description;
    Gameplay::GUI::TextLayout Level;
    Gameplay::GUI::BarLayout LevelBar;
    Gameplay::GUI::ButtonLayout EquipButton;
    Gameplay::GUI::ButtonLayout UpgradeButton;
    Gameplay::GUI::ButtonLayout CloseButton;
};

struct EquipmentViewLayout {
    Gameplay::GUI::TextLayout Title;
    std::string TitleText;
    Gameplay::GUI::ImageLayout Tower;
    // By slot type; each anchor is drawn as its empty slot.
    std::array<Gameplay::GUI::ImageLayout, 8> SlotAnchors;
    // The slot type's icon drawn in an empty anchor (its sprite comes from ItemSlot.TypeIcons).
    Gameplay::GUI::ImageLayout SlotIcon;
    Gameplay::GUI::ImageLayout Inventory;
    Gameplay::GUI::TextLayout InventoryTitle;
    std::string InventoryTitleText;
    // The scrolling part of the inventory panel.
    Gameplay::GUI::WidgetRect InventoryList;
    // The list's cells: the first cell's centre from the list's top-left corner, the step
    // between cells, and the cells per row.
    Eng::Vector2 FirstCell;
    Eng::Vector2 CellStep;
    int32_t Columns = 5;
    Gameplay::GUI::TextLayout EmptyText;
    std::string EmptyMessage;
    ItemSlotLayout ItemSlot;
    ItemInfoPopupLayout InfoPopup;
};

// Every field required.
void Read(Eng::ContentReader& reader, EquipmentViewLayout& layout);
std::string LoadEquipmentViewLayout(const std::filesystem::path& contentDir, EquipmentViewLayout& layout);

// The view under view (the equipment tab's group), its popup under popups. The layout is read only
// during the call.
GUIEquipmentView* BuildEquipmentView(Eng::Engine& engine, Eng::GameObject& view, Eng::GameObject& popups,
                                     const EquipmentViewLayout& layout);

} // namespace Kav::Metagame::GUI
