/*
 * Shows one equip slot: empty in its default colour, or holding a card's icon, rarity colour and
 * badges. GUICard drives it, calling AssignCard and UnassignCard on equip and unequip, and the
 * select and update methods while the card sits in it. m_IsEmpty and m_AssignedCard change
 * together, and both transitions end in the same punch animation.
 */
#include "ui/cards/GUICardSlot.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/cards/GUICard.h"

namespace Kav::Metagame::GUI::Cards {

namespace {

constexpr float PUNCH_SECONDS = 0.3f;
// Added to a scale of 1, so the punch peaks at 1.1.
constexpr float PUNCH_SCALE = 0.1f;

void SetShown(const Eng::Ref<Eng::GameObject>& object, bool shown)
{
    if (Eng::GameObject* live = object.Get())
        live->SetActive(shown);
}

} // namespace

// Puts the slot in its empty state without the punch that UnassignCard plays. The index is what
// GUICard hands to the model on equip.
void GUICardSlot::InitializeGUICardSlot(int32_t index)
{
    m_SlotIndex = index;
    m_IsEmpty = true;
    m_AssignedCard = nullptr;
    if (Eng::Image* icon = m_Widgets.Icon.Get())
        icon->GetGameObject().SetActive(false);
    SetShown(m_Widgets.FocusFrame, false);
    if (Eng::Image* frame = m_Widgets.SelectionFrame.Get())
        frame->GetGameObject().SetActive(false);
    SetShown(m_Widgets.ActiveCardGroup, false);
    SetShown(m_Widgets.UpgradeArrow, false);
    if (Eng::Image* slot = m_Widgets.Slot.Get())
        slot->SetColor(m_Widgets.DefaultColor);
}

// An occupied slot ignores the call and keeps its card, so the old card must be unassigned first.
void GUICardSlot::AssignCard(GUICard& card, const std::string& icon)
{
    if (!m_IsEmpty)
        return;
    m_IsEmpty = false;
    m_AssignedCard = &card;
    if (Eng::Image* image = m_Widgets.Icon.Get()) {
        image->SetSprite(icon);
        image->GetGameObject().SetActive(true);
    }
    if (Eng::Image* frame = m_Widgets.SelectionFrame.Get())
        frame->SetColor(card.GetRarityColor());
    SwitchSlotBackgorund(card.GetRarity());
    SetShown(m_Widgets.FocusFrame, true);
    SetShown(m_Widgets.ActiveCardGroup, card.IsActiveCard());
    AnimateSlot();
}

void GUICardSlot::UnassignCard()
{
    // Unassigning an empty slot does nothing, so no punch plays without a change.
    if (m_IsEmpty)
        return;
    m_IsEmpty = true;
    m_AssignedCard = nullptr;
    if (Eng::Image* image = m_Widgets.Icon.Get()) {
        image->SetSprite({});
        image->GetGameObject().SetActive(false);
    }
    SetShown(m_Widgets.FocusFrame, false);
    if (Eng::Image* frame = m_Widgets.SelectionFrame.Get())
        frame->GetGameObject().SetActive(false);
    if (Eng::Image* slot = m_Widgets.Slot.Get())
        slot->SetColor(m_Widgets.DefaultColor);
    SetShown(m_Widgets.ActiveCardGroup, false);
    SetShown(m_Widgets.UpgradeArrow, false);
    AnimateSlot();
}

// A rarity outside 0 to 3 gets the default colour here, whereas GUICard clamps it to the nearest
// entry.
void GUICardSlot::SwitchSlotBackgorund(int32_t rarity)
{
    Eng::Image* slot = m_Widgets.Slot.Get();
    if (!slot)
        return;
    slot->SetColor(rarity >= 0 && rarity < 4 ? m_Widgets.RarityColors[static_cast<std::size_t>(rarity)]
                                             : m_Widgets.DefaultColor);
}

void GUICardSlot::AnimateSlot()
{
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    Eng::Transform& transform = GetTransform();
    // A punch cut short leaves the slot tilted and enlarged, so scale and rotation are reset after
    // the kill and before the next one starts.
    tweens.KillByTarget(&GetGameObject(), true);
    transform.SetLocalScale(Eng::Vector3::One());
    transform.SetLocalEulerAngles(Eng::Vector3::Zero());
    const float degrees = static_cast<float>(Eng::Services::Random().Range(-15, 15));
    // A punch: out and back within the time, eased.
    Eng::Transform* at = &transform;
    tweens.FloatCounter(0.0f, 1.0f, PUNCH_SECONDS, [at, degrees](float t) {
              // Rises from 0 to 1 over the first half of t and falls back over the second, so the
              // slot ends at rest. At t 0.25 the punch is 0.5: the scale is 1.05 and a tilt of 10
              // degrees stands at 5. As t is eased out, the peak comes early, about 0.09 s into
              // the 0.3 s.
              const float punch = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
              const float scale = 1.0f + PUNCH_SCALE * punch;
              at->SetLocalScale({scale, scale, 1.0f});
              at->SetLocalEulerAngles({0.0f, 0.0f, degrees * punch});
          })
        .SetTarget(&GetGameObject())
        .SetEase(Eng::e_Ease::OutQuad);
}

void GUICardSlot::SelectCardSlot()
{
    if (Eng::Image* frame = m_Widgets.SelectionFrame.Get())
        frame->GetGameObject().SetActive(true);
}

void GUICardSlot::DeselectCardSlot()
{
    if (Eng::Image* frame = m_Widgets.SelectionFrame.Get())
        frame->GetGameObject().SetActive(false);
}

// The arrow needs a card in the slot, so a call made before AssignCard hides it even when an
// upgrade is available.
void GUICardSlot::UpdateCardSlot(bool upgradeAvailable) { SetShown(m_Widgets.UpgradeArrow, upgradeAvailable && !m_IsEmpty); }

bool GUICardSlot::UpgradeArrowShown() const
{
    const Eng::GameObject* arrow = m_Widgets.UpgradeArrow.Get();
    return arrow && arrow->ActiveSelf();
}

} // namespace Kav::Metagame::GUI::Cards
