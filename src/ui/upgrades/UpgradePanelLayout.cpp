/*
 * Turns the upgrade panel's JSON into an UpgradePanelLayout, one reader function for each level of
 * nesting. Read takes the panel-wide rectangles, images, texts and colours first, then hands the
 * categories to ReadCategories, which goes down through ReadCategory and ReadLine to ReadCell.
 * Limits on a single value are checked where the value is read. The rule that spans categories,
 * one cell for each stat, can only be checked once all three are filled, so it stands at the end
 * of ReadCategories.
 */
#include "ui/upgrades/UpgradePanelLayout.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"

#include <string>

namespace Kav::Gameplay::GUI {

using Metagame::Towers::e_TowerStats;
using Metagame::Towers::UPGRADABLE_TOWER_STAT_COUNT;

namespace {

// Serves two purposes: ReadCell turns a stat's name into its number with it, and ReadCategories
// looks up a missing stat's name by position. Entry i must therefore be the stat numbered i. A
// table in another order would still parse, but the error would name the wrong stat.
constexpr Eng::ContentEnumName<e_TowerStats> UPGRADABLE_STAT_NAMES[] = {
    {"Damage", e_TowerStats::Damage},
    {"AttackSpeed", e_TowerStats::AttackSpeed},
    {"CriticalChance", e_TowerStats::CriticalChance},
    {"CriticalMultiplier", e_TowerStats::CriticalMultiplier},
    {"Range", e_TowerStats::Range},
    {"DamageOverRange", e_TowerStats::DamageOverRange},
    {"Health", e_TowerStats::Health},
    {"HealthRegen", e_TowerStats::HealthRegen},
    {"Mana", e_TowerStats::Mana},
    {"ManaRegen", e_TowerStats::ManaRegen},
    {"GoldGain", e_TowerStats::GoldGain},
    {"ExpGain", e_TowerStats::ExpGain},
    {"ExpPerLevel", e_TowerStats::ExpPerLevel},
    {"GoldPerLevel", e_TowerStats::GoldPerLevel},
};

// In the order of e_UpgradeCategory: position i is both the JSON field to read and the index in
// the layout's array, so the two orders must change together.
constexpr const char* CATEGORY_FIELDS[UPGRADE_CATEGORY_COUNT] = {"Offensive", "Defensive", "Money"};

// Label and Suffix may be empty strings, but the icon's name may not.
void ReadCell(Eng::ContentReader& reader, StatCellLayout& cell)
{
    reader.Required("Stat", cell.Stat, UPGRADABLE_STAT_NAMES);
    reader.Required("Label", cell.Label);
    reader.Required("IconSprite", cell.IconSprite);
    if (cell.IconSprite.empty())
        reader.Field("IconSprite").Fail("a sprite name that is not empty");
    reader.Required("Suffix", cell.Suffix);
    // Zero has to pass because it stands for a factor of 1; only negative factors are refused.
    reader.Required("Multiplier", cell.Multiplier, Eng::AtLeast(0));
}

void ReadLine(Eng::ContentReader& reader, std::vector<StatCellLayout>& line)
{
    const std::size_t size = reader.ArraySize();
    if (size == 0)
        reader.Fail("an array of 1 or more cells");
    // Sized before reading so that each cell is filled in place; cells left from an earlier read
    // are replaced by defaults.
    line.assign(size, {});
    for (std::size_t i = 0; i < size; ++i)
        reader.Element(i).Get(line[i], ReadCell);
}

void ReadCategory(Eng::ContentReader& reader, CategoryLayout& category)
{
    reader.Required("Tab", category.Tab, ReadImage);
    reader.Required("TabIcon", category.TabIcon, ReadImage);
    reader.Required("Title", category.Title);
    if (category.Title.empty())
        reader.Field("Title").Fail("a title that is not empty");
    Eng::ContentReader lines = reader.Field("Lines");
    const std::size_t size = lines.ArraySize();
    if (size == 0)
        lines.Fail("an array of 1 or more lines");
    category.Lines.assign(size, {});
    for (std::size_t i = 0; i < size; ++i) {
        Eng::ContentReader line = lines.Element(i);
        ReadLine(line, category.Lines[i]);
    }
    reader.Required("Hint", category.Hint);
}

using Categories = std::array<CategoryLayout, UPGRADE_CATEGORY_COUNT>;

// Relies on ReadCell having limited Stat to the names in the table, because the stat's number is
// used directly as an index into the counters.
void ReadCategories(Eng::ContentReader& reader, Categories& categories)
{
    for (int32_t i = 0; i < UPGRADE_CATEGORY_COUNT; ++i)
        reader.Required(CATEGORY_FIELDS[i], categories[i], ReadCategory);

    // Every upgradable stat needs its one cell: the panel buys from all fourteen.
    std::array<int32_t, UPGRADABLE_TOWER_STAT_COUNT> seen{};
    for (int32_t c = 0; c < UPGRADE_CATEGORY_COUNT; ++c) {
        const auto& lines = categories[c].Lines;
        for (std::size_t l = 0; l < lines.size(); ++l)
            for (std::size_t s = 0; s < lines[l].size(); ++s)
                if (++seen[static_cast<std::size_t>(lines[l][s].Stat)] > 1)
                    reader.Field(CATEGORY_FIELDS[c])
                        .Field("Lines")
                        .Element(l)
                        .Element(s)
                        .Field("Stat")
                        .Fail("a stat that no other cell shows");
    }
    // A stat that is absent has no field to point at, so the error goes to the categories as a
    // whole and gives the stat's name in its text.
    for (int32_t i = 0; i < UPGRADABLE_TOWER_STAT_COUNT; ++i)
        if (seen[static_cast<std::size_t>(i)] == 0)
            reader.Fail("a cell for every upgradable stat (" + std::string(UPGRADABLE_STAT_NAMES[i].Name) +
                        " has none)");
}

} // namespace

void Read(Eng::ContentReader& reader, UpgradePanelLayout& layout)
{
    reader.Required("RunPanel", layout.RunPanel, ReadRect);
    reader.Required("MenuPanel", layout.MenuPanel, ReadRect);
    reader.Required("Background", layout.Background, ReadImage);
    reader.Required("TabBar", layout.TabBar, ReadRect);
    ReadColor(reader.Field("TabSelectedColor"), layout.TabSelectedColor);
    reader.Required("TabLabel", layout.TabLabel, ReadText);
    reader.Required("Pages", layout.Pages, ReadRect);
    reader.Required("ListSpacing", layout.ListSpacing, Eng::AtLeast(0));
    reader.Required("ListPadding", layout.ListPadding, Eng::AtLeast(0));
    // Spacing and padding may be 0, but a line without height would show no cells, so here 0 is
    // refused as well.
    reader.Required("LineHeight", layout.LineHeight, Eng::GreaterThan(0));
    reader.Required("CellSpacing", layout.CellSpacing, Eng::AtLeast(0));
    reader.Required("Cell", layout.Cell, ReadImage);
    reader.Required("CellLabel", layout.CellLabel, ReadText);
    reader.Required("CellValue", layout.CellValue, ReadText);
    reader.Required("CellIcon", layout.CellIcon, ReadRect);
    ReadColor(reader.Field("CellIconColor"), layout.CellIconColor);
    reader.Required("CellButton", layout.CellButton, ReadImage);
    reader.Required("CellCost", layout.CellCost, ReadText);
    reader.Required("Lock", layout.Lock, ReadImage);
    reader.Required("LockLabel", layout.LockLabel, ReadText);
    reader.Required("LockButton", layout.LockButton, ReadImage);
    reader.Required("LockPrice", layout.LockPrice, ReadText);
    reader.Required("Hint", layout.Hint, ReadText);
    ReadColor(reader.Field("BuffedTextColor"), layout.BuffedTextColor);
    ReadColor(reader.Field("UnaffordableColor"), layout.UnaffordableColor);
    ReadColor(reader.Field("MaxTextColor"), layout.MaxTextColor);

    reader.Required("Categories", layout.Categories, ReadCategories);
}

std::string LoadUpgradePanelLayout(const std::filesystem::path& contentDir, UpgradePanelLayout& layout)
{
    return Eng::LoadContentFileInto(contentDir, UPGRADE_PANEL_LAYOUT_FILE, layout);
}

} // namespace Kav::Gameplay::GUI
