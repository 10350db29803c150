#pragma once
// The menu's Play screen as content (content/layouts/menu_screen.json): the rectangle of every
// widget for the 1080 x 1920 portrait reference screen, font sizes, colours, sprite names and the
// words it writes: the status bar with the gold, gems and super-speed counters, the Play button,
// the loading bar shown while the menu starts, and the cover faded between scenes. Loaded once by
// the host with the rest of the content; BuildMenuScreen makes the widget tree from it. Plain
// data: it must outlive nothing but the build. It uses the records of the other screens' layouts.

#include "ui/gameplay/GameplayHudLayout.h"
#include "ui/layout/WidgetLayout.h"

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

struct MenuScreenLayout {
    Gameplay::GUI::ImageLayout StatusBar;
    StatusCounterLayout Gold;
    StatusCounterLayout Gems;
    StatusCounterLayout SuperSpeed;
    Gameplay::GUI::ButtonLayout PlayButton;
    // The full-screen backdrop of the loading bar, the bar, and the words under it.
    Gameplay::GUI::ImageLayout LoadingScreen;
    Gameplay::GUI::BarLayout LoadingBar;
    Gameplay::GUI::TextLayout LoadingText;
    std::string LoadingMessage;
    Gameplay::GUI::ImageLayout ScreenTransition;
};

// Every field required.
void Read(Eng::ContentReader& reader, MenuScreenLayout& layout);

// contentDir/layouts/menu_screen.json; empty on success, else the one error line naming the file
// and the field.
std::string LoadMenuScreenLayout(const std::filesystem::path& contentDir, MenuScreenLayout& layout);

} // namespace Kav::Metagame::GUI
