/*
 * Ranks the stats an upgrade panel currently shows by price times a fixed weight and returns the
 * lowest. The constructor fixes the lines, either from a layout or from the built-in table. Best
 * then asks ShownStats which stats the tower's lock counts open and compares those that are not
 * capped. The table, the layout and the lock counts share one category order, so a change to it
 * must be made in all three.
 */
#include "app/sim/UpgradeChoice.h"

#include "gameplay/towers/AdvancedStatTower.h"
#include "gameplay/towers/TowerStats.h"
#include "ui/upgrades/UpgradePanelLayout.h"

#include <limits>

namespace Kav::App::Sim {

using Metagame::Towers::AdvancedStatTower;
using Metagame::Towers::e_PriceType;
using Metagame::Towers::e_TowerStats;
using Metagame::Towers::TowerStats;

namespace {

// The shipped panel (content/layouts/upgrade_panel.json), for hosts that do not load it.
UpgradeChoice::Lines ShippedLines()
{
    using S = e_TowerStats;
    return {{
        {{S::Damage, S::AttackSpeed}, {S::CriticalChance, S::CriticalMultiplier}, {S::Range, S::DamageOverRange}},
        {{S::Health, S::HealthRegen}, {S::Mana}, {S::ManaRegen}},
        {{S::GoldPerLevel, S::ExpPerLevel}, {S::GoldGain}, {S::ExpGain}},
    }};
}

} // namespace

UpgradeChoice::UpgradeChoice(const Gameplay::GUI::UpgradePanelLayout* panel)
{
    if (!panel) {
        m_Lines = ShippedLines();
        return;
    }
    // Only the stat ids are copied, so the layout need not outlive this object.
    for (std::size_t category = 0; category < m_Lines.size(); ++category)
        for (const auto& cells : panel->Categories[category].Lines) {
            // A line without cells still takes an index here, which keeps line k tied to the k-th
            // lock.
            Line& line = m_Lines[category].emplace_back();
            for (const auto& cell : cells)
                line.push_back(cell.Stat);
        }
}

float UpgradeChoice::Weight(e_TowerStats stat)
{
    // Damage, attack speed and health keep the tower alive; the rest help less per level. The
    // skills that spend mana are not played, so mana is bought last.
    switch (stat) {
    case e_TowerStats::Damage:
    case e_TowerStats::AttackSpeed:
    case e_TowerStats::Health: return 1.0f;
    case e_TowerStats::CriticalChance:
    case e_TowerStats::HealthRegen:
    case e_TowerStats::ExpPerLevel: return 1.5f;
    case e_TowerStats::CriticalMultiplier:
    case e_TowerStats::DamageOverRange:
    case e_TowerStats::ExpGain: return 2.0f;
    case e_TowerStats::Range: return 3.0f;
    case e_TowerStats::Mana:
    case e_TowerStats::ManaRegen:
    case e_TowerStats::GoldGain:
    case e_TowerStats::GoldPerLevel: return 4.0f;
    default: return std::numeric_limits<float>::infinity();
    }
}

std::vector<e_TowerStats> UpgradeChoice::ShownStats(const TowerStats& stats) const
{
    const std::array<int32_t, CATEGORY_COUNT> bought = {stats.CurrentOffensiveLock, stats.CurrentDefensiveLock,
                                                         stats.CurrentMoneyLock};
    std::vector<e_TowerStats> shown;
    for (std::size_t category = 0; category < m_Lines.size(); ++category)
        for (std::size_t k = 0; k < m_Lines[category].size(); ++k)
            if (k == 0 || static_cast<int32_t>(k) <= bought[category])
                shown.insert(shown.end(), m_Lines[category][k].begin(), m_Lines[category][k].end());
    return shown;
}

UpgradeChoice::Pick UpgradeChoice::Best(TowerStats& stats, e_PriceType priceType) const
{
    Pick best;
    for (e_TowerStats id : ShownStats(stats)) {
        AdvancedStatTower* stat = stats.GetUpgradableStat(id);
        if (!stat || stat->IsMaxed())
            continue;
        // Damage at 10 scores 10 and beats CriticalChance at 8, which scores 12. The strict
        // comparison below leaves a tie with the stat that comes first in panel order.
        const float score = stat->GetPrice(priceType) * Weight(id);
        if (!best || score < best.Score)
            best = Pick{stat, id, score};
    }
    return best;
}

} // namespace Kav::App::Sim
