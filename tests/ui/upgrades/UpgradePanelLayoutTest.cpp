// The panel's layout content: the shipped file builds a whole panel, and a bad field fails the load
// with one line naming the file and the field.

#include "ui/upgrades/UpgradePanelFixture.h"
#include "support/ContentEdit.h"


namespace UpgradeTest {
namespace {

using Kav::Gameplay::GUI::UPGRADE_PANEL_LAYOUT_FILE;

using BadLayoutCase = KavTest::ContentEditCase;

// Each parameter is one text edit of the shipped layout: a name for the test, the text to find,
// its replacement and the error expected after the file name. One test body therefore serves every
// bad field, and a new rule needs only a new row.
class BadLayoutTest : public ::testing::TestWithParam<BadLayoutCase> {};

TEST_P(BadLayoutTest, FailsWithOneLineNamingTheField)
{
    // The whole message is compared, so a second line or an error from another field fails too.
    // The path is written out here, so it must follow the shipped file if that moves.
    EXPECT_EQ(KavTest::LoadErrorOfEdit<UpgradePanelLayout>(std::string(UPGRADE_PANEL_LAYOUT_FILE), GetParam()),
              "content/layouts/upgrade_panel.json: " + GetParam().Error);
}

// The search texts must match the shipped JSON exactly, down to the indentation in the two
// multi-line cases. Missing objects are made by renaming the key, which keeps the JSON well
// formed. Indices count from 0: raising the fourth colour number to 2 is reported at [3].
// EmptyLine puts an empty array before the Mana line, so the empty one takes index 1. StatTwice
// turns ExpGain into Damage, which Offensive already shows, and the later cell is blamed.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadLayoutTest,
    ::testing::Values(
        BadLayoutCase{"UnknownStat", R"("Stat": "Damage")", R"("Stat": "Damge")",
                      "Categories.Offensive.Lines[0][0].Stat: expected Damage, AttackSpeed, CriticalChance, "
                      "CriticalMultiplier, Range, DamageOverRange, Health, HealthRegen, Mana, ManaRegen, GoldGain, "
                      "ExpGain, ExpPerLevel or GoldPerLevel"},
        BadLayoutCase{"StatTwice", R"("Stat": "ExpGain")", R"("Stat": "Damage")",
                      "Categories.Money.Lines[2][0].Stat: expected a stat that no other cell shows"},
        BadLayoutCase{"ColourOutOfRange", R"("MaxTextColor": [1, 1, 0, 1])", R"("MaxTextColor": [1, 1, 0, 2])",
                      "MaxTextColor[3]: expected a number from 0 to 1"},
        BadLayoutCase{"ShortColour", R"("TabSelectedColor": [0.98, 0.76, 0.22, 1])",
                      R"("TabSelectedColor": [0.98, 0.76, 0.22])",
                      "TabSelectedColor: expected an array of 4 numbers from 0 to 1 (red, green, blue, alpha)"},
        BadLayoutCase{"EmptyCellIcon", R"("IconSprite": "StatMana")", R"("IconSprite": "")",
                      "Categories.Defensive.Lines[1][0].IconSprite: expected a sprite name that is not empty"},
        BadLayoutCase{"MissingCellIcon", R"("CellIcon": {)", R"("CellIconX": {)", "CellIcon: expected an object (missing)"},
        BadLayoutCase{"EmptyTabTitle", R"("Title": "Money")", R"("Title": "")",
                      "Categories.Money.Title: expected a title that is not empty"},
        BadLayoutCase{"MissingTabLabel", R"("TabLabel": {)", R"("TabLabelX": {)", "TabLabel: expected an object (missing)"},
        BadLayoutCase{"MissingLineHeight", R"("LineHeight": 220,)", "", "LineHeight: expected a number greater than 0 (missing)"},
        BadLayoutCase{"AnchorsCrossed", R"("AnchorMin": [0, 0],
    "AnchorMax": [1, 0],
    "Pivot": [0.5, 0],
    "Position": [0, -480])",
                      R"("AnchorMin": [0, 0.5],
    "AnchorMax": [1, 0],
    "Pivot": [0.5, 0],
    "Position": [0, -480])",
                      "RunPanel.AnchorMax: expected anchors at or above AnchorMin"},
        BadLayoutCase{"EmptyLine", R"([
          {
            "Stat": "Mana",)",
                      R"([], [
          {
            "Stat": "Mana",)",
                      "Categories.Defensive.Lines[1]: expected an array of 1 or more cells"}),
    [](const ::testing::TestParamInfo<BadLayoutCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace UpgradeTest
