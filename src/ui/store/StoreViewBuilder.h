#pragma once
// Builds the store tab from content/layouts/store_view.json: the boosters row with the free-rewards
// and blessings buttons, the chest items, the gold packs and the super-speed packs (with the
// advert item first), and the store's popups (confirm purchase, chest information, free rewards,
// blessings) in the menu's popup container. Called by the menu screen's builder; the layout is
// loaded with the menu screen's by the host.

#include "ui/layout/WidgetLayout.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {
class ContentReader;
class Engine;
class GameObject;
} // namespace Eng

namespace Kav::Metagame::GUI {

class GUIStoreView;

inline constexpr std::string_view STORE_VIEW_LAYOUT_FILE = "layouts/store_view.json";

struct StoreItemLayout {
    Eng::Vector2 Size{300.0f, 300.0f};
    Gameplay::GUI::ImageLayout Background;
    Gameplay::GUI::ImageLayout Icon;
    Gameplay::GUI::TextLayout Title;
    Gameplay::GUI::ButtonLayout BuyButton;
    Gameplay::GUI::ButtonLayout InfoButton;
};

// The frame every store popup shares; each popup gives its window's size and title.
struct StorePopupFrameLayout {
    Gameplay::GUI::ImageLayout Dimmer;
    Gameplay::GUI::ImageLayout Window;
    Gameplay::GUI::TextLayout Title;
    Gameplay::GUI::ButtonLayout CloseButton;
};

struct StoreViewLayout {
    Gameplay::GUI::WidgetRect TopRow;
    Gameplay::GUI::ButtonLayout FreeRewardsButton;
    Gameplay::GUI::ButtonLayout BlessingsButton;
    Gameplay::GUI::ImageLayout BoosterIcon;
    Gameplay::GUI::TextLayout BoosterTime;
    std::vector<Eng::Vector2> BoosterIconPositions;
    Gameplay::GUI::TextLayout SectionTitle;
    float ChestsTitleY = 0.0f;
    float GoldTitleY = 0.0f;
    float SuperSpeedTitleY = 0.0f;
    StoreItemLayout Item;
    std::vector<Eng::Vector2> ChestItemPositions;
    std::vector<Eng::Vector2> GoldItemPositions;
    // The advert item first, then the packs.
    std::vector<Eng::Vector2> SpeedItemPositions;
    Gameplay::GUI::TextLayout AdCappedText;

    StorePopupFrameLayout PopupFrame;
    Eng::Vector2 ConfirmWindowSize{800.0f, 800.0f};
    Gameplay::GUI::TextLayout ConfirmLabel;
    Gameplay::GUI::ImageLayout ConfirmIcon;
    Gameplay::GUI::ButtonLayout ConfirmBuyButton;

    Eng::Vector2 ChestInfoWindowSize{800.0f, 800.0f};
    Gameplay::GUI::ImageLayout ChestInfoIcon;
    Gameplay::GUI::TextLayout ChestInfoContents;

    Eng::Vector2 FreeRewardsWindowSize{900.0f, 1100.0f};
    StoreItemLayout FreeReward; // Background, Icon and Title (the reward's text)
    Gameplay::GUI::ImageLayout FreeRewardClaimed;
    Gameplay::GUI::ImageLayout FreeRewardShadow;
    std::vector<Eng::Vector2> FreeRewardPositions;
    Gameplay::GUI::ButtonLayout FreeRewardsClaimButton;
    Gameplay::GUI::TextLayout FreeRewardsComeBack;

    Eng::Vector2 BlessingsWindowSize{960.0f, 1300.0f};
    Eng::Vector2 BlessingPanelSize{880.0f, 520.0f};
    std::vector<Eng::Vector2> BlessingPanelPositions;
    Gameplay::GUI::ImageLayout BlessingBackground;
    Gameplay::GUI::ImageLayout BlessingActiveFrame;
    Gameplay::GUI::ImageLayout BlessingIcon;
    Gameplay::GUI::TextLayout BlessingTitle;
    Gameplay::GUI::TextLayout BlessingDescription;
    Gameplay::GUI::TextLayout BlessingRemaining;
    Gameplay::GUI::ButtonLayout BlessingAdButton;
    Gameplay::GUI::TextLayout BlessingCapText;
    Gameplay::GUI::ButtonLayout BlessingGemButton;
    Gameplay::GUI::TextLayout BlessingGemPrice;
    Gameplay::GUI::ButtonLayout BlessingFreeButton;
};

void Read(Eng::ContentReader& reader, StoreViewLayout& layout);
std::string LoadStoreViewLayout(const std::filesystem::path& contentDir, StoreViewLayout& layout);

// view: the menu's store view; popups: the menu's popup container.
GUIStoreView* BuildStoreView(Eng::Engine& engine, Eng::GameObject& view, Eng::GameObject& popups,
                             const StoreViewLayout& layout);

} // namespace Kav::Metagame::GUI
