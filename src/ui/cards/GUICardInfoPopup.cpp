/*
 * Fills the info popup from one card's model and runs the upgrade started from it. GUICard's Info
 * button leads through the card view to SetupCardInfoPopup, which stores the current card, writes
 * the widgets and only then shows the window. SetupRarity and SetupUpgradeButton work on that
 * stored card. OnUpgradeButton checks the conditions again at the press, upgrades the model,
 * refreshes the grid card and closes the popup.
 */
#include "ui/cards/GUICardInfoPopup.h"

#include "cards/Card.h"
#include "core/systems/FormatNumber.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/state/PersistantData.h"
#include "ui/cards/GUICard.h"
#include "ui/cards/GUICardCountSlider.h"
#include "ui/cards/GUICardView.h"
#include "ui/menu/GUIMenuManager.h"

#include <algorithm>

namespace Kav::Metagame::GUI::Cards {

// Forgets the last shown card on each call but adds the click handlers only on the first, since a
// second set would run each press twice.
void GUICardInfoPopup::InitializeGUICardInfoPopup(GUICardView& view)
{
    m_CardView = &view;
    m_CurrentCard = nullptr;
    m_CurrentGUICard = nullptr;
    if (m_Bound)
        return;
    m_Bound = true;
    if (Eng::Button* close = m_Widgets.CloseButton.Get())
        close->OnClick().Add(Eng::Delegate<>(this, &GUICardInfoPopup::OnCloseButton));
    if (Eng::Button* background = m_Widgets.BGButton.Get())
        background->OnClick().Add(Eng::Delegate<>(this, &GUICardInfoPopup::OnCloseButton));
    if (Eng::Button* upgrade = m_Widgets.UpgradeButton.Get())
        upgrade->OnClick().Add(Eng::Delegate<>(this, &GUICardInfoPopup::OnUpgradeButton));
}

void GUICardInfoPopup::SetupCardInfoPopup(GUICard& card, GUICardView& view)
{
    // A grid card without a model leaves the popup as it was and does not open it.
    Metagame::Cards::Card* model = card.GetOwnerCard();
    if (!model)
        return;
    m_CardView = &view;
    m_CurrentGUICard = &card;
    // Must be set before SetupRarity and SetupUpgradeButton, which return early without a current
    // card.
    m_CurrentCard = model;
    if (GUICardCountSlider* slider = m_Widgets.Slider.Get())
        slider->UpdateCountSlider(model->Level, model->IsMaxed(), model->OwnedCardsOnLevel(), model->RequiredCardsOnLevel());
    if (Eng::Image* icon = m_Widgets.Icon.Get())
        icon->SetSprite(model->Icon);
    if (Eng::Text* name = m_Widgets.SkillName.Get())
        name->SetText(model->Name);
    if (Eng::Text* description = m_Widgets.Description.Get())
        description->SetText(model->GUIDescription());
    if (Eng::Text* price = m_Widgets.Price.Get())
        price->SetText(Core::Systems::FormatNumber::NormalFormat(static_cast<float>(model->Price)));
    const bool active = model->CardType() == Metagame::Cards::e_CardType::Active;
    if (Eng::GameObject* mana = m_Widgets.ManaCostGroup.Get())
        mana->SetActive(active);
    // The cost is written for active cards only; for others the hidden group keeps its old text.
    if (active)
        if (Eng::Text* mana = m_Widgets.ManaCostText.Get())
            mana->SetText(Core::Systems::FormatNumber::NormalFormat(model->GetManaCostValue()));
    SetupRarity();
    SetupUpgradeButton();
    ShowPopupWindow();
}

void GUICardInfoPopup::SetupRarity()
{
    if (!m_CurrentCard)
        return;
    const int32_t rarity = static_cast<int32_t>(m_CurrentCard->Rarity);
    // Clamped to the four frame tints, so a rarity outside 0 to 3 takes the nearest end.
    if (Eng::Image* frame = m_Widgets.IconFrame.Get())
        frame->SetColor(m_Widgets.RarityColors[static_cast<std::size_t>(std::clamp(rarity, 0, 3))]);
    // The menu's rarity scale starts one higher than the card's: card rarity 0 asks the menu for
    // 1, and 3 asks for 4.
    const int32_t itemRarity = rarity + 1;
    GUIMenuManager* menu = GUIMenuManager::Instance;
    if (Eng::Text* text = m_Widgets.Rarity.Get()) {
        text->SetText(GUIMenuManager::GetTextByRarity(itemRarity));
        // The label comes from a static function and needs no menu, while the colours need a live
        // instance and otherwise stay unchanged.
        if (menu)
            text->SetColor(menu->GetTextColorByRarity(itemRarity));
    }
    if (Eng::Image* background = m_Widgets.PopupBG.Get(); background && menu)
        background->SetColor(menu->GetBackgroundColorByRarity(itemRarity));
}

void GUICardInfoPopup::SetupUpgradeButton()
{
    Eng::Button* button = m_Widgets.UpgradeButton.Get();
    if (!button || !m_CurrentCard)
        return;
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    Eng::GameObject& object = button->GetGameObject();
    tweens.KillByTarget(&object, true);
    // A stopped pulse can leave the button at any size up to 1.15, so the scale is reset after the
    // kill and before a new pulse starts.
    object.GetTransform().SetLocalScale(Eng::Vector3::One());
    // A locked card is not upgraded here: it comes from chests and the tutorial.
    if (m_CurrentCard->IsMaxed() || !m_CurrentCard->IsUnlocked()) {
        object.SetActive(false);
        return;
    }
    object.SetActive(true);
    // Both copies and gold must suffice. Otherwise the button stays visible with the other sprite
    // and no pulse, and a press tells the player what is lacking.
    const bool effective = m_CurrentCard->UpgradeAvailable() && PersistantData::Instance &&
                           PersistantData::GetPlayerData().HasEnoughGold(static_cast<float>(m_CurrentCard->Price));
    if (auto* image = object.GetComponent<Eng::Image>())
        image->SetSprite(effective ? m_Widgets.DefaultButtonBG : m_Widgets.IneffectiveButtonBG);
    if (effective)
        tweens.Scale(object.GetTransform(), UPGRADE_PULSE_SCALE, 1.0f)
            .SetTarget(&object)
            .SetEase(Eng::e_Ease::InOutQuad)
            .SetLoops(-1, Eng::e_LoopType::Yoyo);
}

void GUICardInfoPopup::OnUpgradeButton()
{
    // Local copies keep the press working on the same card and view even if a call below changes
    // the members.
    Metagame::Cards::Card* card = m_CurrentCard;
    GUICardView* view = m_CardView.Get();
    Eng::Button* button = m_Widgets.UpgradeButton.Get();
    if (!card || !view || card->IsMaxed() || !card->IsUnlocked())
        return;
    // Copies are checked before gold, so a player short of both is told about the cards.
    if (!card->UpgradeAvailable()) {
        if (button)
            view->ShowNegativeText(button->GetGameObject(), GUICardView::NOT_ENOUGH_CARDS_TEXT);
        return;
    }
    // Gold may have changed since the popup was filled, so the button's look is not relied on
    // here.
    if (!PersistantData::Instance || !PersistantData::GetPlayerData().HasEnoughGold(static_cast<float>(card->Price))) {
        if (button)
            view->ShowNegativeText(button->GetGameObject(), GUICardView::NOT_ENOUGH_GOLD_TEXT);
        return;
    }
    // The celebration shows the step from the current level to the next.
    view->ShowCardUpgradePopup(*card);
    card->UpgradeCard();
    // The grid card is held by a reference and may be gone by now; the model is upgraded either
    // way.
    if (GUICard* live = m_CurrentGUICard.Get())
        live->UpdateGUICard();
    HidePopupWindow();
    view->DeselectCurrentSelectedCard();
}

void GUICardInfoPopup::OnCloseButton() { HidePopupWindow(); }

bool GUICardInfoPopup::UpgradeButtonShown() const
{
    const Eng::Button* button = m_Widgets.UpgradeButton.Get();
    return button && button->GetGameObject().ActiveSelf();
}

// Judges by the sprite SetupUpgradeButton chose, so it reports what was drawn then and not the
// current gold. It tells the two states apart only if their sprite names differ.
bool GUICardInfoPopup::UpgradeButtonEffective() const
{
    const Eng::Button* button = m_Widgets.UpgradeButton.Get();
    const auto* image = button ? button->GetComponent<Eng::Image>() : nullptr;
    return image && image->Sprite() == m_Widgets.DefaultButtonBG;
}

const std::string& GUICardInfoPopup::DescriptionText() const
{
    // Static, so the returned reference stays valid after the call when there is no description
    // widget.
    static const std::string empty;
    const Eng::Text* text = m_Widgets.Description.Get();
    return text ? text->GetText() : empty;
}

} // namespace Kav::Metagame::GUI::Cards
