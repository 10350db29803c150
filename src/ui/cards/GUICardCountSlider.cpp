/*
 * Turns a card's level and copy counts into the badge number, the bar's text and fill, and one of
 * three looks: maxed, upgrade-ready or default.
 */
#include "ui/cards/GUICardCountSlider.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Kav::Metagame::GUI::Cards {

void GUICardCountSlider::UpdateCountSlider(int32_t level, bool isMaxed, int32_t ownedCards, int32_t requiredCards)
{
    if (Eng::Text* text = m_Widgets.Level.Get())
        text->SetText(std::to_string(level));
    m_CountText = std::to_string(ownedCards) + "/" + std::to_string(requiredCards);
    // The test avoids a division by zero. With 3 of 12 copies the fill is 0.25; with 15 of 12
    // m_Fill keeps 1.25 and only the slider's value is cut to 1.
    m_Fill = requiredCards > 0 ? static_cast<float>(ownedCards) / static_cast<float>(requiredCards) : 0.0f;
    if (isMaxed) {
        // A maxed card takes the ready sprites without the arrow, and its text and fill override
        // those computed above.
        SwitchSliderSprite(true, false);
        m_CountText = MAX_TEXT;
        m_Fill = 1.0f;
    } else if (level > 0 && ownedCards > 0 && ownedCards >= requiredCards) {
        SwitchSliderSprite(true, true);
    } else if (m_UpgradeReadySliderSet) {
        // The default sprites are put back only if the ready look was set before.
        SwitchSliderSprite(false, false);
    }
    if (Eng::Text* text = m_Widgets.Count.Get())
        text->SetText(m_CountText);
    if (Eng::Slider* slider = m_Widgets.Slider.Get())
        slider->SetNormalizedValue(m_Fill > 1.0f ? 1.0f : m_Fill);
}

void GUICardCountSlider::SwitchSliderSprite(bool upgradeReady, bool showArrow)
{
    m_UpgradeReadySliderSet = upgradeReady;
    if (Eng::Image* fill = m_Widgets.SliderFill.Get())
        fill->SetSprite(upgradeReady ? m_Widgets.UpgradeSlider : m_Widgets.DefaultSlider);
    if (Eng::Image* level = m_Widgets.LevelBG.Get())
        level->SetSprite(upgradeReady ? m_Widgets.UpgradeLevelBG : m_Widgets.DefaultLevelBG);
    m_ArrowShown = upgradeReady && showArrow;
    if (Eng::GameObject* arrow = m_Widgets.UpgradeArrow.Get())
        arrow->SetActive(m_ArrowShown);
}

} // namespace Kav::Metagame::GUI::Cards
