#pragma once
// content/layouts/cards_view.json: the cards tab of the menu. The slot row (with the buy-a-slot
// button and the slot count) above a scrollable grid of every card; one card's look (rarity frame,
// kind icon, name, level and copy bar, lock, new and upgrade marks, active badge, the selected
// card's Equip/Unequip/Info buttons); the info popup, the upgrade popup and the slot purchase
// confirmation. Loaded and validated by the menu's layout loader; every error names the file and
// the field.

#include "engine/Color.h"
#include "engine/Math.h"
#include "ui/layout/WidgetLayout.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::GUI::Cards {

inline constexpr std::string_view CARD_VIEW_LAYOUT_FILE = "layouts/cards_view.json";

using Gameplay::GUI::BarLayout;
using Gameplay::GUI::ButtonLayout;
using Gameplay::GUI::ImageLayout;
using Gameplay::GUI::TextLayout;
using Gameplay::GUI::WidgetRect;

// The level badge and copy bar of a card (also in the info popup).
struct CountSliderLayout {
    WidgetRect Rect;
    BarLayout Bar;
    TextLayout Count;
    ImageLayout LevelBackground;
    TextLayout Level;
    ImageLayout UpgradeArrow;
    // Fill and level background sprites: default and ready to upgrade.
    std::string DefaultSlider;
    std::string UpgradeSlider;
    std::string DefaultLevelBackground;
    std::string UpgradeLevelBackground;
};

struct CardLayout {
    Eng::Vector2 Size{220.0f, 300.0f};
    ImageLayout Frame;          // tinted by rarity
    ImageLayout Face;           // tinted by rarity (darker)
    ImageLayout Icon;           // the card's kind icon
    TextLayout Name;
    CountSliderLayout Slider;
    ImageLayout ActiveBadge;    // only on active cards
    TextLayout ActiveBadgeText;
    std::string ActiveBadgeLabel;
    ImageLayout LockedOverlay;  // covers a locked card
    ImageLayout LockIcon;
    TextLayout LockedText;
    std::string LockedLabel;
    ImageLayout NewMark;
    TextLayout NewMarkText;
    std::string NewMarkLabel;
    ImageLayout WarningSign;    // upgrade possible
    ImageLayout FocusFrame;     // equipped
    ImageLayout SelectionFrame; // tinted by rarity
    ImageLayout SelectedBackground;
    // The selected card's buttons, below the card.
    ImageLayout ButtonsPanel;
    ButtonLayout EquipButton;
    ButtonLayout UnequipButton;
    ButtonLayout InfoButton;
};

struct CardSlotLayout {
    Eng::Vector2 Size{180.0f, 180.0f};
    ImageLayout Background; // default sprite; a filled slot is tinted by the card's rarity
    ImageLayout Icon;
    ImageLayout FocusFrame;
    ImageLayout SelectionFrame;
    ImageLayout ActiveBadge;
    ImageLayout UpgradeArrow;
};

struct CardPopupFrameLayout {
    ImageLayout Backdrop;
    ImageLayout Window;
    ButtonLayout CloseButton;
};

struct CardInfoPopupLayout {
    CardPopupFrameLayout Frame;
    ImageLayout IconFrame; // tinted by rarity
    ImageLayout Icon;
    TextLayout Name;
    TextLayout Rarity;
    CountSliderLayout Slider;
    TextLayout Description;
    ImageLayout ManaIcon;
    TextLayout ManaCost;
    ButtonLayout UpgradeButton;
    ImageLayout PriceIcon;
    TextLayout Price;
    std::string DefaultButtonSprite;
    std::string IneffectiveButtonSprite;
};

struct CardUpgradePopupLayout {
    CardPopupFrameLayout Frame;
    TextLayout Title;
    std::string TitleText;
    ImageLayout Effect;
    ImageLayout IconFrame;
    ImageLayout Icon;
    TextLayout Level;
    TextLayout Name;
    TextLayout Description;
    ButtonLayout ContinueButton;
};

struct CardSlotPurchasePopupLayout {
    CardPopupFrameLayout Frame;
    TextLayout Label;
    ImageLayout Icon;
    ImageLayout PriceIcon;
    TextLayout Price;
    ButtonLayout BuyButton;
};

struct CardViewLayout {
    TextLayout Title;
    std::string TitleText;
    TextLayout SlotsCaption;
    std::string SlotsCaptionText;
    // The slot row's visible area; the slots and the buy button stand in it from the left.
    ImageLayout SlotRow;
    float SlotSpacing = 20.0f;
    float SlotPadding = 20.0f;
    CardSlotLayout Slot;
    ButtonLayout BuySlotButton;
    ImageLayout BuySlotPriceIcon;
    TextLayout BuySlotPrice;
    TextLayout SlotsCount;
    ImageLayout ArrowLeft;
    ImageLayout ArrowRight;
    // The grid's visible area; cards stand in rows of Columns from its top.
    ImageLayout Grid;
    int32_t Columns = 4;
    Eng::Vector2 Spacing{20.0f, 30.0f};
    float GridPadding = 20.0f;
    CardLayout Card;
    // By e_CardRarity: frame and slot tint, and the selection colour.
    std::array<Eng::Color, 4> RarityColors{};
    std::array<Eng::Color, 4> RarityFaceColors{};
    std::array<Eng::Color, 4> SelectionColors{};
    CardInfoPopupLayout InfoPopup;
    CardUpgradePopupLayout UpgradePopup;
    CardSlotPurchasePopupLayout SlotPurchasePopup;
    Eng::Color PriceAffordableColor = Eng::Color::White();
    Eng::Color PriceUnaffordableColor{1.0f, 0.3f, 0.3f, 1.0f};
};

void Read(Eng::ContentReader& reader, CardViewLayout& layout);

// Empty on success, else the one error line.
std::string LoadCardViewLayout(const std::filesystem::path& contentDir, CardViewLayout& layout);

} // namespace Kav::Metagame::GUI::Cards
