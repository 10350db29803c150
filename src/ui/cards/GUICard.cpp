/*
 * Ties one card model to its grid widget: it draws the model's state and passes equip, unequip and
 * select presses to the model, the equip slot and the card view. InitializeGUICard must run first,
 * since it stores the model, view and scroll references the other methods read. After that,
 * changes come from two sides: the model calls UpdateGUICard, CardUnlocked and
 * EquipCardOnSpecificSlot, while presses reach OnEquipButton and OnUnequipButton. m_IsEquipped and
 * m_AssignedSlot mirror the model's equip state on screen and change together. Methods test
 * references before use, so an absent widget just drops its part of the drawing.
 */
#include "ui/cards/GUICard.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "metagame/state/PersistantData.h"
#include "ui/cards/GUICardCountSlider.h"
#include "ui/cards/GUICardSlot.h"
#include "ui/cards/GUICardView.h"

#include <algorithm>

namespace Kav::Metagame::GUI::Cards {

namespace {

using Metagame::Cards::e_CardType;

// Keeps the index inside the four-entry colour arrays: a rarity of 5 reads entry 3 and -1 reads
// entry 0.
std::size_t RarityIndex(int32_t rarity) { return static_cast<std::size_t>(std::clamp(rarity, 0, 3)); }

} // namespace

// Clears the model's link back to this view only if it still points here, so a newer view that has
// taken the card over keeps its link. The registry is tested before the model pointer is followed,
// because the model is not owned here and may have died with it.
GUICard::~GUICard()
{
    // At the engine's end the registry (and the cards it owns) may already be gone.
    if (m_OwnerCard && Metagame::PersistantData::Instance && m_OwnerCard->GetAssignedGUICard() == this)
        m_OwnerCard->AssingGUICard(nullptr);
}

void GUICard::Show(const Eng::Ref<Eng::GameObject>& object, bool shown)
{
    if (Eng::GameObject* live = object.Get())
        live->SetActive(shown);
}

// May run again for the same widget: links, flags and visuals are set anew, while the button
// handlers are added only once.
void GUICard::InitializeGUICard(Metagame::Cards::Card& card, GUICardView& view, Eng::ScrollRect* inventoryScrollRect)
{
    m_OwnerCard = &card;
    m_CardView = &view;
    m_InventoryScrollRect = inventoryScrollRect;
    card.AssingGUICard(this);
    Show(m_Widgets.WarningSignNewCard, card.IsCardNew());
    SetupLockedState();
    SetupActiveCardIcon();
    if (Eng::Text* name = m_Widgets.NameText.Get())
        name->SetText(card.Name);
    if (Eng::Image* icon = m_Widgets.Icon.Get())
        icon->SetSprite(card.Icon);
    m_IsEquipped = false;
    m_IsSelected = false;
    Show(m_Widgets.FocusFrame, false);
    if (Eng::Image* frame = m_Widgets.SelectionFrame.Get())
        frame->GetGameObject().SetActive(false);
    Show(m_Widgets.SelectedBG, false);
    if (Eng::Transform* buttons = m_Widgets.ButtonsTransform.Get()) {
        buttons->GetGameObject().SetActive(false);
        // Height zero folds the buttons flat, which is the pose SelectCard unfolds them from.
        buttons->SetLocalScale({1.0f, 0.0f, 1.0f});
    }
    // Handlers are added to the click event rather than replacing what is there, so binding again
    // on a second call would run each press twice.
    if (!m_ButtonsBound) {
        m_ButtonsBound = true;
        if (Eng::Button* equip = m_Widgets.EquipButton.Get())
            equip->OnClick().Add(Eng::Delegate<>(this, &GUICard::OnEquipButton));
        if (Eng::Button* unequip = m_Widgets.UnequipButton.Get())
            unequip->OnClick().Add(Eng::Delegate<>(this, &GUICard::OnUnequipButton));
        if (Eng::Button* info = m_Widgets.InfoButton.Get())
            info->OnClick().Add([this] {
                // The view is looked up at press time, so the press goes to the view given by the
                // latest initialization.
                if (GUICardView* owner = m_CardView.Get())
                    owner->ShowCardInfoPopup(*this);
            });
    }
    UpdateGUICard();
    AssignRarityCard();
    // Comes last, when the link, flags and widgets are ready, so that any call the model makes
    // back into this view finds it complete.
    card.CheckAssignedEquipSlot();
}

void GUICard::SetupLockedState()
{
    // m_Unlocked remembers the state last drawn, while IsUnlocked() asks the model. UpdateGUICard
    // relies on the difference to notice a card that was unlocked since.
    m_Unlocked = m_OwnerCard && m_OwnerCard->Level > 0;
    Show(m_Widgets.LockedGroup, !m_Unlocked);
    Show(m_Widgets.SliderGroup, m_Unlocked);
    Show(m_Widgets.LevelGroup, m_Unlocked);
    if (Eng::Text* name = m_Widgets.NameText.Get())
        name->GetGameObject().SetActive(m_Unlocked);
}

void GUICard::SetupActiveCardIcon() { Show(m_Widgets.ActiveIconGroup, IsActiveCard()); }

void GUICard::AssignRarityCard()
{
    const std::size_t rarity = RarityIndex(GetRarity());
    if (Eng::Image* frame = m_Widgets.CardFrame.Get())
        frame->SetColor(m_Widgets.FrameColors[rarity]);
    if (Eng::Image* face = m_Widgets.Card.Get())
        face->SetColor(m_Widgets.FaceColors[rarity]);
    if (Eng::Image* selection = m_Widgets.SelectionFrame.Get())
        selection->SetColor(m_Widgets.SelectionColors[rarity]);
}

void GUICard::UpdateGUICard()
{
    // A locked card, at level 0, shows no level or copy bar, so there is nothing to refresh and
    // its marks stay as they were.
    if (!m_OwnerCard || m_OwnerCard->Level <= 0)
        return;
    // The level has risen above 0 since the overlay was last drawn, so the locked look is swapped
    // out before the bar is filled.
    if (!m_Unlocked)
        SetupLockedState();
    if (GUICardCountSlider* slider = m_Widgets.CountSlider.Get())
        slider->UpdateCountSlider(m_OwnerCard->Level, m_OwnerCard->IsMaxed(), m_OwnerCard->OwnedCardsOnLevel(),
                                  m_OwnerCard->RequiredCardsOnLevel());
    // An equipped card shows its upgrade hint in the slot too, and both must follow the same
    // change of the model.
    if (GUICardSlot* slot = m_AssignedSlot.Get())
        slot->UpdateCardSlot(m_OwnerCard->UpgradeAvailable() && !m_OwnerCard->IsMaxed());
    SetUpgradeMark();
}

void GUICard::SetUpgradeMark()
{
    const bool upgrade = m_OwnerCard && m_OwnerCard->IsUnlocked() && !m_OwnerCard->IsMaxed() &&
                         m_OwnerCard->UpgradeAvailable();
    Show(m_Widgets.WarningSign, upgrade);
}

// The locked state is redrawn before UpdateGUICard, which then finds m_Unlocked up to date and
// does not repeat it. The view sorts last, after this card shows its new state.
void GUICard::CardUnlocked()
{
    SetupLockedState();
    Show(m_Widgets.WarningSignNewCard, m_OwnerCard && m_OwnerCard->IsCardNew());
    UpdateGUICard();
    if (GUICardView* view = m_CardView.Get())
        view->SortCardsByUnlocked();
}

// Equips from the model's side, with a slot index already chosen. It ends in EquipCard only when
// the slot exists, is empty and this widget is not yet equipped.
void GUICard::EquipCardOnSpecificSlot(int32_t slotIndex)
{
    GUICardView* view = m_CardView.Get();
    GUICardSlot* slot = view ? view->GetCardSlotByIndex(slotIndex) : nullptr;
    // A slot this device does not own, or one another card already holds: the card stays out.
    if (!slot || !slot->IsEmpty() || m_IsEquipped) {
        // The model believes it is equipped but no slot could take it, so it is unequipped to keep
        // model and screen in agreement. A widget that is already equipped is left alone.
        if (m_OwnerCard && m_OwnerCard->IsEquipped() && !m_IsEquipped)
            m_OwnerCard->UnequipCard();
        return;
    }
    EquipCard(slot);
}

void GUICard::OnEquipButton()
{
    // A locked card or a second press does nothing, so one card cannot take two slots.
    if (m_IsEquipped || !IsUnlocked())
        return;
    GUICardView* view = m_CardView.Get();
    EquipCard(view ? view->GetEmptyCardSlot() : nullptr);
    // EquipCard returns nothing, so the flag tells whether it worked. With no free slot it is
    // still false and the sound is skipped.
    if (m_IsEquipped)
        Audio::AudioManager::PlaySound(Audio::AudioClips::SkillEquip);
}

// Puts the card into the given slot, updating the widget and slot before the model. A null slot
// means none was free: the player sees a message at the Equip button and no state changes.
void GUICard::EquipCard(GUICardSlot* slot)
{
    if (!slot) {
        if (GUICardView* view = m_CardView.Get())
            if (Eng::Button* equip = m_Widgets.EquipButton.Get())
                view->ShowNegativeText(equip->GetGameObject(), NO_FREE_SLOT_TEXT);
        return;
    }
    // Set before the deselection further down, because DeselectCard decides from this flag whether
    // the focus frame stays on.
    m_IsEquipped = true;
    Show(m_Widgets.FocusFrame, true);
    m_AssignedSlot = slot;
    // The slot must be filled before UpdateCardSlot, which keeps the arrow hidden on an empty
    // slot.
    slot->AssignCard(*this, m_OwnerCard ? m_OwnerCard->Icon : std::string{});
    if (m_OwnerCard)
        slot->UpdateCardSlot(m_OwnerCard->UpgradeAvailable() && !m_OwnerCard->IsMaxed());
    if (GUICardView* view = m_CardView.Get())
        if (view->GetSelectedCard() == this)
            view->DeselectCurrentSelectedCard();
    // The model may already hold the slot (equipped by the settings at the menu start).
    if (m_OwnerCard && !m_OwnerCard->IsEquipped())
        m_OwnerCard->EquipCard(slot->GetSlotIndex());
}

// Undoes EquipCard. The deselection comes while m_AssignedSlot is still set, so DeselectCard can
// reach the slot and switch its selection frame off.
void GUICard::OnUnequipButton()
{
    if (!m_IsEquipped)
        return;
    m_IsEquipped = false;
    Show(m_Widgets.FocusFrame, false);
    if (GUICardView* view = m_CardView.Get())
        if (view->GetSelectedCard() == this)
            view->DeselectCurrentSelectedCard();
    if (GUICardSlot* slot = m_AssignedSlot.Get())
        slot->UnassignCard();
    // Dropped before the model is told, so a refresh triggered by UnequipCard no longer draws this
    // card's arrow on the slot it has left.
    m_AssignedSlot = nullptr;
    if (m_OwnerCard)
        m_OwnerCard->UnequipCard();
    Audio::AudioManager::PlaySound(Audio::AudioClips::SkillUnequip);
}

// Makes this the selected card: it scrolls to it, unfolds its buttons, enlarges it and registers
// it with the view. A repeated call returns at once, so the animations do not restart.
void GUICard::SelectCard()
{
    if (m_IsSelected)
        return;
    // The new mark lasts until the first selection, and model and widget are cleared together so
    // it does not return on the next build.
    if (m_OwnerCard && m_OwnerCard->IsCardNew()) {
        m_OwnerCard->MarkCardAsNew(false);
        Show(m_Widgets.WarningSignNewCard, false);
    }
    m_IsSelected = true;
    CenterOnSelectedGUICard();
    if (GUICardSlot* slot = m_AssignedSlot.Get())
        slot->SelectCardSlot();
    // Equip and Unequip exclude each other through m_IsEquipped. A locked card that is not
    // equipped gets neither.
    const bool unlocked = IsUnlocked();
    if (Eng::Button* equip = m_Widgets.EquipButton.Get())
        equip->GetGameObject().SetActive(unlocked && !m_IsEquipped);
    if (Eng::Button* unequip = m_Widgets.UnequipButton.Get())
        unequip->GetGameObject().SetActive(m_IsEquipped);
    if (Eng::Image* frame = m_Widgets.SelectionFrame.Get())
        frame->GetGameObject().SetActive(true);
    Show(m_Widgets.SelectedBG, true);
    // The selection frame takes the place of the equipped frame, and DeselectCard brings the
    // latter back.
    Show(m_Widgets.FocusFrame, false);

    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    if (Eng::Transform* buttons = m_Widgets.ButtonsTransform.Get()) {
        buttons->GetGameObject().SetActive(true);
        // A tween left from an earlier selection would go on writing the scale, so it is stopped
        // before the height is reset.
        tweens.KillByTarget(&buttons->GetGameObject());
        buttons->SetLocalScale({1.0f, 0.0f, 1.0f});
        Eng::Transform* at = buttons;
        // The buttons open with an overshoot: the height runs from 0 to 1.3 in 0.1 s, then settles
        // from 1.3 to 1.0 in a further 0.05 s. Width and depth stay at 1.
        tweens.FloatCounter(0.0f, 1.3f, SELECT_SECONDS, [at](float y) { at->SetLocalScale({1.0f, y, 1.0f}); })
            .SetTarget(&buttons->GetGameObject())
            .SetEase(Eng::e_Ease::OutQuad)
            .OnComplete([&tweens, at] {
                // The second stage gets the same target as the first, so one KillByTarget on the
                // buttons stops whichever is running.
                tweens.FloatCounter(1.3f, 1.0f, 0.05f, [at](float y) { at->SetLocalScale({1.0f, y, 1.0f}); })
                    .SetTarget(&at->GetGameObject())
                    .SetEase(Eng::e_Ease::OutQuad);
            });
    }
    if (GUICardView* view = m_CardView.Get())
        view->SetSelectedCard(this);
    // Selecting during the shrink of a previous deselection would leave two tweens writing the
    // same scale.
    tweens.KillByTarget(&GetGameObject());
    tweens.Scale(GetTransform(), SELECTED_SCALE, SELECT_SECONDS).SetTarget(&GetGameObject()).SetEase(Eng::e_Ease::OutQuad);
    // Drawn over its neighbours while selected; the grid places cards by position, not by order.
    GetTransform().SetAsLastSibling();
    SetUpgradeMark();
}

// Returns the card to its resting look and releases the slot's frame and the view's selection. It
// does nothing on a card that is not selected.
void GUICard::DeselectCard()
{
    if (!m_IsSelected)
        return;
    // Cleared before the view is called, so a call back into this method ends at the guard above.
    m_IsSelected = false;
    if (GUICardSlot* slot = m_AssignedSlot.Get())
        slot->DeselectCardSlot();
    if (Eng::Image* frame = m_Widgets.SelectionFrame.Get())
        frame->GetGameObject().SetActive(false);
    Show(m_Widgets.SelectedBG, false);
    Show(m_Widgets.FocusFrame, m_IsEquipped);
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    if (Eng::Transform* buttons = m_Widgets.ButtonsTransform.Get()) {
        // The buttons fold and hide at once, and the kill keeps an unfinished opening from
        // stretching them again. Only the card's own scale eases back.
        tweens.KillByTarget(&buttons->GetGameObject());
        buttons->SetLocalScale({1.0f, 0.0f, 1.0f});
        buttons->GetGameObject().SetActive(false);
    }
    // The view's selection is cleared only while it still names this card, so a card selected in
    // the meantime is not lost.
    if (GUICardView* view = m_CardView.Get())
        if (view->GetSelectedCard() == this)
            view->SetSelectedCard(nullptr);
    tweens.KillByTarget(&GetGameObject());
    tweens.Scale(GetTransform(), 1.0f, SELECT_SECONDS).SetTarget(&GetGameObject()).SetEase(Eng::e_Ease::OutQuad);
}

// Scrolls the inventory to the card's stored grid position, and does nothing without a scroll
// rect, content or viewport.
void GUICard::CenterOnSelectedGUICard()
{
    Eng::ScrollRect* scroll = m_InventoryScrollRect.Get();
    Eng::RectTransform* content = scroll ? scroll->Content() : nullptr;
    Eng::RectTransform* viewport = scroll ? scroll->Viewport() : nullptr;
    if (!content || !viewport)
        return;
    const float viewHeight = viewport->LocalRect().Height;
    const float contentHeight = content->LocalRect().Height;
    // Content shorter than the view gives 0 rather than a negative limit, which also keeps the
    // clamp's bounds in the order std::clamp requires. With a view of 800 and content of 2000 the
    // limit is 1200: a card at y -1000 gives 1000 - 400 + 150 = 750, one at y 0 gives -250 and
    // stays at 0, and one at y -1900 gives 1650 and stops at 1200.
    const float maxScroll = std::max(0.0f, contentHeight - viewHeight);
    // The card's top is at -y within the content; bring its row to the middle of the view.
    const float target = std::clamp(-m_GridPosition.y - viewHeight * 0.5f + 150.0f, 0.0f, maxScroll);
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    Eng::RectTransform* at = content;
    // Starts from where the content is now, so a selection made during another scroll goes on from
    // there without a jump.
    const float startY = content->AnchoredPosition().y;
    tweens.KillByTarget(&content->GetGameObject());
    tweens.FloatCounter(startY, target, CENTER_SECONDS, [at](float y) {
              at->SetAnchoredPosition({at->AnchoredPosition().x, y});
          })
        .SetTarget(&content->GetGameObject())
        .SetEase(Eng::e_Ease::OutQuad);
}

// The slot tints its own selection frame with this colour, so card and slot match.
Eng::Color GUICard::GetRarityColor() const { return m_Widgets.SelectionColors[RarityIndex(GetRarity())]; }

// Without a model this is 0, so the colour lookups still have a valid entry.
int32_t GUICard::GetRarity() const { return m_OwnerCard ? static_cast<int32_t>(m_OwnerCard->Rarity) : 0; }

bool GUICard::IsActiveCard() const { return m_OwnerCard && m_OwnerCard->CardType() == e_CardType::Active; }

bool GUICard::IsUnlocked() const { return m_OwnerCard && m_OwnerCard->Level > 0; }

// Answers from the widget, not the model, so it tells what is drawn, and a missing mark counts as
// not shown.
bool GUICard::NewMarkShown() const
{
    const Eng::GameObject* mark = m_Widgets.WarningSignNewCard.Get();
    return mark && mark->ActiveSelf();
}

bool GUICard::UpgradeMarkShown() const
{
    const Eng::GameObject* mark = m_Widgets.WarningSign.Get();
    return mark && mark->ActiveSelf();
}

void GUICard::SetGridPosition(Eng::Vector2 position)
{
    // Kept even when there is no RectTransform, since CenterOnSelectedGUICard computes its scroll
    // from this value.
    m_GridPosition = position;
    if (auto* rect = GetComponent<Eng::RectTransform>())
        rect->SetAnchoredPosition(position);
}

} // namespace Kav::Metagame::GUI::Cards
