#pragma once
// The upgrade panel's screen as content (content/layouts/upgrade_panel.json): the rectangle of every
// widget for the 1080 x 1920 portrait reference screen, font sizes, colours, sprite names, and which
// stats stand in which category, line and order, with their labels, suffixes and multipliers. Loaded
// once by the host with the run's content; BuildUpgradePanel makes the widget tree from it. Plain
// data: it must outlive nothing but the build.

#include "engine/Color.h"
#include "engine/Math.h"
#include "gameplay/towers/e_TowerStats.h"
#include "platform/Ui.h"
#include "ui/layout/WidgetLayout.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Gameplay::GUI {

inline constexpr std::string_view UPGRADE_PANEL_LAYOUT_FILE = "layouts/upgrade_panel.json";

// The three categories in tab order; the number is the tab's menu id and the lock type.
enum class e_UpgradeCategory : int32_t { Offensive = 0, Defensive = 1, Money = 2 };
inline constexpr int32_t UPGRADE_CATEGORY_COUNT = 3;

// One upgrade cell of a line.
struct StatCellLayout {
    Metagame::Towers::e_TowerStats Stat = Metagame::Towers::e_TowerStats::Damage;
    std::string Label;
    // The stat's picture beside its value (a sprite of the art table, "StatDamage").
    std::string IconSprite;
    // Written after the value ("%", " s").
    std::string Suffix;
    // The shown value is multiplied by it; 0 means 1.
    float Multiplier = 0.0f;
};

struct CategoryLayout {
    ImageLayout Tab;
    ImageLayout TabIcon;
    // The word under the tab's icon ("Offensive"), so a tab says what it opens.
    std::string Title;
    // Lines in unlocking order; line 0 is always shown, line k once k locks are bought.
    std::vector<std::vector<StatCellLayout>> Lines;
    // Shown at the end of the list in a run while lines remain locked.
    std::string Hint;
};

struct UpgradePanelLayout {
    // The panel's rectangle under the canvas. In a run its anchored y is the closed position; the
    // panel moves up to y 0 when a page opens. The menu's panel does not move.
    WidgetRect RunPanel;
    WidgetRect MenuPanel;
    ImageLayout Background;
    WidgetRect TabBar;
    Eng::Color TabSelectedColor = Eng::Color::White();
    // Each tab's title, relative to the tab.
    TextLayout TabLabel;
    // The page area; every page and its scroll area fill it.
    WidgetRect Pages;
    float ListSpacing = 0.0f;
    float ListPadding = 0.0f;
    // A line of cells: its height, the cells' spacing.
    float LineHeight = 100.0f;
    float CellSpacing = 0.0f;
    // Cell parts, relative to the cell (Cell.Rect's size is the cell's).
    ImageLayout Cell;
    TextLayout CellLabel;
    TextLayout CellValue;
    // Where the cell's stat icon stands and its tint; the picture is the cell's own IconSprite.
    WidgetRect CellIcon;
    Eng::Color CellIconColor = Eng::Color::White();
    ImageLayout CellButton;
    TextLayout CellCost;
    // The lock widget and the run's hint, each as wide as the list.
    ImageLayout Lock;
    TextLayout LockLabel;
    ImageLayout LockButton;
    TextLayout LockPrice;
    TextLayout Hint;
    // Text states.
    Eng::Color BuffedTextColor{0.11f, 0.94f, 0.11f, 1.0f};
    Eng::Color UnaffordableColor{0.5f, 0.5f, 0.5f, 1.0f};
    Eng::Color MaxTextColor{1.0f, 1.0f, 0.0f, 1.0f};
    std::array<CategoryLayout, UPGRADE_CATEGORY_COUNT> Categories;
};

// Every field required; each of the fourteen upgradable stats stands in exactly one cell, with an icon.
void Read(Eng::ContentReader& reader, UpgradePanelLayout& layout);

// contentDir/layouts/upgrade_panel.json; empty on success, else the one error line naming the file
// and the field.
std::string LoadUpgradePanelLayout(const std::filesystem::path& contentDir, UpgradePanelLayout& layout);

} // namespace Kav::Gameplay::GUI
