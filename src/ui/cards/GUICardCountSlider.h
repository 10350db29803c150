#pragma once
// A card's level badge and copy bar: "owned/required" copies within the level, "MAX" at the top
// level, and the upgrade-ready look (other sprites and an arrow) when the copies suffice. Used on
// every card of the cards tab and in the card info popup; the owner calls UpdateCountSlider after
// each change of the card. Main thread only.

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <cstdint>
#include <string>

namespace Eng {
class Image;
class Slider;
class Text;
} // namespace Eng

namespace Kav::Metagame::GUI::Cards {

class GUICardCountSlider : public Eng::Behaviour {
public:
    static constexpr const char* MAX_TEXT = "MAX";

    struct Widgets {
        Eng::Ref<Eng::Slider> Slider;
        Eng::Ref<Eng::Image> SliderFill;
        Eng::Ref<Eng::Image> LevelBG;
        Eng::Ref<Eng::GameObject> UpgradeArrow;
        Eng::Ref<Eng::Text> Level;
        Eng::Ref<Eng::Text> Count;
        std::string DefaultSlider;
        std::string UpgradeSlider;
        std::string DefaultLevelBG;
        std::string UpgradeLevelBG;
    };

    explicit GUICardCountSlider(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void UpdateCountSlider(int32_t level, bool isMaxed, int32_t ownedCards, int32_t requiredCards);
    void SwitchSliderSprite(bool upgradeReady, bool showArrow);

    const std::string& CountText() const { return m_CountText; }
    float Fill() const { return m_Fill; }
    bool UpgradeReadySliderSet() const { return m_UpgradeReadySliderSet; }
    bool ArrowShown() const { return m_ArrowShown; }

private:
    Widgets m_Widgets;
    bool m_UpgradeReadySliderSet = false;
    bool m_ArrowShown = false;
    std::string m_CountText;
    float m_Fill = 0.0f;
};

} // namespace Kav::Metagame::GUI::Cards
