// The Play screen's layout content: the shipped file loads, and a bad field fails the load with one
// line naming the file and the field.

#include "ui/menu/MenuScreenFixture.h"
#include "support/ContentEdit.h"

#include "engine/Content.h"


namespace MenuTest {
namespace {

using Kav::Metagame::GUI::MENU_SCREEN_LAYOUT_FILE;
using Kav::Metagame::GUI::MenuScreenLayout;

using BadLayoutCase = KavTest::ContentEditCase;

// Each case swaps one piece of text in the shipped menu layout, loads the result as a
// MenuScreenLayout and compares the whole error string, so the field path and the wording are both
// pinned. A plain test beside it points the loader at a folder that does not exist and checks only
// the shape of the message.
class BadMenuScreenLayoutTest : public ::testing::TestWithParam<BadLayoutCase> {};

TEST_P(BadMenuScreenLayoutTest, FailsWithOneLineNamingTheField)
{
    EXPECT_EQ(KavTest::LoadErrorOfEdit<MenuScreenLayout>(std::string(MENU_SCREEN_LAYOUT_FILE), GetParam()),
              "content/layouts/menu_screen.json: " + GetParam().Error);
}

// A case gives its name, the text to find, the replacement and the error without the file prefix.
// Array places count from zero, so 1.35 as the third colour number is reported at Color[2].
INSTANTIATE_TEST_SUITE_P(
    Fields, BadMenuScreenLayoutTest,
    ::testing::Values(
        BadLayoutCase{"MissingMessage", R"("LoadingMessage": "Loading...",)", "",
                      "LoadingMessage: expected a string (missing)"},
        BadLayoutCase{"PlayLabelNotText", R"("Text": "PLAY")", R"("Text": 1)", "PlayButton.Text: expected a string"},
        BadLayoutCase{"ColourOutOfRange", R"("Color": [0.35, 0.75, 0.35, 1])", R"("Color": [0.35, 0.75, 1.35, 1])",
                      "LoadingBar.Fill.Color[2]: expected a number from 0 to 1"},
        BadLayoutCase{"FontSizeZero", R"("FontSize": 96)", R"("FontSize": 0)",
                      "PlayButton.Label.FontSize: expected a number greater than 0"},
        BadLayoutCase{"TabLabelNotText", R"("Label": "Store")", R"("Label": 3)", "Tabs[0].Label: expected a string"},
        BadLayoutCase{"SpriteNotAName", R"("Sprite": "GemIcon")", R"("Sprite": false)",
                      "Gems.Icon.Sprite: expected a string"}),
    [](const ::testing::TestParamInfo<BadLayoutCase>& info) { return std::string(info.param.Name); });

TEST(MenuScreenLayoutTest, AMissingFileIsOneLineNamingIt)
{
    MenuScreenLayout layout;
    const std::string error = Kav::Metagame::GUI::LoadMenuScreenLayout(CONTENT_DIR / "no-such-dir", layout);
    // Only the relative file name and the lack of a line break are checked, which leaves the rest
    // of the message free to change.
    EXPECT_NE(error.find("layouts/menu_screen.json"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

} // namespace
} // namespace MenuTest
