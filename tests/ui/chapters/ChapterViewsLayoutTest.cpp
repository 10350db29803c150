// The chapter views' layout content: the shipped file loads, its texts are readable and the
// widgets of each screen stand apart, and a bad field fails the load with one line naming the file
// and the field.

#include "ui/chapters/ChapterViewsFixture.h"
#include "support/ContentEdit.h"

#include <functional>
#include <vector>

namespace ChapterViewsTest {
namespace {

using Kav::Metagame::GUI::CHAPTER_VIEWS_LAYOUT_FILE;
using Kav::Metagame::GUI::ChapterViewsLayout;

using BadLayoutCase = KavTest::ContentEditCase;

// Each parameter is one edit of the shipped file together with the error it must cause.
class BadChapterViewsLayoutTest : public ::testing::TestWithParam<BadLayoutCase> {};

TEST_P(BadChapterViewsLayoutTest, FailsWithOneLineNamingTheField)
{
    // The whole message is compared, not a part of it, so a second error line or a different field
    // name fails the case.
    EXPECT_EQ(KavTest::LoadErrorOfEdit<ChapterViewsLayout>(std::string(CHAPTER_VIEWS_LAYOUT_FILE), GetParam()),
              "content/layouts/chapter_views.json: " + GetParam().Error);
}

// Each case gives a test name, the text to look for, its replacement and the expected message
// without the file name. The search text has to match the shipped file, so changing one of these
// values there means changing it here too. The offscreen case breaks a rule between two fields:
// 100 is a valid number but lies below SideOffset.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadChapterViewsLayoutTest,
    ::testing::Values(
        BadLayoutCase{"MissingEndChest", R"("EndChest": "ChapterEndChestIcon")", R"("EndChests": "ChapterEndChestIcon")",
                      "ChestSprites.EndChest: expected a string (missing)"},
        BadLayoutCase{"SideScaleAboveOne", R"("SideScale": 0.7)", R"("SideScale": 1.5)",
                      "ChapterSelection.Ring.SideScale: expected a number from 0 to 1"},
        BadLayoutCase{"OffscreenInsideTheSides", R"("OffscreenOffset": 1000)", R"("OffscreenOffset": 100)",
                      "ChapterSelection.Ring.OffscreenOffset: expected a number not below SideOffset (the side "
                      "cards stand on the screen)"},
        BadLayoutCase{"SwipeLongerThanAPageTurn", R"("SwipeSeconds": 0.3)", R"("SwipeSeconds": 0.5)",
                      "ChapterSelection.Ring.SwipeSeconds: expected a number from 0.05 to 0.38"},
        BadLayoutCase{"TitleNotText", R"("TitleText": "Chapter Unlocked")", R"("TitleText": 3)",
                      "LevelUnlockedPopup.Frame.TitleText: expected a string"}),
    [](const ::testing::TestParamInfo<BadLayoutCase>& info) { return std::string(info.param.Name); });

TEST(ChapterViewsLayoutFileTest, AMissingFileIsOneLineNamingIt)
{
    ChapterViewsLayout layout;
    // The directory does not exist, so this takes the path where the file cannot be opened, not
    // the one where its content is wrong.
    const std::string error = Kav::Metagame::GUI::LoadChapterViewsLayout(CONTENT_DIR / "no-such-dir", layout);
    EXPECT_NE(error.find("layouts/chapter_views.json"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The shipped screens as built, measured on the 1080 x 1920 reference canvas.
class ChapterViewsGeometryTest : public ChapterViewsFixture {
protected:
    // A missing widget gives an empty rectangle, but Widget has already failed the test by then.
    Platform::Rect RectOf(const std::string& path)
    {
        const auto* rect = Widget<Eng::RectTransform>(path);
        return rect ? rect->WorldRect() : Platform::Rect{};
    }
    // The comparisons are strict, so rectangles that only touch do not overlap: one from x = 0
    // with width 100 and another starting at x = 100 give 100 < 100, which is false.
    static bool Overlap(const Platform::Rect& a, const Platform::Rect& b)
    {
        return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
    }
    // No two of the widgets overlap.
    void ExpectApart(const std::vector<std::string>& paths)
    {
        // Starting j at i + 1 compares each pair once and no widget with itself. The eleven book
        // widgets below make 55 pairs.
        for (std::size_t i = 0; i < paths.size(); ++i)
            for (std::size_t j = i + 1; j < paths.size(); ++j)
                EXPECT_FALSE(Overlap(RectOf(paths[i]), RectOf(paths[j]))) << paths[i] << " and " << paths[j];
    }
};

TEST_F(ChapterViewsGeometryTest, EveryTextIsReadable)
{
    LaunchToViews();
    int texts = 0;
    // A std::function held in a named variable, because the lambda has to call itself for the
    // children.
    std::function<void(const Eng::Transform&)> visit = [&](const Eng::Transform& transform) {
        if (const auto* text = transform.GetGameObject().GetComponent<Eng::Text>()) {
            ++texts;
            EXPECT_GE(text->FontSize(), 30.0f) << transform.GetGameObject().Name();
        }
        // The walk does not ask whether an object is active, so texts on closed popups are held to
        // the same minimum size.
        for (const Eng::Transform* child : transform.Children())
            visit(*child);
    };
    visit(Engine().Find("ChapterViews")->GetTransform());
    // Guards against an empty walk, which would pass every size check without having looked at any
    // text.
    EXPECT_GT(texts, 20);
}

TEST_F(ChapterViewsGeometryTest, TheScreensWidgetsStandApart)
{
    // Saved before the launch, so the screens are first built with this progress.
    SaveBestLevel(2);
    LaunchToViews();
    OpenBookScreen();
    ExpectApart({Path(PROGRESS, "ChapterSelectionButton"), Path(PROGRESS, "BestLevelCaption"),
                 Path(PROGRESS, "BestLevel"), Path(REWARD_GROUP, "Highlight")});
    // Below the status bar (150 units) and above the Play buttons (their top 670 units up).
    const Platform::Rect info = RectOf(std::string(PROGRESS));
    // Y is the lower edge and grows upwards, so Y + Height is the top. The top of the progress
    // info may reach 1770 at most.
    EXPECT_LE(info.Y + info.Height, 1920.0f - 150.0f);
    // Here the lower edge counts: the reward highlight is the part that must stay clear of the
    // buttons beneath it.
    EXPECT_GE(RectOf(Path(REWARD_GROUP, "Highlight")).Y, 670.0f);

    const std::string cards = std::string(RING);
    ExpectApart({cards + "/Card0", cards + "/Card1", cards + "/Card2", Path(BOOK_SCREEN, "Description"),
                 Path(REWARDS, "Reward0/Highlight"), Path(REWARDS, "Reward1/Highlight"),
                 Path(REWARDS, "Reward2/Highlight"), Path(REWARDS, "Caption"), Path(BOOK_SCREEN, "PreviousPage"),
                 Path(BOOK_SCREEN, "NextPage"), Path(BOOK_SCREEN, "BackButton")});
    // The same limit of 1770 for the top of the middle card on the book screen.
    EXPECT_LE(RectOf(cards + "/Card1").Y + RectOf(cards + "/Card1").Height, 1920.0f - 150.0f);
}

} // namespace
} // namespace ChapterViewsTest
