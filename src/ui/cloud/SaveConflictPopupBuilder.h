#pragma once
// Builds the save-conflict popup from its layout (content/layouts/save_conflict_popup.json) under
// the menu's popup container: a dimmer, the window with its title and info line, the two save
// panels (cloud and device) and the confirmation box. Called by the menu screen's builder; the
// layout is loaded once by the host with the menu's.

#include "ui/cloud/GUISaveConflictPopup.h"
#include "ui/layout/WidgetLayout.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace Eng {
class ContentReader;
class Engine;
class GameObject;
} // namespace Eng

namespace Kav::Metagame::GUI {

inline constexpr std::string_view SAVE_CONFLICT_POPUP_LAYOUT_FILE = "layouts/save_conflict_popup.json";

// One save's panel: the four rows (gold, gems, games played, play time) stand RowStep apart
// downwards from the first row's label and value.
struct SaveInfoLayout {
    Gameplay::GUI::WidgetRect Rect;
    Gameplay::GUI::ImageLayout Frame;
    Gameplay::GUI::TextLayout Title;
    std::string TitleText;
    Gameplay::GUI::TextLayout RowLabel;
    Gameplay::GUI::TextLayout RowValue;
    float RowStep = 90.0f;
    std::array<std::string, 4> RowLabels;
    Gameplay::GUI::ButtonLayout SelectButton;
};

struct SaveConflictPopupLayout {
    Gameplay::GUI::ImageLayout Dimmer;
    Gameplay::GUI::ImageLayout Window;
    Gameplay::GUI::TextLayout Title;
    std::string TitleText;
    Gameplay::GUI::TextLayout Info;
    Gameplay::GUI::WidgetRect ConflictGroup;
    SaveInfoLayout ServerPanel;
    SaveInfoLayout DevicePanel;
    Gameplay::GUI::ImageLayout ConfirmationFrame;
    Gameplay::GUI::TextLayout ConfirmationText;
    Gameplay::GUI::ButtonLayout ConfirmButton;
    Gameplay::GUI::ButtonLayout BackButton;
};

void Read(Eng::ContentReader& reader, SaveConflictPopupLayout& layout);
std::string LoadSaveConflictPopupLayout(const std::filesystem::path& contentDir, SaveConflictPopupLayout& layout);

// parent: the popup container; topLayer: where the popup rises to when shown (the screen's root).
GUISaveConflictPopup* BuildSaveConflictPopup(Eng::Engine& engine, Eng::GameObject& parent, Eng::GameObject& topLayer,
                                             const SaveConflictPopupLayout& layout);

} // namespace Kav::Metagame::GUI
