#pragma once
// The card info popup of the cards tab: the card's icon in its rarity frame, name, rarity, level
// progress, finished description, mana cost (active cards) and the upgrade button with its gold
// price. The upgrade button upgrades the card (or says why not) and opens the upgrade popup. Built
// hidden into the menu's popup container by the card view's builder; its close button and backdrop
// close it. Presses arrive in the input phase. Main thread only.

#include "engine/Color.h"
#include "engine/Object.h"
#include "ui/core/GUIPopupWindow.h"

#include <array>
#include <string>

namespace Eng {
class Button;
class Image;
class Text;
} // namespace Eng

namespace Kav::Metagame::Cards {
class Card;
}

namespace Kav::Metagame::GUI::Cards {

class GUICard;
class GUICardCountSlider;
class GUICardView;

class GUICardInfoPopup : public GUIPopupWindow {
public:
    static constexpr float UPGRADE_PULSE_SCALE = 1.15f;

    struct Widgets {
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Image> IconFrame;
        Eng::Ref<Eng::Image> PopupBG;
        Eng::Ref<Eng::Text> SkillName;
        Eng::Ref<Eng::Text> Rarity;
        Eng::Ref<Eng::Text> Description;
        Eng::Ref<Eng::Text> Price;
        Eng::Ref<Eng::Text> ManaCostText;
        Eng::Ref<Eng::Button> CloseButton;
        Eng::Ref<Eng::Button> BGButton;
        Eng::Ref<Eng::Button> UpgradeButton;
        Eng::Ref<GUICardCountSlider> Slider;
        Eng::Ref<Eng::GameObject> ManaCostGroup;
        std::string DefaultButtonBG;
        std::string IneffectiveButtonBG;
        // Icon frame tint by e_CardRarity.
        std::array<Eng::Color, 4> RarityColors{};
    };

    explicit GUICardInfoPopup(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeGUICardInfoPopup(GUICardView& view);
    void SetupCardInfoPopup(GUICard& card, GUICardView& view);
    void SetupRarity();
    void SetupUpgradeButton();
    void OnUpgradeButton();
    void OnCloseButton();

    Metagame::Cards::Card* GetCurrentCard() const { return m_CurrentCard; }
    bool UpgradeButtonShown() const;
    bool UpgradeButtonEffective() const;
    const std::string& DescriptionText() const;

private:
    Widgets m_Widgets;
    Eng::Ref<GUICardView> m_CardView;
    Eng::Ref<GUICard> m_CurrentGUICard;
    Metagame::Cards::Card* m_CurrentCard = nullptr;
    bool m_Bound = false;
};

} // namespace Kav::Metagame::GUI::Cards
