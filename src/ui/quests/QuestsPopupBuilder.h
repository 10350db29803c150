#pragma once
// Builds the quests button on the play view (with its badge), the quests popup and the
// quest-completed banner from content/layouts/quests_popup.json. Called by the menu screen's
// builder; the layout is loaded once by the host with the menu screen's layout.

#include "engine/Object.h"
#include "ui/layout/WidgetLayout.h"
#include "ui/quests/GUIQuestCompletedPopup.h"
#include "ui/quests/GUIQuestsPopup.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Eng {
class ContentReader;
class Engine;
class GameObject;
class Text;
} // namespace Eng

namespace Kav::Core::GUI {
class GUIGroup;
}

namespace Kav::Metagame::GUI {

inline constexpr std::string_view QUESTS_POPUP_LAYOUT_FILE = "layouts/quests_popup.json";

struct QuestRowLayout {
    Gameplay::GUI::ImageLayout Background; // its rect is the row's
    Gameplay::GUI::ImageLayout Icon;
    Gameplay::GUI::TextLayout Description;
    Gameplay::GUI::BarLayout Bar;
    Gameplay::GUI::TextLayout Progress;
    Gameplay::GUI::ImageLayout RewardIcon;
    Gameplay::GUI::TextLayout RewardText;
    Gameplay::GUI::ButtonLayout ClaimButton;
    Gameplay::GUI::ImageLayout CompletedMark;
    // Rows stand this far apart, downwards.
    float Spacing = 200.0f;
};

struct QuestsPopupLayout {
    // On the play view.
    Gameplay::GUI::ButtonLayout QuestsButton;
    Gameplay::GUI::ImageLayout Badge;
    Gameplay::GUI::TextLayout BadgeText;

    Gameplay::GUI::ImageLayout Dimmer;
    Gameplay::GUI::ImageLayout Window;
    Gameplay::GUI::TextLayout Title;
    std::string TitleText;
    Gameplay::GUI::ButtonLayout CloseButton;
    Gameplay::GUI::ButtonLayout DailyTab;
    Gameplay::GUI::ButtonLayout AchievementsTab;
    Eng::Color TabColor = Eng::Color::White();
    Eng::Color SelectedTabColor = Eng::Color::White();
    // The warning mark on each tab, placed in the tab's rectangle.
    Gameplay::GUI::ImageLayout TabWarning;
    Gameplay::GUI::TextLayout TabWarningText;
    // Both tabs' content area in the window.
    Gameplay::GUI::WidgetRect Content;
    // In the daily tab: the days quest's chest, glow, bar, figures and folded information.
    Gameplay::GUI::ButtonLayout Chest;
    Gameplay::GUI::ImageLayout ChestGlow;
    Gameplay::GUI::BarLayout ChestBar;
    Gameplay::GUI::TextLayout ChestBarText;
    Gameplay::GUI::ImageLayout ChestInfo;
    Gameplay::GUI::TextLayout ChestInfoText;
    std::string ChestInfoMessage;
    // The first row's position in the content area, per tab.
    Eng::Vector2 DailyRowsStart;
    Eng::Vector2 AchievementRowsStart;
    QuestRowLayout Row;
    Eng::Color ClaimColor = Eng::Color::White();
    float ClaimWidth = 0.0f;
    std::string GoldIcon;
    std::string GemsIcon;
    std::string SmallKeyIcon;
    std::string BigKeyIcon;
    std::string SuperSpeedIcon;

    // The quest-completed banner.
    Gameplay::GUI::ImageLayout Banner;
    Gameplay::GUI::TextLayout BannerTitle;
    Gameplay::GUI::TextLayout BannerDescription;
    Gameplay::GUI::ImageLayout BannerIcon;
};

void Read(Eng::ContentReader& reader, QuestsPopupLayout& layout);
std::string LoadQuestsPopupLayout(const std::filesystem::path& contentDir, QuestsPopupLayout& layout);

struct QuestsUi {
    Eng::Button* QuestsButton = nullptr;
    Core::GUI::GUIGroup* BadgeGroup = nullptr;
    Eng::Text* BadgeText = nullptr;
    GUIQuestsPopup* Popup = nullptr;
    GUIQuestCompletedPopup* CompletedPopup = nullptr;
};

// playView: the quests button's parent; popups: the menu's popup container; overlay: the banner's
// parent (above the popups, lets touches through).
QuestsUi BuildQuestsUi(Eng::Engine& engine, Eng::GameObject& playView, Eng::GameObject& popups,
                       Eng::GameObject& overlay, const QuestsPopupLayout& layout);

// The quest-completed banner alone, under parent, for the scene in that state: the menu's builder
// makes it over the menu's popups, the run's HUD over its own widgets.
GUIQuestCompletedPopup* BuildQuestCompletedBanner(Eng::Engine& engine, Eng::GameObject& parent,
                                                  const QuestsPopupLayout& layout, e_GameState scene);

} // namespace Kav::Metagame::GUI
