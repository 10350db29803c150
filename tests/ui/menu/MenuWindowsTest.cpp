// The menu at every window shape a player may give the desktop game: a tall phone is matched by
// its width, a landscape or square window by its height, so the status bar, the tab bar, the play
// view's blocks and the upgrade panel's first row stand wholly on screen, each clear of the others.

#include "ui/menu/MenuScreenFixture.h"

#include "engine/ui/RectTransform.h"
#include "ui/upgrades/UpgradePanelLayout.h"

#include <ostream>
#include <string>
#include <vector>

namespace MenuTest {
namespace {

using Kav::Metagame::GUI::e_MenuViews;

// The same check runs at four window sizes: the menu is launched at the given size, the world
// rectangles of the main blocks are read by path, and each must lie inside the window and apart
// from the others. The Play view is measured first, then a tap on the tab bar brings up the
// Upgrades view for the same two checks. Run ExpectOnScreen before ExpectApart, because only the
// first notices a block that was not found.
struct WindowCase {
    const char* Name;
    float Width;
    float Height;
};

std::ostream& operator<<(std::ostream& out, const WindowCase& c) { return out << c.Name; }

constexpr std::string_view STATUS_BACKGROUND = "GUIMenu/StatusBar/Background";
constexpr std::string_view QUESTS_BUTTON = "GUIMenu/MenuViews/PlayView/QuestsButton";
constexpr std::string_view CHAPTER_CARD = "GUIMenu/MenuViews/PlayView/ChapterInfo/ChapterProgressInfo/ChapterSelectionButton";
constexpr std::string_view CHAPTER_REWARD =
    "GUIMenu/MenuViews/PlayView/ChapterInfo/ChapterProgressInfo/RewardGroup/RewardButton";
// Both cells belong to Row0, so the test makes no demand on the rows below, which may run past the
// window.
constexpr std::string_view UPGRADE_CELLS[] = {
    "GUIMenu/MenuViews/UpgradesView/UpgradesPanel/Pages/Offensive/List/Row0/Damage",
    "GUIMenu/MenuViews/UpgradesView/UpgradesPanel/Pages/Offensive/List/Row0/AttackSpeed"};
constexpr std::string_view UPGRADE_TABS[] = {"GUIMenu/MenuViews/UpgradesView/UpgradesPanel/Tabs/Offensive",
                                             "GUIMenu/MenuViews/UpgradesView/UpgradesPanel/Tabs/Money"};

class MenuWindowsTest : public MenuScreenFixture, public ::testing::WithParamInterface<WindowCase> {
protected:
    // The upgrade panel's layout is put into Content before the test body launches the menu. A
    // load error is reported with EXPECT because GoogleTest's ASSERT macros return from the
    // function and cannot be used in a constructor.
    MenuWindowsTest()
    {
        Kav::Gameplay::GUI::UpgradePanelLayout panel;
        const std::string error = Kav::Gameplay::GUI::LoadUpgradePanelLayout(CONTENT_DIR, panel);
        EXPECT_TRUE(error.empty()) << error;
        Content.UpgradePanel = std::move(panel);
    }

    // A path with no RectTransform gives an empty rectangle instead of a crash. ExpectOnScreen
    // then fails on its width and names the path.
    Platform::Rect RectAt(std::string_view path)
    {
        const auto* rect = Widget<Eng::RectTransform>(path);
        return rect ? rect->WorldRect() : Platform::Rect{};
    }
    void ExpectOnScreen(std::string_view path)
    {
        // Half a unit is allowed at each edge for rounding, so in a window 540 wide a right edge
        // at 540.4 passes and one at 540.6 fails.
        constexpr float SLACK = 0.5f;
        const Platform::Rect rect = RectAt(path);
        EXPECT_GT(rect.Width, 0.0f) << path;
        EXPECT_TRUE(rect.X >= -SLACK && rect.Y >= -SLACK && rect.XMax() <= GetParam().Width + SLACK &&
                    rect.YMax() <= GetParam().Height + SLACK)
            << path << " leaves the " << GetParam().Name << " window";
    }
    // Every pair of the blocks stands apart.
    void ExpectApart(const std::vector<std::string_view>& paths)
    {
        constexpr float SLACK = 0.5f;
        // The inner loop starts one past the outer, so a pair is compared once and no block is
        // compared with itself.
        for (std::size_t a = 0; a < paths.size(); ++a)
            for (std::size_t b = a + 1; b < paths.size(); ++b) {
                const Platform::Rect first = RectAt(paths[a]);
                const Platform::Rect second = RectAt(paths[b]);
                // Two blocks overlap only if they do so on both axes by more than the slack. With
                // a first block ending at 100, a second starting at 99.6 counts as apart (100.1 is
                // not below 100), while one starting at 99.4 overlaps on that axis.
                const bool overlap = first.X + SLACK < second.XMax() && second.X + SLACK < first.XMax() &&
                                     first.Y + SLACK < second.YMax() && second.Y + SLACK < first.YMax();
                EXPECT_FALSE(overlap) << paths[a] << " and " << paths[b] << " overlap in the " << GetParam().Name
                                      << " window";
            }
    }
};

TEST_P(MenuWindowsTest, EveryBlockOfThePlayAndUpgradesViewsStandsOnScreenClearOfTheOthers)
{
    // The size is set before the launch so that the menu comes up in this window from the start.
    Engine().Input().SetScreenSize(GetParam().Width, GetParam().Height);
    LaunchToPlayScreen();

    std::vector<std::string_view> play = {STATUS_BACKGROUND, CHAPTER_CARD, CHAPTER_REWARD, QUESTS_BUTTON, PLAY_BUTTON,
                                          PLAY_SUPER_SPEED_BUTTON};
    for (std::string_view tab : TAB_BUTTONS)
        play.push_back(tab);
    for (std::string_view path : play)
        ExpectOnScreen(path);
    ExpectApart(play);

    // The view's enum value is the index into TAB_BUTTONS, so the two orders must stay the same.
    ASSERT_TRUE(KavTest::Tap(Engine(), TAB_BUTTONS[static_cast<std::size_t>(e_MenuViews::Upgrades)]));
    Advance(0.5);
    // One tab button stands for the whole bar here, as the Play view's pass has already measured
    // every tab.
    std::vector<std::string_view> upgrades = {STATUS_BACKGROUND, TAB_BUTTONS[0]};
    for (std::string_view path : UPGRADE_CELLS)
        upgrades.push_back(path);
    for (std::string_view path : UPGRADE_TABS)
        upgrades.push_back(path);
    for (std::string_view path : upgrades)
        ExpectOnScreen(path);
    ExpectApart(upgrades);
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuWindowsTest,
                         ::testing::Values(WindowCase{"Portrait", 540, 960}, WindowCase{"Landscape", 960, 540},
                                           WindowCase{"TallPhone", 540, 1400}, WindowCase{"SmallSquare", 480, 480}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.Name; });

} // namespace
} // namespace MenuTest
