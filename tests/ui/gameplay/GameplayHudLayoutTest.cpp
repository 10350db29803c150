// The HUD's layout content: the shipped file loads and builds every widget, and a bad field fails
// the load with one line naming the file and the field.

#include "ui/gameplay/HudSceneFixture.h"
#include "support/ContentEdit.h"

#include "engine/Content.h"


namespace HudTest {
namespace {

using Kav::Gameplay::GUI::GAMEPLAY_HUD_LAYOUT_FILE;
using Kav::Gameplay::GUI::GameplayHudLayout;

using BadLayoutCase = KavTest::ContentEditCase;

// Each parameter is one edit of the shipped JSON, so the cases share a single test body.
class BadHudLayoutTest : public ::testing::TestWithParam<BadLayoutCase> {};

TEST_P(BadHudLayoutTest, FailsWithOneLineNamingTheField)
{
    // The whole message is compared, so a second error, an extra line or a wrong field path fails
    // the case.
    EXPECT_EQ(KavTest::LoadErrorOfEdit<GameplayHudLayout>(std::string(GAMEPLAY_HUD_LAYOUT_FILE), GetParam()),
              "content/layouts/gameplay_hud.json: " + GetParam().Error);
}

// Each case holds a test name, the text to replace, its replacement and the expected message after
// the file prefix. MissingText removes the trailing comma along with the key, so the JSON stays
// well formed and the error is about the field. Array positions count from zero: 1.95 is the third
// colour number, hence Color[2].
INSTANTIATE_TEST_SUITE_P(
    Fields, BadHudLayoutTest,
    ::testing::Values(
        BadLayoutCase{"TooFewIcons", R"("IconCount": 5)", R"("IconCount": 3)",
                      "LevelProgress.IconCount: expected a whole number from 4 to 20"},
        BadLayoutCase{"MissingText", R"("ChapterClearedText": "Chapter Cleared!",)", "",
                      "ChapterClearedText: expected a string (missing)"},
        BadLayoutCase{"SpriteNotAName", R"("Sprite": "BossIcon")", R"("Sprite": 7)",
                      "LevelProgress.BossIcon.Sprite: expected a string"},
        BadLayoutCase{"ColourOutOfRange", R"("Color": [0.25, 0.45, 0.95, 1])", R"("Color": [0.25, 0.45, 1.95, 1])",
                      "Manabar.Fill.Color[2]: expected a number from 0 to 1"},
        BadLayoutCase{"PositionNotANumber", R"("CloudStartX": -1600)", R"("CloudStartX": "far")",
                      "CloudStartX: expected a number"}),
    [](const ::testing::TestParamInfo<BadLayoutCase>& info) { return std::string(info.param.Name); });

class BadResultsLayoutTest : public ::testing::TestWithParam<BadLayoutCase> {};

TEST_P(BadResultsLayoutTest, FailsWithOneLineNamingTheField)
{
    // The results popups have a layout type and a file of their own, so their errors carry that
    // file's name as prefix.
    EXPECT_EQ(KavTest::LoadErrorOfEdit<Kav::Gameplay::GUI::ResultsPopupsLayout>(
                  std::string(Kav::Gameplay::GUI::RESULTS_POPUPS_LAYOUT_FILE), GetParam()),
              "content/layouts/results_popups.json: " + GetParam().Error);
}

// The edits name only the key; the path in the message comes from the object that holds it, such
// as GameOver for NewBestText.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadResultsLayoutTest,
    ::testing::Values(BadLayoutCase{"MissingText", R"("NewBestText": "New Best!",)", "",
                                    "GameOver.NewBestText: expected a string (missing)"},
                      BadLayoutCase{"TitleNotAString", R"("TitleText": "Revive?")", R"("TitleText": 3)",
                                    "Revive.TitleText: expected a string"}),
    [](const ::testing::TestParamInfo<BadLayoutCase>& info) { return std::string(info.param.Name); });

TEST(GameplayHudLayoutTest, TheShippedLayoutLoads)
{
    GameplayHudLayout layout;
    const std::string error = Kav::Gameplay::GUI::LoadGameplayHudLayout(CONTENT_DIR, layout);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(layout.Clouds.empty());
    // Four is the lowest count that the TooFewIcons case expects the loader to accept.
    EXPECT_GE(layout.LevelProgress.IconCount, 4);
    // The results' file comes with it.
    EXPECT_FALSE(layout.Results.GameOver.ContinueButton.Text.empty());
    EXPECT_FALSE(layout.Results.Revive.CloseButton.Text.empty());
}

TEST(GameplayHudLayoutTest, AMissingFileIsOneLineNamingIt)
{
    GameplayHudLayout layout;
    const std::string error = Kav::Gameplay::GUI::LoadGameplayHudLayout(CONTENT_DIR / "no-such-dir", layout);
    // Searched for rather than compared whole, because the message may also hold the content
    // directory, which differs between builds.
    EXPECT_NE(error.find("layouts/gameplay_hud.json"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

} // namespace
} // namespace HudTest
