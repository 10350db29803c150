#pragma once
// The store tab: the chests (opened with a key of their kind while the player has one, else for
// gems), the gold packs, the super-speed packs with the free charge for an advert (shown once
// super speed is unlocked), the free-rewards button and the boosters row with the blessings button.
// Gem purchases go through the confirm-purchase popup. Built by BuildStoreView into the menu's
// store view; the menu manager initialises it at the menu's start, after the registry's first
// half; the currency counters' listeners refresh it. Main thread only.

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Eng {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Eng

namespace Kav::Metagame::GUI {

class GUIBlessingsPopup;
class GUIBoostersView;
class GUIChestInfoPopup;
class GUIConfirmPurchasePopup;
class GUIFreeRewardsPopup;

class GUIStoreView : public Eng::Behaviour {
public:
    static constexpr const char* AD_PLACEMENT = "SuperSpeed";

    // One item's widgets: its title, price or key count, buy button and, for chests, the
    // information button.
    struct ItemWidgets {
        Eng::Ref<Eng::Text> Title;
        Eng::Ref<Eng::Text> Price;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Button> BuyButton;
        Eng::Ref<Eng::Button> InfoButton;
    };

    struct Widgets {
        std::vector<ItemWidgets> Chests;     // ShopSettings::ChestsItemData order
        std::vector<ItemWidgets> GoldPacks;  // GoldItemData order
        std::vector<ItemWidgets> SpeedPacks; // SuperSpeedsData order
        ItemWidgets AdItem;
        Eng::Ref<Eng::GameObject> AdCappedGroup;
        Eng::Ref<Eng::GameObject> SuperSpeedGroup;
        Eng::Ref<Eng::Button> FreeRewardsButton;
        Eng::Ref<Eng::Text> FreeRewardsText;
        Eng::Ref<GUIBoostersView> BoostersView;
        Eng::Ref<GUIConfirmPurchasePopup> ConfirmPopup;
        Eng::Ref<GUIChestInfoPopup> ChestInfoPopup;
        Eng::Ref<GUIFreeRewardsPopup> FreeRewardsPopup;
        Eng::Ref<GUIBlessingsPopup> BlessingsPopup;
    };

    GUIStoreView() = default;
    explicit GUIStoreView(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeStoreView();
    // Key counts, modes, cap state and the super-speed group.
    void RefreshStoreView();

    // The presses (also the menu player's way in).
    void OnChestButton(std::size_t index);
    void OnChestInfoButton(std::size_t index);
    void OnGoldButton(std::size_t index);
    void OnSpeedButton(std::size_t index);
    void OnAdButton();
    void OnFreeRewardsButton();

    // Read-outs.
    // True when the chest item shows its key count (a key of its kind is left).
    bool ChestInKeyMode(std::size_t index) const;
    const std::string& ChestPriceShown(std::size_t index) const { return m_ChestPrices.at(index); }
    bool AdCapped() const { return m_AdCapped; }
    const std::string& AdCountText() const { return m_AdCountText; }
    bool SuperSpeedShown() const { return m_SuperSpeedShown; }
    GUIConfirmPurchasePopup* ConfirmPopup() const { return m_Widgets.ConfirmPopup.Get(); }
    GUIFreeRewardsPopup* FreeRewardsPopup() const { return m_Widgets.FreeRewardsPopup.Get(); }
    GUIBlessingsPopup* BlessingsPopup() const { return m_Widgets.BlessingsPopup.Get(); }
    GUIChestInfoPopup* ChestInfoPopup() const { return m_Widgets.ChestInfoPopup.Get(); }

protected:
    void OnDestroy() override;

private:
    void BindItem(const ItemWidgets& item, const Eng::Delegate<>& onBuy);
    void BindPresses();
    void CheckAdCap();
    void AdCountdown();
    void SetAdCountdownRegistered(bool registered);
    void OnFreeRewardTaken();
    void RemoveListeners();

    Widgets m_Widgets;
    std::vector<std::string> m_ChestPrices;
    bool m_AdCapped = false;
    bool m_AdCapKnown = false;
    std::string m_AdCountText;
    int32_t m_AdRemaining = 0;
    bool m_AdCountdownRegistered = false;
    bool m_SuperSpeedShown = false;
    bool m_ListenersAdded = false;
    Eng::Delegate<> m_RefreshListener;
    Eng::Delegate<> m_AdTick;
    std::vector<Eng::Delegate<>> m_Presses;
};

} // namespace Kav::Metagame::GUI
