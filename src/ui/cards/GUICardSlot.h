#pragma once
// One equip slot of the cards tab's slot row: empty (default background) or holding a card (its
// icon, background and selection frame in the card's rarity colour, the active badge for an active
// card, the upgrade arrow when the card can be upgraded). Built by the card view, one per owned slot
// (its index is its place in the row); a press goes to GUICardView::OnCardSlotButton. Main thread
// only.

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Object.h"

#include <array>
#include <cstdint>
#include <string>

namespace Eng {
class Button;
class Image;
} // namespace Eng

namespace Kav::Metagame::GUI::Cards {

class GUICard;

class GUICardSlot : public Eng::Behaviour {
public:
    struct Widgets {
        Eng::Ref<Eng::Image> Slot;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::GameObject> FocusFrame;
        Eng::Ref<Eng::Image> SelectionFrame;
        Eng::Ref<Eng::Button> Button;
        Eng::Ref<Eng::GameObject> ActiveCardGroup;
        Eng::Ref<Eng::GameObject> UpgradeArrow;
        Eng::Color DefaultColor = Eng::Color::White();
        // Background tint by e_CardRarity.
        std::array<Eng::Color, 4> RarityColors{};
    };

    explicit GUICardSlot(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeGUICardSlot(int32_t index);
    // Only when empty.
    void AssignCard(GUICard& card, const std::string& icon);
    // Only when filled.
    void UnassignCard();
    void SwitchSlotBackgorund(int32_t rarity);
    void AnimateSlot();
    void SelectCardSlot();
    void DeselectCardSlot();
    void UpdateCardSlot(bool upgradeAvailable);

    bool IsEmpty() const { return m_IsEmpty; }
    GUICard* GetAssignedCard() const { return m_AssignedCard.Get(); }
    int32_t GetSlotIndex() const { return m_SlotIndex; }
    Eng::Button* GetButton() const { return m_Widgets.Button.Get(); }
    bool UpgradeArrowShown() const;

private:
    Widgets m_Widgets;
    bool m_IsEmpty = true;
    Eng::Ref<GUICard> m_AssignedCard;
    int32_t m_SlotIndex = 0;
};

} // namespace Kav::Metagame::GUI::Cards
