/*
 * Keeps the inventory grid laid out and carries item frames between their list entries and the
 * slot anchors. A moving frame is first reparented to the transition layer at the place where it
 * stood, travels there, and is handed to its target when it lands. MoveToSlot hides the list entry
 * and moves at once, while MoveToList shows the entry and waits a frame before it joins the same
 * Move. Both keep the count of running moves, from which CanInteract is worked out.
 * InitializeEquipmentView must run first, since it publishes Instance and empties the list that
 * CreateItemSlot fills.
 */
#include "ui/equipment/GUIEquipmentView.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/equipment/Item.h"
#include "metagame/equipment/ItemSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/equipment/GUIItemInfoPopup.h"
#include "ui/equipment/GUIItemSlot.h"

#include <algorithm>

namespace Kav::Metagame::GUI {

namespace {

// The point's place in the layer, from the layer's centre (where a centred child's anchored
// position counts from).
Eng::Vector2 LayerPoint(const Eng::RectTransform& layer, Eng::Vector2 screenPoint)
{
    // The local point is counted from the layer's pivot, so the rectangle's centre is taken off.
    // With a rectangle from (0, 0) to (1000, 600), the local point (700, 400) becomes (200, 100).
    // A point that can't be converted counts as the local zero point.
    const Platform::Rect local = layer.LocalRect();
    const Eng::Vector2 point = layer.ScreenToLocal(screenPoint).value_or(Eng::Vector2{});
    return {point.x - local.CenterX(), point.y - (local.Y + local.Height * 0.5f)};
}

// With anchors and pivot in the middle, an anchored position of zero puts the frame's centre on
// its parent's centre. LayerPoint's results fit only a frame set up this way, so this runs before
// such a position is set.
void Centre(Eng::RectTransform& frame)
{
    frame.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    frame.SetPivot({0.5f, 0.5f});
    frame.SetAnchoredPosition({0.0f, 0.0f});
}

} // namespace

GUIEquipmentView::GUIEquipmentView(Widgets widgets) : m_Widgets(std::move(widgets)) {}

void GUIEquipmentView::InitializeEquipmentView()
{
    // Running this again starts over: the views are forgotten, not destroyed, and the Relayout at
    // the end gives the empty list zero height and shows the empty text.
    Instance = this;
    CanInteract = true;
    m_MovesRunning = 0;
    m_Slots.clear();
    if (GUIItemInfoPopup* popup = m_Widgets.InfoPopup.Get())
        popup->InitializeItemInfoPopup();
    Relayout();
}

void GUIEquipmentView::OnDestroy()
{
    // A view that dies after another has taken over Instance must leave the newer one's state
    // alone. CanInteract is static and outlives the view, so it is set back here in case a move
    // was still running.
    if (Instance == this) {
        Instance = nullptr;
        CanInteract = true;
    }
}

// Returns nullptr, with nothing added to the list, when the content, the factory or the made view
// is missing. The new view goes to the end of the list; SetListPosition moves it from there.
GUIItemSlot* GUIEquipmentView::CreateItemSlot(Items::Item& item)
{
    Eng::RectTransform* content = m_Widgets.InventoryContent.Get();
    if (!content || !m_Widgets.CreateItemSlot)
        return nullptr;
    GUIItemSlot* slot = m_Widgets.CreateItemSlot(content->GetGameObject());
    if (!slot)
        return nullptr;
    slot->InitializeItemSlot(item);
    // Named by the item for finding it (tests, the debug overlay).
    if (Eng::RectTransform* entry = slot->Entry())
        entry->GetGameObject().SetName(item.InventoryData.ItemID);
    m_Slots.emplace_back(slot);
    Relayout();
    return slot;
}

// The index counts hidden entries too, since equipped items keep their place in m_Slots. A slot
// that isn't in the list is ignored.
void GUIEquipmentView::SetListPosition(GUIItemSlot& slot, int32_t index)
{
    auto found = std::find_if(m_Slots.begin(), m_Slots.end(), [&](const auto& s) { return s.Get() == &slot; });
    if (found == m_Slots.end())
        return;
    // Copied before the erase, which invalidates the iterator.
    Eng::Ref<GUIItemSlot> moved = *found;
    m_Slots.erase(found);
    // Clamped against the size after the erase, so the last valid index means the end. With five
    // views, index 9 becomes 4 and the slot goes last.
    const auto at = static_cast<std::size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(m_Slots.size())));
    m_Slots.insert(m_Slots.begin() + static_cast<std::ptrdiff_t>(at), moved);
    Relayout();
}

