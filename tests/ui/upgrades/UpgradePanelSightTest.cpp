// What a player sees of the panel: each tab says its category in words, and a page opened in a
// run or in the menu shows its first row whole, on screen and inside the page's viewport, with its
// name, level value and price written and drawn at a readable size, and its stat's icon drawn inside
// the cell clear of those texts.

#include "engine/ui/UiSystem.h"
#include "ui/upgrades/UpgradePanelFixture.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace UpgradeTest {
namespace {

// Canvas units of the 1080-wide reference; smaller text is not readable on a phone.
constexpr float MIN_READABLE_FONT = 30.0f;

struct SightCase {
    const char* Name;
    bool Run;
    const char* Category;
    e_TowerStats FirstStat;
    const char* IconSprite;
};

std::ostream& operator<<(std::ostream& out, const SightCase& c) { return out << c.Name; }

class UpgradePanelSightTest : public UpgradePanelFixture, public ::testing::WithParamInterface<SightCase> {
protected:
    static bool Inside(const Platform::Rect& inner, const Platform::Rect& outer)
    {
        constexpr float SLACK = 0.5f;
        return inner.X >= outer.X - SLACK && inner.Y >= outer.Y - SLACK && inner.XMax() <= outer.XMax() + SLACK &&
               inner.YMax() <= outer.YMax() + SLACK;
    }
    // The drawn item of a label, by its text; null when it is not drawn.
    static const Platform::UiDrawItem* Drawn(const std::vector<Platform::UiDrawItem>& items, const std::string& text)
    {
        const auto found = std::find_if(items.begin(), items.end(), [&](const Platform::UiDrawItem& item) {
            return item.Kind == Platform::e_GraphicKind::Text && item.Text == text && item.Color.A > 0.0f;
        });
        return found == items.end() ? nullptr : &*found;
    }
};

TEST_P(UpgradePanelSightTest, APressedTabShowsItsFirstRowWholeAndWritten)
{
    const SightCase& c = GetParam();
    if (c.Run) {
        StartRun();
        Stats().AddExp(1000.0f, false);
    } else {
        OpenMenu(1000);
    }
    TapTab(c.Category);

    const Platform::Rect screen{0.0f, 0.0f, Engine().Input().ScreenWidth(), Engine().Input().ScreenHeight()};
    const std::string cell = CellPath(c.FirstStat);
    const Platform::Rect cellRect = WorldRect(cell);
    EXPECT_TRUE(Inside(cellRect, screen)) << "the row is off screen";
    EXPECT_TRUE(Inside(cellRect, WorldRect(PagePath(c.Category)))) << "the page's viewport cuts the row";
    EXPECT_EQ(PageAlpha(c.Category), 1.0f);

    const std::vector<Platform::UiDrawItem> items = Engine().GetModule<Eng::UiSystem>().DrawList();
    const float scale = screen.Width / 1080.0f;
    for (const std::string& label : {cell + "/Name", cell + "/Value", ButtonPath(c.FirstStat) + "/Cost"}) {
        const std::string text = Text(label);
        EXPECT_FALSE(text.empty()) << label;
        const Platform::UiDrawItem* drawn = Drawn(items, text);
        ASSERT_NE(drawn, nullptr) << label << " is not drawn";
        EXPECT_GE(drawn->FontSize, MIN_READABLE_FONT * scale - 0.01f) << label;
    }
    EXPECT_TRUE(Clickable(ButtonPath(c.FirstStat)));

    const auto icon = std::find_if(items.begin(), items.end(), [&](const Platform::UiDrawItem& item) {
        return item.Kind == Platform::e_GraphicKind::Image && item.Sprite == c.IconSprite && item.Color.A > 0.0f;
    });
    ASSERT_NE(icon, items.end()) << c.IconSprite << " is not drawn";
    const Platform::Rect iconRect = WorldRect(cell + "/Icon");
    EXPECT_GT(iconRect.Width, 0.0f);
    EXPECT_TRUE(Inside(iconRect, cellRect)) << "the icon leaves its cell";
    for (const std::string& neighbour : {cell + "/Name", cell + "/Value", ButtonPath(c.FirstStat)}) {
        const Platform::Rect other = WorldRect(neighbour);
        const bool overlap = iconRect.X < other.XMax() && other.X < iconRect.XMax() && iconRect.Y < other.YMax() &&
                             other.Y < iconRect.YMax();
        EXPECT_FALSE(overlap) << "the icon covers " << neighbour;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, UpgradePanelSightTest,
    ::testing::Values(SightCase{"RunOffensive", true, "Offensive", e_TowerStats::Damage, "StatDamage"},
                      SightCase{"RunDefensive", true, "Defensive", e_TowerStats::Health, "StatHealth"},
                      SightCase{"RunMoney", true, "Money", e_TowerStats::GoldPerLevel, "StatGoldPerLevel"},
                      SightCase{"MenuDefensive", false, "Defensive", e_TowerStats::Health, "StatHealth"}),
    [](const ::testing::TestParamInfo<SightCase>& info) { return info.param.Name; });

TEST_F(UpgradePanelSightTest, EveryTabIsTitledWithItsCategory)
{
    StartRun();
    for (const char* category : {"Offensive", "Defensive", "Money"})
        EXPECT_EQ(Text("Canvas/UpgradesPanel/Tabs/" + std::string(category) + "/Title"), category);
}

} // namespace
} // namespace UpgradeTest
