#pragma once
// The equipment tab's screen: eight slot anchors around the tower, the inventory list of the owned
// items' views, a transition layer over both in which an item's frame travels between its list
// entry and its slot, and the item information popup. It holds no item state: the items
// (ItemSettings) create their views here and ask for the moves; CanInteract is false while a move
// runs, so that no press starts another.
//
// Built by the menu screen's builder into the equipment tab when PersistantData::EquipmentUnlocked
// is on; the menu manager initialises it before the inventory is loaded (published in Instance
// from then until it dies). Moves run on game time; an unequip's move starts one frame later, once
// the list has its entry back.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "metagame/equipment/e_ItemType.h"

#include <array>
#include <functional>
#include <vector>

namespace Eng {
class GameObject;
class RectTransform;
class Text;
} // namespace Eng

namespace Kav::Metagame::Items {
class Item;
}

namespace Kav::Metagame::GUI {

class GUIItemInfoPopup;
class GUIItemSlot;

class GUIEquipmentView : public Eng::Behaviour {
public:
    struct Widgets {
        // By e_ItemType.
        std::array<Eng::Ref<Eng::RectTransform>, Items::ITEM_TYPE_COUNT> SlotAnchors;
        // The scrolling list's content, whose height the view sets.
    Eng::Ref<Eng::RectTransform> InventoryContent;
        Eng::Ref<Eng::RectTransform> TransitionLayer;
        Eng::Ref<GUIItemInfoPopup> InfoPopup;
        // Shown while the inventory is empty.
        Eng::Ref<Eng::Text> EmptyText;
        // Makes an item's view (entry with its frame) under the inventory list.
        std::function<GUIItemSlot*(Eng::GameObject& inventoryContent)> CreateItemSlot;
        // The list's grid: cells left to right, then down, from the top-left corner.
        int32_t Columns = 5;
        Eng::Vector2 CellStep{200.0f, 200.0f};
        Eng::Vector2 FirstCell{0.0f, 0.0f};
    };

    explicit GUIEquipmentView(Widgets widgets);

    static inline GUIEquipmentView* Instance = nullptr;
    // False while an item's frame is on its way.
    static inline bool CanInteract = true;

    void InitializeEquipmentView();
    // The item's view in the list (nullptr without a list).
    GUIItemSlot* CreateItemSlot(Items::Item& item);
    void SetListPosition(GUIItemSlot& slot, int32_t index);
    // Moves the frame to the slot of the type (over the transition time, or at once); onEnd when it
    // is there.
    void MoveToSlot(GUIItemSlot& slot, Items::e_ItemType type, bool animate, std::function<void()> onEnd);
    // Shows the entry again and, one frame later, moves the frame back into it; onEnd when it is.
    void MoveToList(GUIItemSlot& slot, bool animate, std::function<void()> onEnd);
    void ShowItemInfo(Items::Item& item);

    GUIItemInfoPopup* InfoPopup() const { return m_Widgets.InfoPopup.Get(); }
    Eng::RectTransform* SlotAnchor(Items::e_ItemType type) const;
    std::size_t ItemViewCount() const { return m_Slots.size(); }
    int32_t MovesRunning() const { return m_MovesRunning; }

protected:
    void OnDestroy() override;

private:
    Eng::Sequence MoveToListNextFrame(Eng::Ref<GUIItemSlot> slot, bool animate, std::function<void()> onEnd);
    void Move(GUIItemSlot& slot, Eng::RectTransform& target, bool animate, std::function<void()> onEnd);
    void Relayout();
    float Duration(bool animate) const;

    Widgets m_Widgets;
    // In list order.
    std::vector<Eng::Ref<GUIItemSlot>> m_Slots;
    int32_t m_MovesRunning = 0;
};

} // namespace Kav::Metagame::GUI
