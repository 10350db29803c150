#pragma once
// One card of the cards tab's grid: the card's face in its rarity's colours, its kind icon, name,
// level and copy bar, the lock overlay of a locked card, the new mark, the upgrade mark, the active
// badge, the equipped frame, and, while selected, the Equip/Unequip and Info buttons. It is the
// card model's view (Cards::ICardView): the model refreshes it after each change. Built by the card
// view for every card of the collection; presses arrive in the input phase. Main thread only.

#include "cards/Card.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Object.h"

#include <array>
#include <cstdint>
#include <string>

namespace Eng {
class Button;
class Image;
class ScrollRect;
class Text;
} // namespace Eng

namespace Kav::Metagame::GUI::Cards {

class GUICardCountSlider;
class GUICardSlot;
class GUICardView;

class GUICard : public Eng::Behaviour, public Metagame::Cards::ICardView {
public:
    static constexpr const char* NO_FREE_SLOT_TEXT = "No Free\nEquip SLot";
    static constexpr float SELECTED_SCALE = 1.1f;
    static constexpr float SELECT_SECONDS = 0.1f;
    static constexpr float CENTER_SECONDS = 0.4f;

    struct Widgets {
        Eng::Ref<Eng::Text> NameText;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::GameObject> FocusFrame;
        Eng::Ref<Eng::Image> SelectionFrame;
        Eng::Ref<Eng::Image> Card;  // the face
        Eng::Ref<Eng::Image> CardFrame;
        Eng::Ref<Eng::GameObject> SelectedBG;
        Eng::Ref<Eng::Button> Button;
        Eng::Ref<Eng::Button> InfoButton;
        Eng::Ref<Eng::Button> EquipButton;
        Eng::Ref<Eng::Button> UnequipButton;
        Eng::Ref<Eng::Transform> ButtonsTransform;
        Eng::Ref<GUICardCountSlider> CountSlider;
        Eng::Ref<Eng::GameObject> LockedGroup;
        Eng::Ref<Eng::GameObject> SliderGroup;
        Eng::Ref<Eng::GameObject> ActiveIconGroup;
        Eng::Ref<Eng::GameObject> LevelGroup;
        Eng::Ref<Eng::GameObject> WarningSign;
        Eng::Ref<Eng::GameObject> WarningSignNewCard;
        // By e_CardRarity.
        std::array<Eng::Color, 4> FrameColors{};
        std::array<Eng::Color, 4> FaceColors{};
        std::array<Eng::Color, 4> SelectionColors{
            Eng::Color{0.56f, 1.0f, 0.3f, 1.0f}, Eng::Color{0.21f, 0.68f, 1.0f, 1.0f},
            Eng::Color{0.82f, 0.27f, 1.0f, 1.0f}, Eng::Color{1.0f, 0.58f, 0.24f, 1.0f}};
    };

    explicit GUICard(Widgets widgets) : m_Widgets(std::move(widgets)) {}
    ~GUICard() override;

    void InitializeGUICard(Metagame::Cards::Card& card, GUICardView& view, Eng::ScrollRect* inventoryScrollRect);
    void SetupLockedState();
    void SetupActiveCardIcon();
    void AssignRarityCard();
    // ICardView.
    void UpdateGUICard() override;
    void CardUnlocked() override;
    void EquipCardOnSpecificSlot(int32_t slotIndex) override;

    void OnEquipButton();
    void EquipCard(GUICardSlot* slot);
    void OnUnequipButton();
    void SelectCard();
    void DeselectCard();
    void CenterOnSelectedGUICard();

    Eng::Color GetRarityColor() const;
    int32_t GetRarity() const;
    bool IsActiveCard() const;
    Eng::Button* GetButton() const { return m_Widgets.Button.Get(); }
    Eng::Button* GetEquipButton() const { return m_Widgets.EquipButton.Get(); }
    Eng::Button* GetInfoButton() const { return m_Widgets.InfoButton.Get(); }
    Eng::Button* GetUnequipButton() const { return m_Widgets.UnequipButton.Get(); }
    GUICardCountSlider* GetCountSlider() const { return m_Widgets.CountSlider.Get(); }

    bool IsEquipped() const { return m_IsEquipped; }
    bool IsUnlocked() const;
    bool IsSelected() const { return m_IsSelected; }
    bool NewMarkShown() const;
    bool UpgradeMarkShown() const;
    Metagame::Cards::Card* GetOwnerCard() const { return m_OwnerCard; }
    GUICardSlot* GetAssignedSlot() const { return m_AssignedSlot.Get(); }
    // The card's place in the grid (the view lays the grid out).
    void SetGridPosition(Eng::Vector2 position);
    Eng::Vector2 GridPosition() const { return m_GridPosition; }

private:
    void SetUpgradeMark();
    static void Show(const Eng::Ref<Eng::GameObject>& object, bool shown);

    Widgets m_Widgets;
    bool m_IsEquipped = false;
    bool m_IsSelected = false;
    bool m_Unlocked = false;
    Metagame::Cards::Card* m_OwnerCard = nullptr;
    Eng::Ref<GUICardView> m_CardView;
    Eng::Ref<GUICardSlot> m_AssignedSlot;
    Eng::Ref<Eng::ScrollRect> m_InventoryScrollRect;
    Eng::Vector2 m_GridPosition;
    bool m_ButtonsBound = false;
};

} // namespace Kav::Metagame::GUI::Cards
