/*
 * Draws a reel's perks, spins their icons and handles the tap on the result. StartRoll fills
 * m_PerksCards, closes the reel to taps and starts Spin, which comes to rest on card 0. The reel
 * does not open itself: its owner calls EnableInteraction(true), and only then does OnPerkButton
 * report the index and apply card 0. Cards and images are paired by index, so Spin relies on one
 * image for each of the PERKS_PER_REEL cards.
 */
#include "ui/gameplay/boss/GUIPerkSelection.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/state/PersistantData.h"
#include "cards/Card.h"
#include "cards/CardSettings.h"
#include "ui/core/GUICore.h"
#include "ui/gameplay/GUIGameplayManager.h"
#include "ui/gameplay/GUIPauseMenuPopup.h"
#include "ui/gameplay/boss/GUIPerkActivated.h"

namespace Kav::Gameplay::GUI {

using Metagame::Cards::Card;

GUIPerkSelection::GUIPerkSelection(References references)
    : m_ImagesParent(references.ImagesParent), m_PerkButton(references.PerkButton), m_PerkName(references.PerkName),
      m_MoveOffset(references.MoveOffset)
{
    for (Eng::Image* image : references.Images)
        m_Images.emplace_back(image);
}

void GUIPerkSelection::ShowName(const Card* perk)
{
    // Null clears the name, as for a slot that got no perk from the draw.
    m_PerkNameText = perk ? perk->Name : std::string();
    if (Eng::Text* name = m_PerkName.Get())
        name->SetText(m_PerkNameText);
}

void GUIPerkSelection::StartRoll(int32_t rolls, std::function<void(int32_t)> onClick, int32_t index)
{
    // 1. Every reel draws from the one pool the popup prepared, so the draws stay distinct.
    const std::vector<Card*> perks = Metagame::PersistantData::GetCardSettings().GetRandomPerks(PERKS_PER_REEL);
    // A short draw is filled up with null, so no card of an earlier roll remains: with two perks
    // the third slot becomes null and its image gets an empty sprite name.
    for (std::size_t i = 0; i < m_PerksCards.size(); ++i) {
        m_PerksCards[i] = i < perks.size() ? perks[i] : nullptr;
        if (i < m_Images.size())
            if (Eng::Image* image = m_Images[i].Get())
                image->SetSprite(m_PerksCards[i] ? m_PerksCards[i]->Icon : std::string());
    }

    // 2.
    m_CanInteract = false;
    // The strip's own width, when above 0, replaces the configured offset and serves as the
    // vertical step in Spin.
    if (const Eng::Transform* strip = m_ImagesParent.Get())
        if (const auto* rect = strip->GetGameObject().GetComponent<Eng::RectTransform>())
            if (rect->Size().x > 0.0f)
                m_MoveOffset = rect->Size().x;
    m_OnButtonCallback = std::move(onClick);
    m_Index = index;
    // A reel can be rolled once per show while its button stays the same; without m_Bound each
    // roll would add another handler.
    if (Eng::Button* button = m_PerkButton.Get(); button && !m_Bound) {
        Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIPerkSelection::OnPerkButton));
        m_Bound = true;
    }

    // 3.
    StartSequence(Spin(rolls * PERKS_PER_REEL), "GUIPerkSelection.Spin");
}

Eng::Sequence GUIPerkSelection::Spin(int32_t steps)
{
    m_Spinning = true;
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    // Undoes the travel of the last spin. With an offset of 100 the images then stand at 0, 100
    // and 200, image 0 in the window.
    if (Eng::Transform* strip = m_ImagesParent.Get())
        strip->SetLocalPosition({0.0f, 0.0f, 0.0f});
    for (std::size_t i = 0; i < m_Images.size(); ++i)
        if (Eng::Image* image = m_Images[i].Get())
            image->GetTransform().SetLocalPosition({0.0f, m_MoveOffset * static_cast<float>(i), 0.0f});

    std::size_t current = 0;
    for (int32_t step = 0; step < steps; ++step) {
        if (Eng::Transform* strip = m_ImagesParent.Get())
            tweens.LocalMoveAxis(*strip, Platform::e_Axis::Y, -m_MoveOffset, STEP_SECONDS)
                .SetRelative(true)
                .SetEase(Platform::e_Ease::Linear);
        tweens.ShakePosition(GetTransform(), STEP_SECONDS, Eng::Vector3{0.0f, SHAKE_STRENGTH_Y, 0.0f}, 10, 90.0f);
        co_await Eng::Wait(STEP_SECONDS);
        if (!m_Images.empty()) {
            // The image that has just left the window goes to the far end of the strip. With an
            // offset of 100, after step 0 the strip is at -100 and image 0 jumps from 0 to 300,
            // next in line after the images at 100 and 200.
            if (Eng::Image* image = m_Images[current].Get())
                image->GetTransform().SetLocalPosition(
                    {0.0f, m_MoveOffset * static_cast<float>(step + PERKS_PER_REEL), 0.0f});
            current = (current + 1) % m_Images.size();
            // The image now in the window.
            ShowName(m_PerksCards[current % PERKS_PER_REEL]);
        }
    }

    // 4. The step count is a multiple of the images: the strip rests on perk 0.
    ShowName(m_PerksCards[0]);
    Eng::Transform& transform = GetTransform();
    // Grows for 0.3 seconds; the second tween waits just as long before it bounces back to normal
    // size.
    tweens.Scale(transform, STOP_SCALE, 0.3f).SetEase(Platform::e_Ease::OutQuad);
    tweens.Scale(transform, 1.0f, 0.6f).SetDelay(0.3f).SetEase(Platform::e_Ease::OutBounce);
    // Cleared once the strip rests, while the 0.9 second bounce has only begun.
    m_Spinning = false;
}

void GUIPerkSelection::OnPerkButton()
{
    if (!m_CanInteract)
        return;
    // The popup hears of the tap first and closes all reels in its handler, so a second tap ends
    // at the check above and the perk is not applied twice.
    if (m_OnButtonCallback)
        m_OnButtonCallback(m_Index);
    // A reel with an empty draw has reported its index by now, so the popup can finish, but there
    // is nothing to apply.
    Card* perk = m_PerksCards[0];
    if (!perk)
        return;
    perk->ApplyCardAsPerk();
    if (GUIPauseMenuPopup* pause = GUIGameplayManager::PauseMenuPopup)
        pause->SpawPerkActive(perk->Icon);
    if (GUIPerkActivated* banner = GUIGameplayManager::PerkActivatedPopup)
        // The finished text: the configured one still holds its placeholders.
        banner->ShowPerkActivated(perk->Name, perk->GUIDescriptionUpgrade());
}

} // namespace Kav::Gameplay::GUI
