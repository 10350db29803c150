#pragma once
// The menu screen as content (content/layouts/menu_screen.json): the rectangle of every widget
// for the 1080 x 1920 portrait reference screen, font sizes, colours, sprite names and the words it
// writes: the status bar with the gold, gems and super-speed counters, the bottom bar with the
// five tab buttons and their badges, the tab views (the play view with its Play buttons and the
// slot of the chapter progress info; the store, cards and equipment views as they stand today),
// the skip-tutorial button, the rarity colours, the loading bar shown while the menu starts and
// the cover faded between scenes. With it come the layouts of the reward popup
// (layouts/reward_popup.json) and of the chapter views (layouts/chapter_views.json), which the
// menu screen's builder hands to their builders. Loaded once by the host with the rest of the
// content; BuildMenuScreen makes the widget tree from it. Plain data: it must outlive nothing but
// the build. It uses the records of the other screens' layouts.

#include "ui/store/StoreViewBuilder.h"
#include "ui/cards/CardViewLayout.h"
#include "ui/chapters/ChapterViewsBuilder.h"
#include "ui/cloud/SaveConflictPopupBuilder.h"
#include "ui/equipment/EquipmentViewBuilder.h"
#include "ui/gameplay/GameplayHudLayout.h"
#include "ui/layout/WidgetLayout.h"
#include "ui/quests/QuestsPopupBuilder.h"
#include "ui/cloud/SaveConflictPopupBuilder.h"
#include "ui/rewards/RewardPopupBuilder.h"
#include "ui/settings/SettingsPopupBuilder.h"

#include <array>
#include <optional>
#include <filesystem>
#include <string>
#include <string_view>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::GUI {

inline constexpr std::string_view MENU_SCREEN_LAYOUT_FILE = "layouts/menu_screen.json";

// A counter of the status bar: its icon with the figure beside it.
struct StatusCounterLayout {
    Gameplay::GUI::ImageLayout Icon;
    Gameplay::GUI::TextLayout Text;
};

inline constexpr std::size_t MENU_TAB_COUNT = 5;
inline constexpr std::size_t RARITY_COUNT = 5;

// What differs between the tab buttons: the icon's sprite and the label.
struct TabLayout {
    std::string Icon;
    std::string Label;
};

// The look shared by the tab buttons. The bar's layout places them side by side with their
// Size; the selected one grows wider.
struct TabButtonLayout {
    Eng::Vector2 Size{196.0f, 200.0f};
    Eng::Color Color = Eng::Color::White();
    Eng::Color SelectedColor = Eng::Color::White();
    Gameplay::GUI::ImageLayout Icon;
    // The icon's local y when its tab is selected.
    float IconRaisedY = 0.0f;
    Gameplay::GUI::ImageLayout IconGlow;
    Gameplay::GUI::TextLayout Label;
    Gameplay::GUI::ImageLayout Badge;
    Gameplay::GUI::TextLayout BadgeText;
};

// A tab view that shows a title and a line of text.
struct MessageViewLayout {
    std::string Title;
    std::string Message;
};

struct MenuScreenLayout {
    // The canvas units that always fit the window: a tall phone is matched by width, a landscape
    // or square window by height, so no screen of the menu runs off it or under another.
    Eng::Vector2 FitSize{1080.0f, 1920.0f};
    Gameplay::GUI::ImageLayout StatusBar;
    StatusCounterLayout Gold;
    StatusCounterLayout Gems;
    StatusCounterLayout SuperSpeed;
    Gameplay::GUI::ImageLayout BottomBar;
    TabButtonLayout TabButton;
    // In tab order: store, cards, play, upgrades, equipment.
    std::array<TabLayout, MENU_TAB_COUNT> Tabs;
    // The play view: the Play buttons' container and, above it, the chapter progress info's slot.
    Gameplay::GUI::WidgetRect PlayButtons;
    Gameplay::GUI::ButtonLayout PlayButton;
    Gameplay::GUI::ButtonLayout PlaySuperSpeedButton;
    Gameplay::GUI::WidgetRect ChapterInfo;
    // The title and message of the tab views that show words only.
    Gameplay::GUI::TextLayout ViewTitle;
    Gameplay::GUI::TextLayout ViewMessage;
    MessageViewLayout Store;
    // The store view's read-outs of the keys and the super-speed charges.
    Gameplay::GUI::TextLayout StoreKeys;
    Gameplay::GUI::TextLayout StoreSuperSpeed;
    MessageViewLayout Equipment;
    Gameplay::GUI::ButtonLayout SkipTutorialButton;
    // The negative messages' text box.
    Gameplay::GUI::WidgetRect FloatingText;
    // By rarity: common, uncommon, rare, epic, legendary.
    std::array<Eng::Color, RARITY_COUNT> RarityTextColors{};
    std::array<Eng::Color, RARITY_COUNT> RarityBackgroundColors{};
    // The full-screen backdrop of the loading bar, the bar, and the words under it.
    Gameplay::GUI::ImageLayout LoadingScreen;
    Gameplay::GUI::BarLayout LoadingBar;
    Gameplay::GUI::TextLayout LoadingText;
    std::string LoadingMessage;
    Gameplay::GUI::ImageLayout ScreenTransition;
    // From their own files.
    RewardPopupLayout RewardPopup;
    ChapterViewsLayout ChapterViews;
    QuestsPopupLayout QuestsPopup;
    // layouts/equipment_view.json: built only with the equipment switch on.
    EquipmentViewLayout EquipmentView;
    // content/layouts/store_view.json: the store tab; without it the store shows its words only.
    std::optional<StoreViewLayout> StoreView;
    // content/layouts/cards_view.json: the cards tab.
    Cards::CardViewLayout CardView;
    SettingsPopupLayout SettingsPopup;
    SaveConflictPopupLayout SaveConflictPopup;
};

// Every field required.
void Read(Eng::ContentReader& reader, MenuScreenLayout& layout);

// contentDir/layouts/menu_screen.json, then the reward popup's and the chapter views' layouts;
// empty on success, else the one error line naming the file and the field.
std::string LoadMenuScreenLayout(const std::filesystem::path& contentDir, MenuScreenLayout& layout);

} // namespace Kav::Metagame::GUI
