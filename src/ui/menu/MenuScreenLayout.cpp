/*
 * Turns the menu's JSON content into one MenuScreenLayout. Read maps the fields of the menu
 * screen's own file onto the struct, with small helper readers for the records that repeat, such
 * as counters, tabs and title-and-message views. LoadMenuScreenLayout loads that file first and
 * then the separate popup and view files, each into its own member of the same struct. Errors
 * travel as strings: the first one that is not empty ends the loading and goes back to the caller
 * unchanged.
 */
#include "ui/menu/MenuScreenLayout.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"

namespace Kav::Metagame::GUI {

namespace {

using Gameplay::GUI::ReadColor;
using Gameplay::GUI::ReadBar;
using Gameplay::GUI::ReadButton;
using Gameplay::GUI::ReadImage;
using Gameplay::GUI::ReadRect;
using Gameplay::GUI::ReadText;
using Gameplay::GUI::ReadVector;

void ReadTab(Eng::ContentReader& reader, TabLayout& tab)
{
    reader.Required("Icon", tab.Icon);
    reader.Required("Label", tab.Label);
}

void ReadTabButton(Eng::ContentReader& reader, TabButtonLayout& button)
{
    ReadVector(reader.Field("Size"), button.Size);
    ReadColor(reader.Field("Color"), button.Color);
    ReadColor(reader.Field("SelectedColor"), button.SelectedColor);
    reader.Required("Icon", button.Icon, ReadImage);
    reader.Required("IconRaisedY", button.IconRaisedY);
    reader.Required("IconGlow", button.IconGlow, ReadImage);
    reader.Required("Label", button.Label, ReadText);
    reader.Required("Badge", button.Badge, ReadImage);
    reader.Required("BadgeText", button.BadgeText, ReadText);
}

void ReadMessageView(Eng::ContentReader& reader, MessageViewLayout& view)
{
    reader.Required("Title", view.Title);
    reader.Required("Message", view.Message);
}

// Fills a std::array whose length is part of the type, so the content must hold exactly N
// elements; a shorter or longer array is reported through Fail, with what as the description of
// the expected content. Element i goes to out[i], so the order in the JSON is the order the rest
// of the menu indexes by. The reader for each element is a temporary, so read must be callable
// with an rvalue.
template <std::size_t N, class T, class F>
void ReadFixedArray(Eng::ContentReader reader, std::array<T, N>& out, F&& read, std::string_view what)
{
    if (reader.ArraySize() != N)
        reader.Fail(what);
    for (std::size_t i = 0; i < N; ++i)
        read(reader.Element(i), out[i]);
}

void ReadCounter(Eng::ContentReader& reader, StatusCounterLayout& counter)
{
    reader.Required("Icon", counter.Icon, ReadImage);
    reader.Required("Text", counter.Text, ReadText);
}

} // namespace

void Read(Eng::ContentReader& reader, MenuScreenLayout& layout)
{
    ReadVector(reader.Field("FitSize"), layout.FitSize);
    // The negated comparisons reject NaN as well as 0 and negative sizes, because every comparison
    // with NaN is false. A plain "<= 0" test would let NaN through.
    if (!(layout.FitSize.x > 0.0f) || !(layout.FitSize.y > 0.0f))
        reader.Field("FitSize").Fail("a width and a height greater than 0");
    reader.Required("StatusBar", layout.StatusBar, ReadImage);
    reader.Required("Gold", layout.Gold, ReadCounter);
    reader.Required("Gems", layout.Gems, ReadCounter);
    reader.Required("SuperSpeed", layout.SuperSpeed, ReadCounter);
    reader.Required("BottomBar", layout.BottomBar, ReadImage);
    reader.Required("TabButton", layout.TabButton, ReadTabButton);
    // The lambda takes the element reader by value, since ReadTab needs a non-const reference and
    // cannot bind to the temporary that ReadFixedArray passes. The tab names and the 5 in the
    // message are plain text: they have to be changed by hand together with MENU_TAB_COUNT.
    ReadFixedArray(reader.Field("Tabs"), layout.Tabs,
                   [](Eng::ContentReader tab, TabLayout& out) { tab.Get(out, ReadTab); },
                   "an array of the 5 tabs: store, cards, play, upgrades, equipment");
    reader.Required("PlayButtons", layout.PlayButtons, ReadRect);
    reader.Required("PlayButton", layout.PlayButton, ReadButton);
    reader.Required("PlaySuperSpeedButton", layout.PlaySuperSpeedButton, ReadButton);
    reader.Required("ChapterInfo", layout.ChapterInfo, ReadRect);
    reader.Required("ViewTitle", layout.ViewTitle, ReadText);
    reader.Required("ViewMessage", layout.ViewMessage, ReadText);
    reader.Required("Store", layout.Store, ReadMessageView);
    reader.Required("StoreKeys", layout.StoreKeys, ReadText);
    reader.Required("StoreSuperSpeed", layout.StoreSuperSpeed, ReadText);
    reader.Required("Equipment", layout.Equipment, ReadMessageView);
    reader.Required("SkipTutorialButton", layout.SkipTutorialButton, ReadButton);
    reader.Required("FloatingText", layout.FloatingText, ReadRect);
    // Both rarity arrays share one index, so entry 3 is the epic colour in each, and their order
    // must stay the same.
    ReadFixedArray(reader.Field("RarityTextColors"), layout.RarityTextColors, ReadColor,
                   "an array of 5 colours: common, uncommon, rare, epic, legendary");
    ReadFixedArray(reader.Field("RarityBackgroundColors"), layout.RarityBackgroundColors, ReadColor,
                   "an array of 5 colours: common, uncommon, rare, epic, legendary");
    reader.Required("LoadingScreen", layout.LoadingScreen, ReadImage);
    reader.Required("LoadingBar", layout.LoadingBar, ReadBar);
    reader.Required("LoadingText", layout.LoadingText, ReadText);
    reader.Required("LoadingMessage", layout.LoadingMessage);
    reader.Required("ScreenTransition", layout.ScreenTransition, ReadImage);
}

// Each member is written in place as its file loads, so after an error the layout can already hold
// the parts that came before. Treat it as usable only when the returned string is empty.
std::string LoadMenuScreenLayout(const std::filesystem::path& contentDir, MenuScreenLayout& layout)
{
    if (std::string error = Eng::LoadContentFileInto(contentDir, MENU_SCREEN_LAYOUT_FILE, layout); !error.empty())
        return error;
    if (std::string error = LoadRewardPopupLayout(contentDir, layout.RewardPopup); !error.empty())
        return error;
    if (std::string error = LoadChapterViewsLayout(contentDir, layout.ChapterViews); !error.empty())
        return error;
    if (std::string error = LoadQuestsPopupLayout(contentDir, layout.QuestsPopup); !error.empty())
        return error;
    // Loaded into a local first because layout.StoreView is an optional: it gets a value only once
    // the whole file has loaded, and on an error it stays as it was.
    StoreViewLayout store;
    if (std::string error = LoadStoreViewLayout(contentDir, store); !error.empty())
        return error;
    layout.StoreView = std::move(store);
    if (std::string error = Cards::LoadCardViewLayout(contentDir, layout.CardView); !error.empty())
        return error;
    if (std::string error = LoadSettingsPopupLayout(contentDir, layout.SettingsPopup); !error.empty())
        return error;
    if (std::string error = LoadSaveConflictPopupLayout(contentDir, layout.SaveConflictPopup); !error.empty())
        return error;
    // The last load needs no check of its own: its result, empty or not, is the result of the
    // whole function.
    return LoadEquipmentViewLayout(contentDir, layout.EquipmentView);
}

} // namespace Kav::Metagame::GUI
