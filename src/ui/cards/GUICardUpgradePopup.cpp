/*
 * Fills and opens the window that presents a card's next level, with a sound and a glow object
 * that is switched apart from the window. The view calls SetupCardUpgradePopup, and the three
 * bound buttons share one handler that hides the window and turns the glow off.
 */
#include "ui/cards/GUICardUpgradePopup.h"

#include "cards/Card.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "ui/cards/GUICardView.h"

#include <algorithm>

namespace Kav::Metagame::GUI::Cards {

namespace {

// Returns a reference, so the fallback for a missing widget is a static that outlives the call.
const std::string& TextOf(const Eng::Ref<Eng::Text>& text)
{
    static const std::string empty;
    const Eng::Text* live = text.Get();
    return live ? live->GetText() : empty;
}

} // namespace

void GUICardUpgradePopup::InitializeGUICardUpgradePopup(GUICardView& view)
{
    // The view is taken anew on each call; only the listeners are limited to the first.
    m_CardView = &view;
    if (m_Bound)
        return;
    m_Bound = true;
    for (const Eng::Ref<Eng::Button>* button : {&m_Widgets.ContinueButton, &m_Widgets.CloseButton, &m_Widgets.Backdrop})
        if (Eng::Button* live = button->Get())
            live->OnClick().Add(Eng::Delegate<>(this, &GUICardUpgradePopup::OnContinueButton));
}

void GUICardUpgradePopup::SetupCardUpgradePopup(Metagame::Cards::Card& card)
{
    SetCardFX(true);
    if (Eng::Image* icon = m_Widgets.CardIcon.Get())
        icon->SetSprite(card.Icon);
    // A rarity outside the four colours takes the nearest end: 5 uses entry 3, -1 uses entry 0.
    if (Eng::Image* frame = m_Widgets.IconFrame.Get())
        frame->SetColor(m_Widgets.RarityColors[static_cast<std::size_t>(std::clamp(static_cast<int32_t>(card.Rarity), 0, 3))]);
    // The card still has its old level at this point, so a card at level 4 shows "Level 5".
    if (Eng::Text* level = m_Widgets.Level.Get())
        level->SetText("Level " + std::to_string(card.Level + 1));
    if (Eng::Text* name = m_Widgets.CardName.Get())
        name->SetText(card.Name);
    if (Eng::Text* description = m_Widgets.Description.Get())
        description->SetText(card.GUIDescriptionUpgrade());
    ShowPopupWindow();
    Audio::AudioManager::PlaySound(Audio::AudioClips::ClaimReward);
}

void GUICardUpgradePopup::SetCardFX(bool state)
{
    if (Eng::GameObject* effect = m_Widgets.CardFX.Get())
        effect->SetActive(state);
}

void GUICardUpgradePopup::OnContinueButton()
{
    // A press that arrives after the window has closed is ignored.
    if (!PopupVisible())
        return;
    HidePopupWindow();
    SetCardFX(false);
}

const std::string& GUICardUpgradePopup::LevelText() const { return TextOf(m_Widgets.Level); }

const std::string& GUICardUpgradePopup::DescriptionText() const { return TextOf(m_Widgets.Description); }

} // namespace Kav::Metagame::GUI::Cards
