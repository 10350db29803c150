#pragma once
// Builds the settings popup and the menu's settings button from their layout
// (content/layouts/settings_popup.json): the button in the menu's corner, and under the popup
// container a dimmer (pressing it closes), the window with the three switches, the version and
// user line, the cloud-save button, the recovery line with its buttons, the chat-group, privacy
// and restore-backup buttons, and the keypad panel. Called by the menu screen's builder.

#include "ui/layout/WidgetLayout.h"
#include "ui/settings/GUISettingsPopup.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Eng {
class ContentReader;
class Engine;
class GameObject;
} // namespace Eng

namespace Kav::Metagame::GUI {

inline constexpr std::string_view SETTINGS_POPUP_LAYOUT_FILE = "layouts/settings_popup.json";

// One switch row: its words on the left, the switch with its sliding handle on the right.
struct ToggleRowLayout {
    Gameplay::GUI::TextLayout Label;
    std::string LabelText;
    Gameplay::GUI::ButtonLayout Switch;
    Gameplay::GUI::ImageLayout Handle;
    Gameplay::GUI::TextLayout HandleText;
};

struct SettingsPopupLayout {
    // In the menu, over the screen's top corner.
    Gameplay::GUI::ButtonLayout OpenButton;
    Gameplay::GUI::ImageLayout Dimmer;
    Gameplay::GUI::ImageLayout Window;
    Gameplay::GUI::TextLayout Title;
    std::string TitleText;
    Gameplay::GUI::ButtonLayout CloseButton;
    ToggleRowLayout Music;
    ToggleRowLayout Sounds;
    ToggleRowLayout FPS;
    Gameplay::GUI::TextLayout Version;
    Gameplay::GUI::ButtonLayout CloudSaveButton;
    Gameplay::GUI::TextLayout Recovery;
    Gameplay::GUI::ButtonLayout EnterCodeButton;
    Gameplay::GUI::ButtonLayout ServerButton;
    Gameplay::GUI::ButtonLayout RestoreBackupButton;
    Gameplay::GUI::ButtonLayout DiscordButton;
    Gameplay::GUI::ButtonLayout PrivacyButton;
    // The keypad over the window: keys of KeyCharacters in rows of Columns, KeyStep apart, from
    // the first key's place.
    Gameplay::GUI::ImageLayout KeypadFrame;
    Gameplay::GUI::TextLayout KeypadTitle;
    Gameplay::GUI::TextLayout KeypadEntry;
    Gameplay::GUI::ButtonLayout Key;
    std::string KeyCharacters;
    int32_t Columns = 8;
    Eng::Vector2 KeyStep{110.0f, 100.0f};
    Gameplay::GUI::ButtonLayout DeleteKey;
    Gameplay::GUI::ButtonLayout SubmitKey;
    Gameplay::GUI::ButtonLayout CancelKey;
};

void Read(Eng::ContentReader& reader, SettingsPopupLayout& layout);
std::string LoadSettingsPopupLayout(const std::filesystem::path& contentDir, SettingsPopupLayout& layout);

struct SettingsPopupParts {
    GUISettingsPopup* Popup = nullptr;
    Eng::Button* OpenButton = nullptr;
};

// buttonParent: where the open button goes (the menu's root); popupParent: the popup container.
SettingsPopupParts BuildSettingsPopup(Eng::Engine& engine, Eng::GameObject& buttonParent, Eng::GameObject& popupParent,
                                      const SettingsPopupLayout& layout);

} // namespace Kav::Metagame::GUI