// Must run after any change to the list or to an entry's active state, because places are handed
// out only here.
void GUIEquipmentView::Relayout()
{
    int32_t shown = 0;
    const int32_t columns = std::max(1, m_Widgets.Columns);
    for (const Eng::Ref<GUIItemSlot>& ref : m_Slots) {
        GUIItemSlot* slot = ref.Get();
        Eng::RectTransform* entry = slot ? slot->Entry() : nullptr;
        // Hidden entries take no cell, so the items after an equipped one close the gap.
        if (!entry || !entry->GetGameObject().ActiveSelf())
            continue;
        // With 5 columns and steps of 200, the eighth shown entry (shown is 7) lands in column 2
        // of row 1: 400 right of the first cell and 200 below it.
        entry->SetAnchoredPosition({m_Widgets.FirstCell.x + static_cast<float>(shown % columns) * m_Widgets.CellStep.x,
                                    m_Widgets.FirstCell.y - static_cast<float>(shown / columns) * m_Widgets.CellStep.y});
        ++shown;
    }
    if (Eng::RectTransform* content = m_Widgets.InventoryContent.Get()) {
        // Rounds up to whole rows: 8 entries in 5 columns give (8 + 4) / 5 = 2. The height then
        // runs from the top edge to half a step below the last row; with FirstCell.y at -100 and
        // steps of 200 that is 100 + 200 + 100 = 400.
        const int32_t rows = (shown + columns - 1) / columns;
        const float height = rows == 0 ? 0.0f
                                       : -m_Widgets.FirstCell.y + static_cast<float>(rows - 1) * m_Widgets.CellStep.y +
                                             m_Widgets.CellStep.y * 0.5f;
        content->SetSizeDelta({0.0f, height});
    }
    // Depends on the owned views, not the shown ones: with every item equipped the list looks bare
    // but the text stays hidden.
    if (Eng::Text* empty = m_Widgets.EmptyText.Get())
        empty->GetGameObject().SetActive(m_Slots.empty());
}

// A type outside the array gives nullptr, as does an anchor that is unset; MoveToSlot then leaves
// the item where it is.
Eng::RectTransform* GUIEquipmentView::SlotAnchor(Items::e_ItemType type) const
{
    const auto index = static_cast<std::size_t>(type);
    return index < m_Widgets.SlotAnchors.size() ? m_Widgets.SlotAnchors[index].Get() : nullptr;
}

// Zero means the move lands at once. That is also the answer while there is no PersistantData to
// read the settings from.
float GUIEquipmentView::Duration(bool animate) const
{
    if (!animate || !PersistantData::Instance)
        return 0.0f;
    return PersistantData::GetItemSettings().TransitionDuration;
}

void GUIEquipmentView::Move(GUIItemSlot& slot, Eng::RectTransform& target, bool animate, std::function<void()> onEnd)
{
    Eng::RectTransform* frame = slot.Frame();
    Eng::RectTransform* layer = m_Widgets.TransitionLayer.Get();
    const float duration = Duration(animate);
    const Eng::Ref<Eng::RectTransform> targetRef(&target);
    const Eng::Ref<Eng::RectTransform> frameRef(frame);
    // Ends both the immediate and the animated move. The references are looked up again on landing
    // because the frame or the target may be gone by then; the count is still lowered and onEnd
    // still called.
    auto land = [this, frameRef, targetRef, onEnd = std::move(onEnd)] {
        if (Eng::RectTransform* f = frameRef.Get())
            if (Eng::RectTransform* t = targetRef.Get()) {
                f->GetTransform().SetParent(&t->GetTransform(), false);
                Centre(*f);
            }
        // InitializeEquipmentView can zero the count while a move is running, so its landing must
        // not take it below zero. The count and CanInteract are settled before onEnd, which may
        // start another move.
        m_MovesRunning = std::max(0, m_MovesRunning - 1);
        CanInteract = m_MovesRunning == 0;
        if (onEnd)
            onEnd();
    };
    ++m_MovesRunning;
    CanInteract = false;
    if (!frame || !layer || duration <= 0.0f) {
        land();
        return;
    }
    // Both points are read before the reparenting, which keeps local values and so would lose the
    // frame's place on screen.
    const Eng::Vector2 start = LayerPoint(*layer, frame->WorldCenter());
    const Eng::Vector2 end = LayerPoint(*layer, target.WorldCenter());
    frame->GetTransform().SetParent(&layer->GetTransform(), false);
    Centre(*frame);
    frame->SetAnchoredPosition(start);
    frame->GetTransform().SetAsLastSibling();
    Eng::TweenSystem::Of(GetEngine())
        .To([frameRef] {
                const Eng::Vector2 at = frameRef ? frameRef->AnchoredPosition() : Eng::Vector2{};
                return Eng::Vector3{at.x, at.y, 0.0f};
            },
            [frameRef](Eng::Vector3 at) {
                if (Eng::RectTransform* f = frameRef.Get())
                    f->SetAnchoredPosition({at.x, at.y});
            },
            Eng::Vector3{end.x, end.y, 0.0f}, duration)
        .SetTarget(frame)
        .SetEase(Platform::e_Ease::OutQuad)
        .OnComplete(std::move(land));
}

