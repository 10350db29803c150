#pragma once
// Builds the reward popup from its layout (content/layouts/reward_popup.json) under the menu's
// popup container: a full-screen dimmer, a centred window with the single reward view, the
// remaining-count line, the summary area whose small views are made on demand, and the continue
// button at the bottom. Called by the menu screen's builder; the layout is loaded once by the host.

#include "ui/layout/WidgetLayout.h"
#include "ui/gameplay/GameplayHudLayout.h"
#include "ui/rewards/GUIRewardPopup.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Eng {
class ContentReader;
class Engine;
class GameObject;
} // namespace Eng

namespace Kav::Metagame::GUI {

inline constexpr std::string_view REWARD_POPUP_LAYOUT_FILE = "layouts/reward_popup.json";

// One reward view: its rectangle and, inside it, the frame, icon, label and value.
struct RewardViewLayout {
    Gameplay::GUI::WidgetRect Rect;
    Gameplay::GUI::ImageLayout Frame;
    Gameplay::GUI::ImageLayout Icon;
    Gameplay::GUI::TextLayout Label;
    Gameplay::GUI::TextLayout Value;
};

struct RewardPopupLayout {
    Gameplay::GUI::ImageLayout Dimmer;
    Gameplay::GUI::ImageLayout Window;
    RewardViewLayout Single;
    Gameplay::GUI::TextLayout Remaining;
    // The summary's area in the window; small views stand in rows of Columns, Spacing apart,
    // from its top-left corner.
    Gameplay::GUI::WidgetRect Summary;
    RewardViewLayout SummaryView;
    int32_t Columns = 3;
    Eng::Vector2 Spacing{220.0f, 220.0f};
    Gameplay::GUI::ButtonLayout ContinueButton;
    GUIRewardPopup::Sprites Sprites;
};

// Every field required.
void Read(Eng::ContentReader& reader, RewardPopupLayout& layout);
// Empty on success, else the one error line naming the file and the field.
std::string LoadRewardPopupLayout(const std::filesystem::path& contentDir, RewardPopupLayout& layout);

// parent: the popup container; the layout is read only during the call. The popup starts hidden.
GUIRewardPopup* BuildRewardPopup(Eng::Engine& engine, Eng::GameObject& parent, const RewardPopupLayout& layout);

} // namespace Kav::Metagame::GUI
