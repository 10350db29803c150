#include "ui/menu/MenuScreenLayout.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"

namespace Kav::Metagame::GUI {

namespace {

using Gameplay::GUI::ReadImage;
using Gameplay::GUI::ReadText;

void ReadCounter(Eng::ContentReader& reader, StatusCounterLayout& counter)
{
    reader.Required("Icon", counter.Icon, ReadImage);
    reader.Required("Text", counter.Text, ReadText);
}

void ReadButton(Eng::ContentReader& reader, Gameplay::GUI::ButtonLayout& button)
{
    reader.Required("Image", button.Image, ReadImage);
    reader.Required("Label", button.Label, ReadText);
    reader.Required("Text", button.Text);
}

void ReadBar(Eng::ContentReader& reader, Gameplay::GUI::BarLayout& bar)
{
    reader.Required("Background", bar.Background, ReadImage);
    reader.Required("Fill", bar.Fill, ReadImage);
}

} // namespace

void Read(Eng::ContentReader& reader, MenuScreenLayout& layout)
{
    reader.Required("StatusBar", layout.StatusBar, ReadImage);
    reader.Required("Gold", layout.Gold, ReadCounter);
    reader.Required("Gems", layout.Gems, ReadCounter);
    reader.Required("SuperSpeed", layout.SuperSpeed, ReadCounter);
    reader.Required("PlayButton", layout.PlayButton, ReadButton);
    reader.Required("LoadingScreen", layout.LoadingScreen, ReadImage);
    reader.Required("LoadingBar", layout.LoadingBar, ReadBar);
    reader.Required("LoadingText", layout.LoadingText, ReadText);
    reader.Required("LoadingMessage", layout.LoadingMessage);
    reader.Required("ScreenTransition", layout.ScreenTransition, ReadImage);
}

std::string LoadMenuScreenLayout(const std::filesystem::path& contentDir, MenuScreenLayout& layout)
{
    return Eng::LoadContentFileInto(contentDir, MENU_SCREEN_LAYOUT_FILE, layout);
}

} // namespace Kav::Metagame::GUI
