/*
 * Reads the equipment screen's layout from content and builds the widget tree from it. The small
 * builders create the objects and collect pointers to them in Widgets structures, which are moved
 * into the view, slot and popup components once filled. The popup is built under its own parent
 * and handed to the view. Inventory entries are not built here: the view receives a function that
 * makes one on demand. Arrays by slot type share one order, from armor to ring, across the
 * content, the anchors and the icons.
 */
#include "ui/equipment/EquipmentViewBuilder.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "ui/core/GUIGroup.h"
#include "ui/equipment/GUIEquipmentView.h"
#include "ui/equipment/GUIItemInfoPopup.h"
#include "ui/equipment/GUIItemSlot.h"

#include <memory>

namespace Kav::Metagame::GUI {

namespace {

using Gameplay::GUI::CreateLayoutButton;
using Gameplay::GUI::CreateLayoutImage;
using Gameplay::GUI::CreateLayoutRect;
using Gameplay::GUI::CreateLayoutText;
using Gameplay::GUI::ImageLayout;
using Gameplay::GUI::ReadBar;
using Gameplay::GUI::ReadButton;
using Gameplay::GUI::ReadImage;
using Gameplay::GUI::ReadRect;
using Gameplay::GUI::ReadText;
using Gameplay::GUI::ReadVector;

// Reads a content array whose length must match the layout's array; what describes the expected
// content for the failure message. The read function gets each element's reader together with the
// entry it fills.
template <std::size_t N, class T, class F>
void ReadFixedArray(Eng::ContentReader reader, std::array<T, N>& out, F&& read, std::string_view what)
{
    if (reader.ArraySize() != N)
        reader.Fail(what);
    for (std::size_t i = 0; i < N; ++i)
        read(reader.Element(i), out[i]);
}

// These two adapt a single element to the form ReadFixedArray calls, taking the reader by value.
void ReadString(Eng::ContentReader reader, std::string& out) { reader.Get(out); }
void ReadImageElement(Eng::ContentReader reader, ImageLayout& out) { reader.Get(out, ReadImage); }

void ReadItemSlot(Eng::ContentReader& reader, ItemSlotLayout& slot)
{
    reader.Required("Entry", slot.Entry, ReadImage);
    reader.Required("Frame", slot.Frame, ReadImage);
    reader.Required("Icon", slot.Icon, ReadImage);
    reader.Required("TypeIcon", slot.TypeIcon, ReadImage);
    reader.Required("Level", slot.Level, ReadText);
    ReadFixedArray(reader.Field("RarityFrames"), slot.RarityFrames, ReadString,
                   "an array of 5 sprite names: common, uncommon, rare, epic, legendary");
    // An entry's position is its sole key, so sprite names in the wrong order pass the length
    // check and show the wrong pictures. BuildEquipmentView uses the same index for the empty
    // slots' icons.
    ReadFixedArray(reader.Field("TypeIcons"), slot.TypeIcons, ReadString,
                   "an array of 8 sprite names: armor, boots, cloak, hands, head, bow, necklace, ring");
}

void ReadInfoPopup(Eng::ContentReader& reader, ItemInfoPopupLayout& popup)
{
    reader.Required("Dimmer", popup.Dimmer, ReadImage);
    reader.Required("Window", popup.Window, ReadImage);
    reader.Required("RarityBackground", popup.RarityBackground, ReadImage);
    reader.Required("RarityText", popup.RarityText, ReadText);
    reader.Required("SlotView", popup.SlotView, ReadRect);
    reader.Required("Name", popup.Name, ReadText);
    reader.Required("Description", popup.Description, ReadText);
    reader.Required("Level", popup.Level, ReadText);
    reader.Required("LevelBar", popup.LevelBar, ReadBar);
    reader.Required("EquipButton", popup.EquipButton, ReadButton);
    reader.Required("UpgradeButton", popup.UpgradeButton, ReadButton);
    reader.Required("CloseButton", popup.CloseButton, ReadButton);
}

// A picture that takes no touches, so an icon lying on a frame or a button does not catch the
// press meant for what is under it. Images that must take presses, such as the slot frame and the
// dimmer, are made with CreateLayoutImage directly.
Eng::Image& Picture(Eng::Engine& engine, Eng::GameObject& parent, std::string name, const ImageLayout& layout)
{
    Eng::Image& image = CreateLayoutImage(engine, parent, std::move(name), layout);
    image.SetRaycastTarget(false);
    return image;
}

// The label counterpart of Picture, also transparent to touches. Text that depends on an item is
// left empty here, while fixed titles pass their words from the layout.
Eng::Text& Words(Eng::Engine& engine, Eng::GameObject& parent, std::string name,
                 const Gameplay::GUI::TextLayout& layout, std::string text = {})
{
    Eng::Text& label = CreateLayoutText(engine, parent, std::move(name), layout, std::move(text));
    label.SetRaycastTarget(false);
    return label;
}

// The frame with its picture, type icon and level; the frame image takes the press.
GUIItemSlot::Widgets BuildFrame(Eng::Engine& engine, Eng::GameObject& parent, const ItemSlotLayout& layout)
{
    GUIItemSlot::Widgets widgets;
    Eng::Image& frame = CreateLayoutImage(engine, parent, "Frame", layout.Frame);
    Eng::GameObject& object = frame.GetGameObject();
    widgets.Frame = object.GetComponent<Eng::RectTransform>();
    widgets.FrameImage = &frame;
    widgets.Button = object.AddComponent<Eng::Button>();
    widgets.Icon = &Picture(engine, object, "Icon", layout.Icon);
    widgets.TypeIcon = &Picture(engine, object, "TypeIcon", layout.TypeIcon);
    widgets.LevelText = &Words(engine, object, "Level", layout.Level);
    // The rarity frame and the type icon depend on the item shown, so the slot gets the full
    // tables of names and not one chosen sprite.
    widgets.RarityFrames = layout.RarityFrames;
    widgets.TypeIcons = layout.TypeIcons;
    return widgets;
}

// Builds one inventory entry: a cell that takes no touches, with the pressable frame inside it.
// The GUIItemSlot sits on the frame's object, not on the cell, and knows the cell through Entry.
GUIItemSlot* BuildItemSlot(Eng::Engine& engine, Eng::GameObject& content, const ItemSlotLayout& layout)
{
    Eng::Image& entry = Picture(engine, content, "Item", layout.Entry);
    GUIItemSlot::Widgets widgets = BuildFrame(engine, entry.GetGameObject(), layout);
    widgets.Entry = entry.GetGameObject().GetComponent<Eng::RectTransform>();
    // The frame's object is found before the constructor can empty widgets, because C++17
    // evaluates the object of a call before its arguments.
    return widgets.Frame->GetGameObject().AddComponent<GUIItemSlot>(std::move(widgets));
}

// Builds the popup hidden. The root stretches over its parent and carries the group that fades it;
// the dimmer and the window are siblings under it, and the details are children of the window.
GUIItemInfoPopup* BuildInfoPopup(Eng::Engine& engine, Eng::GameObject& parent, const EquipmentViewLayout& layout)
{
    const ItemInfoPopupLayout& look = layout.InfoPopup;
    Eng::RectTransform& rect = Eng::CreateUiObject(engine, "ItemInfoPopup", parent);
    rect.StretchToParent();
    Eng::GameObject& root = rect.GetGameObject();
    root.AddComponent<Eng::CanvasGroup>();
    auto* group = root.AddComponent<Core::GUI::GUIGroup>();

    GUIItemInfoPopup::Widgets widgets;
    // The backdrop takes every touch behind the window and closes the popup.
    Eng::Image& dimmer = CreateLayoutImage(engine, root, "Dimmer", look.Dimmer);
    widgets.BackgroundCloseButton = dimmer.GetGameObject().AddComponent<Eng::Button>();
    Eng::Image& window = CreateLayoutImage(engine, root, "Window", look.Window);
    Eng::GameObject& body = window.GetGameObject();
    widgets.RarityBackground = &Picture(engine, body, "RarityBackground", look.RarityBackground);
    widgets.RarityText = &Words(engine, body, "Rarity", look.RarityText);
    Eng::GameObject& slotArea = CreateLayoutRect(engine, body, "SlotView", look.SlotView).GetGameObject();
    GUIItemSlot::Widgets slot = BuildFrame(engine, slotArea, layout.ItemSlot);
    // This slot merely displays the item: it must not open the popup it belongs to, and its button
    // is disabled as well. Both are set before slot is moved into the component.
    slot.OpensPopup = false;
    if (Eng::Button* button = slot.Button.Get())
        button->SetInteractable(false);
    widgets.SlotView = slot.Frame->GetGameObject().AddComponent<GUIItemSlot>(std::move(slot));
    widgets.NameText = &Words(engine, body, "Name", look.Name);
    widgets.DescriptionText = &Words(engine, body, "Description", look.Description);
    widgets.LevelText = &Words(engine, body, "Level", look.Level);
    Eng::Image& bar = Picture(engine, body, "LevelBar", look.LevelBar.Background);
    Eng::Image& fill = Picture(engine, bar.GetGameObject(), "Fill", look.LevelBar.Fill);
    // The slider sits on the bar's background and drives the fill, which is the background's
    // child.
    auto* slider = bar.GetGameObject().AddComponent<Eng::Slider>();
    slider->SetFillRect(fill.GetGameObject().GetComponent<Eng::RectTransform>());
    widgets.LevelBar = slider;
    // Filled in by CreateLayoutButton. The popup is given the equip button's label alone; the
    // other two buttons are handed over without theirs.
    Eng::Text* equipLabel = nullptr;
    widgets.EquipButton = &CreateLayoutButton(engine, body, "EquipButton", look.EquipButton, &equipLabel);
    widgets.EquipButtonText = equipLabel;
    widgets.UpgradeButton = &CreateLayoutButton(engine, body, "UpgradeButton", look.UpgradeButton);
    widgets.CloseButton = &CreateLayoutButton(engine, body, "CloseButton", look.CloseButton);

    auto* popup = root.AddComponent<GUIItemInfoPopup>(std::move(widgets));
    popup->SetGroup(group);
    // The window is what pops, not the root, so the dimmer keeps covering the screen while the
    // window changes size.
    popup->SetWindowTransform(&body.GetTransform());
    group->InitializeGroup(false);
    // Hidden at once, without a fade, so the popup does not show while the screen is being set up.
    group->HideGroupImmediately();
    return popup;
}

} // namespace

// Fills the layout field by field. The nested ItemSlot and InfoPopup objects are handed to their
// own readers, and SlotAnchors must hold one image layout for each slot type.
void Read(Eng::ContentReader& reader, EquipmentViewLayout& layout)
{
    reader.Required("Title", layout.Title, ReadText);
    reader.Required("TitleText", layout.TitleText);
    reader.Required("Tower", layout.Tower, ReadImage);
    ReadFixedArray(reader.Field("SlotAnchors"), layout.SlotAnchors, ReadImageElement,
                   "an array of 8 slots: armor, boots, cloak, hands, head, bow, necklace, ring");
    reader.Required("SlotIcon", layout.SlotIcon, ReadImage);
    reader.Required("Inventory", layout.Inventory, ReadImage);
    reader.Required("InventoryTitle", layout.InventoryTitle, ReadText);
    reader.Required("InventoryTitleText", layout.InventoryTitleText);
    reader.Required("InventoryList", layout.InventoryList, ReadRect);
    ReadVector(reader.Field("FirstCell"), layout.FirstCell);
    ReadVector(reader.Field("CellStep"), layout.CellStep);
    // At least one column, since a row without cells could hold no items.
    reader.Required("Columns", layout.Columns, Eng::Between(1, 20));
    reader.Required("EmptyText", layout.EmptyText, ReadText);
    reader.Required("EmptyMessage", layout.EmptyMessage);
    reader.Required("ItemSlot", layout.ItemSlot, ReadItemSlot);
    reader.Required("InfoPopup", layout.InfoPopup, ReadInfoPopup);
}

std::string LoadEquipmentViewLayout(const std::filesystem::path& contentDir, EquipmentViewLayout& layout)
{
    return Eng::LoadContentFileInto(contentDir, EQUIPMENT_VIEW_LAYOUT_FILE, layout);
}

// Creates the view's objects in order, gathering the pointers in widgets, and adds the
// GUIEquipmentView last, when everything it needs exists. The returned component sits on the new
// Equipment object, not on view itself.
GUIEquipmentView* BuildEquipmentView(Eng::Engine& engine, Eng::GameObject& view, Eng::GameObject& popups,
                                     const EquipmentViewLayout& layout)
{
    Eng::RectTransform& rootRect = Eng::CreateUiObject(engine, "Equipment", view);
    rootRect.StretchToParent();
    Eng::GameObject& root = rootRect.GetGameObject();
    Words(engine, root, "Title", layout.Title, layout.TitleText);
    Picture(engine, root, "Tower", layout.Tower);

    GUIEquipmentView::Widgets widgets;
    // Must stay in the order of SlotAnchors and TypeIcons, and as long as they are: the loop
    // indexes all three with i.
    static constexpr const char* SLOT_NAMES[] = {"ArmorSlot", "BootsSlot", "CloakSlot", "HandsSlot",
                                                 "HeadSlot",  "BowSlot",   "NecklaceSlot", "RingSlot"};
    for (std::size_t i = 0; i < layout.SlotAnchors.size(); ++i) {
        Eng::Image& anchor = Picture(engine, root, SLOT_NAMES[i], layout.SlotAnchors[i]);
        widgets.SlotAnchors[i] = anchor.GetGameObject().GetComponent<Eng::RectTransform>();
        // The empty slot shows which kind of item it takes; an equipped item's frame covers it.
        ImageLayout kind = layout.SlotIcon;
        // The shared icon layout is copied and just its sprite replaced: for i = 5 the BowSlot
        // anchor gets the sixth type icon, the bow.
        kind.Sprite = layout.ItemSlot.TypeIcons[i];
        Picture(engine, anchor.GetGameObject(), "Kind", kind);
    }
    Eng::Image& inventory = Picture(engine, root, "Inventory", layout.Inventory);
    Words(engine, inventory.GetGameObject(), "Title", layout.InventoryTitle, layout.InventoryTitleText);
    // The list scrolls up and down inside its area; its height follows the rows shown.
    Eng::GameObject& list = CreateLayoutRect(engine, inventory.GetGameObject(), "List", layout.InventoryList).GetGameObject();
    list.AddComponent<Eng::RectMask>();
    auto* scroll = list.AddComponent<Eng::ScrollRect>();
    scroll->SetHorizontal(false);
    Eng::RectTransform& content = Eng::CreateUiObject(engine, "Content", list);
    // Anchored along the list's top edge with a top pivot: a width delta of 0 means the list's
    // full width, and the height starts at 0 and grows downwards from the top edge as it is set.
    content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content.SetPivot({0.5f, 1.0f});
    content.SetAnchoredPosition({0.0f, 0.0f});
    content.SetSizeDelta({0.0f, 0.0f});
    scroll->SetContent(&content);
    widgets.InventoryContent = &content;
    widgets.EmptyText = &Words(engine, inventory.GetGameObject(), "Empty", layout.EmptyText, layout.EmptyMessage);
    // The cells count from the list area's top-left corner; entries are centred on their anchor.
    widgets.Columns = layout.Columns;
    widgets.CellStep = layout.CellStep;
    widgets.FirstCell = layout.FirstCell;
    // The function below outlives this call, while layout may not, so it keeps its own copy of the
    // slot's look. Sharing it spares copying the strings whenever the function object is copied.
    // The engine is held by plain pointer and must outlive the view.
    auto slotLayout = std::make_shared<ItemSlotLayout>(layout.ItemSlot);
    Eng::Engine* enginePtr = &engine;
    widgets.CreateItemSlot = [enginePtr, slotLayout](Eng::GameObject& parent) {
        GUIItemSlot* slot = BuildItemSlot(*enginePtr, parent, *slotLayout);
        if (Eng::RectTransform* entry = slot->Entry()) {
            // Replaces the anchors and pivot the content gave the entry, so that its position
            // always runs from the top-left corner of its parent to the entry's own centre, which
            // is how FirstCell and CellStep count.
            entry->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            entry->SetPivot({0.5f, 0.5f});
        }
        return slot;
    };

    Eng::RectTransform& layer = Eng::CreateUiObject(engine, "TransitionLayer", root);
    layer.StretchToParent();
    // Goes under popups, outside this view's tree, so it is not a child of the tab. It must be
    // built before the next line moves widgets away.
    widgets.InfoPopup = BuildInfoPopup(engine, popups, layout);
    return root.AddComponent<GUIEquipmentView>(std::move(widgets));
}

} // namespace Kav::Metagame::GUI
