#pragma once
// The cards tab: the equip slots in a horizontal row (with the buy-a-slot button and the slot count)
// above a scrollable grid of the whole collection, unlocked cards first by rarity. Tapping a card
// selects it (its Equip/Unequip and Info buttons open); the info popup shows and upgrades it; the
// upgrade popup celebrates the new level; the buy button asks for a confirmation and buys a slot with
// gems. Built by the menu screen builder into the cards tab, initialised by the menu manager at every
// menu start (after the card settings), deselected when the tab is shown or hidden. Presses arrive
// in the input phase. Main thread only.

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Delegate.h"
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Eng {
class Button;
class RectTransform;
class ScrollRect;
class Text;
} // namespace Eng

namespace Kav::Metagame::Cards {
class Card;
}

namespace Kav::Metagame::GUI::Cards {

class GUICard;
class GUICardSlot;
class GUICardInfoPopup;
class GUICardUpgradePopup;
class GUICardSlotPurchasePopup;

class GUICardView : public Eng::Behaviour {
public:
    static constexpr const char* BUY_SLOT_LABEL = "<color=#BEE7FD><size=80%>Buy new Active Skill slot?";
    static constexpr const char* NOT_ENOUGH_CARDS_TEXT = "Not enough cards";
    static constexpr const char* NOT_ENOUGH_GOLD_TEXT = "Not enough gold";

    struct Widgets {
        Eng::Ref<Eng::RectTransform> EquipmentContent;
        Eng::Ref<Eng::RectTransform> InventoryContent;
        Eng::Ref<Eng::Button> BuyCardSlotButton;
        Eng::Ref<Eng::Button> InventoryBGButton;
        Eng::Ref<Eng::GameObject> EquipArrowLeft;
        Eng::Ref<Eng::GameObject> EquipArrowRight;
        Eng::Ref<Eng::ScrollRect> InventoryScrollRect;
        Eng::Ref<Eng::ScrollRect> EquipmentScrollRect;
        Eng::Ref<Eng::Text> NewCardSlotPrice;
        Eng::Ref<Eng::Text> EquipSlotsCount;
        Eng::Ref<GUICardInfoPopup> InfoPopup;
        Eng::Ref<GUICardUpgradePopup> UpgradePopup;
        Eng::Ref<GUICardSlotPurchasePopup> SlotPurchasePopup;
        // Make a card's or a slot's widgets under the content (the templates).
        std::function<GUICard*(Eng::RectTransform& content)> MakeCard;
        std::function<GUICardSlot*(Eng::RectTransform& content)> MakeSlot;
        // The slot background sprite the purchase confirmation shows.
        std::string SlotSprite;
        // The grid and the row: cell sizes, spacing, padding, columns.
        Eng::Vector2 CardSize{220.0f, 300.0f};
        Eng::Vector2 CardSpacing{20.0f, 30.0f};
        float GridPadding = 20.0f;
        int32_t Columns = 4;
        Eng::Vector2 SlotSize{180.0f, 180.0f};
        float SlotSpacing = 20.0f;
        float SlotPadding = 20.0f;
        Eng::Color PriceAffordableColor = Eng::Color::White();
        Eng::Color PriceUnaffordableColor{1.0f, 0.3f, 0.3f, 1.0f};
    };

    explicit GUICardView(Widgets widgets);
    ~GUICardView() override;

    void InitializeGUICardView();
    void AddCardEquipSlot();
    void UpdateBuyCardSlotButton();
    void UpdateNewCardSlotPriceTextColor();
    void SortCardsByUnlocked();
    GUICardSlot* GetEmptyCardSlot() const;
    GUICardSlot* GetCardSlotByIndex(int32_t index) const;
    void OnCardButton(GUICard& card);
    void OnCardSlotButton(GUICardSlot& slot);
    void OnEquipmentScrollRect(Eng::Vector2 position);
    void OnBuyCardSlotButton();
    void OnNewCardSlotBought();
    void DeselectCurrentSelectedCard();
    void SetSelectedCard(GUICard* card);
    void ShowCardInfoPopup(GUICard& card);
    void CloseCardInfoPopup();
    void ShowCardUpgradePopup(Metagame::Cards::Card& card);
    void CloseCardUpgradePopup();
    // A short red message at the widget (the menu's negative floating text).
    void ShowNegativeText(const Eng::GameObject& at, const std::string& text) const;

    GUICard* GetSelectedCard() const { return m_SelectedCard.Get(); }
    const std::vector<Eng::Ref<GUICard>>& GetAllCards() const { return m_AllCards; }
    const std::vector<Eng::Ref<GUICardSlot>>& GetAllCardSlots() const { return m_AllCardSlots; }
    // The view of a card of the collection; nullptr when it has none.
    GUICard* FindCard(const Metagame::Cards::Card& card) const;
    GUICardInfoPopup* GetInfoPopup() const { return m_Widgets.InfoPopup.Get(); }
    GUICardUpgradePopup* GetUpgradePopup() const { return m_Widgets.UpgradePopup.Get(); }
    GUICardSlotPurchasePopup* GetSlotPurchasePopup() const { return m_Widgets.SlotPurchasePopup.Get(); }
    Eng::Button* GetBuyCardSlotButton() const { return m_Widgets.BuyCardSlotButton.Get(); }
    bool ArrowLeftShown() const;
    bool ArrowRightShown() const;

protected:
    void OnDestroy() override;

private:
    void LayOutSlotRow();
    void ClearViews();
    Eng::Delegate<> m_GemListener;
    Eng::Delegate<Eng::Vector2> m_ScrollListener;

    Widgets m_Widgets;
    std::vector<Eng::Ref<GUICardSlot>> m_AllCardSlots;
    std::vector<Eng::Ref<GUICard>> m_AllCards;
    Eng::Ref<GUICard> m_SelectedCard;
    bool m_Bound = false;
};

} // namespace Kav::Metagame::GUI::Cards
