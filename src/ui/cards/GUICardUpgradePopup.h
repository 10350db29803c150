#pragma once
// The celebration after a card upgrade: the card's icon in its rarity frame, the new level, the
// name and the description showing current -> next values, with a glow behind the card. Opened by
// the info popup just before the level changes; the continue button (and the backdrop) close it.
// Built hidden into the menu's popup container by the card view's builder. Main thread only.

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

class GUICardView;

class GUICardUpgradePopup : public GUIPopupWindow {
public:
    struct Widgets {
        Eng::Ref<Eng::Image> CardIcon;
        Eng::Ref<Eng::Image> IconFrame;
        Eng::Ref<Eng::Button> ContinueButton;
        Eng::Ref<Eng::Button> CloseButton;
        Eng::Ref<Eng::Button> Backdrop;
        Eng::Ref<Eng::Text> Level;
        Eng::Ref<Eng::Text> CardName;
        Eng::Ref<Eng::Text> Description;
        Eng::Ref<Eng::GameObject> CardFX;
        std::array<Eng::Color, 4> RarityColors{};
    };

    explicit GUICardUpgradePopup(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeGUICardUpgradePopup(GUICardView& view);
    void SetupCardUpgradePopup(Metagame::Cards::Card& card);
    void SetCardFX(bool state);
    void OnContinueButton();

    const std::string& LevelText() const;
    const std::string& DescriptionText() const;

private:
    Widgets m_Widgets;
    Eng::Ref<GUICardView> m_CardView;
    bool m_Bound = false;
};

} // namespace Kav::Metagame::GUI::Cards
