#pragma once
// Which upgrade the simulator's players buy next, in a run with exp (AutoPlayer) and in the menu
// with gold (MenuPlayer). It knows the lines of the upgrade panel (from the panel's layout: line 0
// of a category is always shown, line k once k of the category's locks are bought) and how
// reluctantly each stat is bought: among the shown stats that are not capped, the one with the
// lowest price times weight is the one to save for, so that cheap stats do not starve the strong
// ones. Stateless between calls; the players ask it after every frame or purchase.

#include "gameplay/towers/e_PriceType.h"
#include "gameplay/towers/e_TowerStats.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Kav::Gameplay::GUI {
struct UpgradePanelLayout;
}
namespace Kav::Metagame::Towers {
class AdvancedStatTower;
class TowerStats;
} // namespace Kav::Metagame::Towers

namespace Kav::App::Sim {

class UpgradeChoice {
public:
    static constexpr int32_t CATEGORY_COUNT = 3; // offensive, defensive, money (= lock type)
    using Line = std::vector<Metagame::Towers::e_TowerStats>;
    using Lines = std::array<std::vector<Line>, CATEGORY_COUNT>;

    // The panel's lines; without a layout those of the shipped panel.
    explicit UpgradeChoice(const Gameplay::GUI::UpgradePanelLayout* panel = nullptr);

    // Its price is multiplied by this when stats are compared.
    static float Weight(Metagame::Towers::e_TowerStats stat);

    const Lines& PanelLines() const { return m_Lines; }
    // The stats the panel shows with the locks bought so far, by category and line.
    std::vector<Metagame::Towers::e_TowerStats> ShownStats(const Metagame::Towers::TowerStats& stats) const;
    struct Pick {
        Metagame::Towers::AdvancedStatTower* Stat = nullptr;
        Metagame::Towers::e_TowerStats Id = Metagame::Towers::e_TowerStats::Damage;
        // Price times weight.
        float Score = 0.0f;
        explicit operator bool() const { return Stat != nullptr; }
    };
    // The shown stat that is not capped with the lowest weighted price; empty when none is left.
    Pick Best(Metagame::Towers::TowerStats& stats, Metagame::Towers::e_PriceType priceType) const;

private:
    Lines m_Lines;
};

} // namespace Kav::App::Sim