void GUIEquipmentView::MoveToSlot(GUIItemSlot& slot, Items::e_ItemType type, bool animate, std::function<void()> onEnd)
{
    Eng::RectTransform* anchor = SlotAnchor(type);
    // Without an anchor nothing moves and the entry stays visible, but the caller still gets its
    // onEnd.
    if (!anchor) {
        if (onEnd)
            onEnd();
        return;
    }
    // The frame leaves its entry first, so that hiding the entry keeps the frame in sight.
    Eng::RectTransform* frame = slot.Frame();
    Eng::RectTransform* layer = m_Widgets.TransitionLayer.Get();
    if (frame && layer) {
        const Eng::Vector2 start = LayerPoint(*layer, frame->WorldCenter());
        frame->GetTransform().SetParent(&layer->GetTransform(), false);
        Centre(*frame);
        frame->SetAnchoredPosition(start);
    }
    if (Eng::RectTransform* entry = slot.Entry())
        entry->GetGameObject().SetActive(false);
    Relayout();
    Move(slot, *anchor, animate, std::move(onEnd));
}

void GUIEquipmentView::MoveToList(GUIItemSlot& slot, bool animate, std::function<void()> onEnd)
{
    Eng::RectTransform* frame = slot.Frame();
    Eng::RectTransform* layer = m_Widgets.TransitionLayer.Get();
    // Taken out before the entry is shown and the grid laid out again, so the frame holds its
    // place on screen during the frame of waiting.
    if (frame && layer) {
        const Eng::Vector2 start = LayerPoint(*layer, frame->WorldCenter());
        frame->GetTransform().SetParent(&layer->GetTransform(), false);
        Centre(*frame);
        frame->SetAnchoredPosition(start);
    }
    if (Eng::RectTransform* entry = slot.Entry())
        entry->GetGameObject().SetActive(true);
    Relayout();
    // Counts the waiting frame as a move, so presses are held off before Move itself begins.
    ++m_MovesRunning;
    CanInteract = false;
    StartSequence(MoveToListNextFrame(&slot, animate, std::move(onEnd)), "GUIEquipmentView.MoveToList");
}

Eng::Sequence GUIEquipmentView::MoveToListNextFrame(Eng::Ref<GUIItemSlot> slot, bool animate, std::function<void()> onEnd)
{
    co_await Eng::NextFrame();
    // Gives back the count taken by MoveToList, since Move takes its own. CanInteract stays false
    // in between and no other code runs before Move.
    --m_MovesRunning;
    GUIItemSlot* live = slot.Get();
    Eng::RectTransform* entry = live ? live->Entry() : nullptr;
    // The view may have died during the wait. Other moves may still be running, so CanInteract
    // follows the count instead of simply becoming true.
    if (!live || !entry) {
        CanInteract = m_MovesRunning == 0;
        if (onEnd)
            onEnd();
        co_return;
    }
    Move(*live, *entry, animate, std::move(onEnd));
}

void GUIEquipmentView::ShowItemInfo(Items::Item& item)
{
    // Filled before it is shown, so the popup never opens with the previous item's details.
    if (GUIItemInfoPopup* popup = m_Widgets.InfoPopup.Get()) {
        popup->SetupItemInfoPopup(item);
        popup->ShowPopupWindow();
    }
}

} // namespace Kav::Metagame::GUI
