#pragma once
// Builds the reward popup from its layout (content/layouts/reward_popup.json) under the menu's
// popup container. Called by the menu screen's builder.

#include <filesystem>
#include <string>
#include <string_view>

namespace Eng {
class ContentReader;
class Engine;
class GameObject;
} // namespace Eng

namespace Kav::Metagame::GUI {

class GUIRewardPopup;

inline constexpr std::string_view REWARD_POPUP_LAYOUT_FILE = "layouts/reward_popup.json";

struct RewardPopupLayout {
};

void Read(Eng::ContentReader& reader, RewardPopupLayout& layout);
// Empty on success, else the one error line naming the file and the field.
std::string LoadRewardPopupLayout(const std::filesystem::path& contentDir, RewardPopupLayout& layout);

// parent: the popup container; the layout is read only during the call.
GUIRewardPopup* BuildRewardPopup(Eng::Engine& engine, Eng::GameObject& parent, const RewardPopupLayout& layout);

} // namespace Kav::Metagame::GUI
