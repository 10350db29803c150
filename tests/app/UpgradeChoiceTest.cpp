// What the simulator's players see of the upgrade panel and which upgrade they save for: the panel's
// lines in unlocking order (the built-in lines must be the shipped panel's), the lines the bought
// locks reveal, and the cheapest stat by price times weight among those not capped.

#include "app/host/HostStartUp.h"
#include "app/sim/UpgradeChoice.h"
#include "gameplay/towers/AdvancedStatTower.h"
#include "gameplay/towers/TowerStats.h"
#include "ui/upgrades/UpgradePanelLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Kav::App::Sim::UpgradeChoice;
using Kav::Metagame::Towers::e_PriceType;
using Kav::Metagame::Towers::e_TowerStats;

class UpgradeChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string error = Kav::App::LoadGameContent(KAV_CONTENT_DIR, m_Content);
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_TRUE(m_Content.Run.UpgradePanel.has_value());
        m_Stats = m_Content.Run.TowerStats;
        m_Stats.InitializeAdvancedStats();
    }

    bool Shown(const UpgradeChoice& choice, e_TowerStats stat) const
    {
        const std::vector<e_TowerStats> shown = choice.ShownStats(m_Stats);
        return std::find(shown.begin(), shown.end(), stat) != shown.end();
    }

    Kav::App::GameContent m_Content;
    Kav::Metagame::Towers::TowerStats m_Stats;
};

TEST_F(UpgradeChoiceTest, TheBuiltInLinesAreTheShippedPanels)
{
    // Hosts without the layout (the desktop's automatic player) must see what the player sees.
    EXPECT_EQ(UpgradeChoice(nullptr).PanelLines(), UpgradeChoice(&*m_Content.Run.UpgradePanel).PanelLines());
}

TEST_F(UpgradeChoiceTest, EveryBoughtLockRevealsTheNextLineOfItsCategoryOnly)
{
    const UpgradeChoice choice(&*m_Content.Run.UpgradePanel);
    const UpgradeChoice::Lines& lines = choice.PanelLines();
    ASSERT_GE(lines[0].size(), 2u);
    // Without locks: line 0 of each category, every stat of it (a line holds two stats).
    std::size_t firstLines = 0;
    for (const auto& category : lines)
        firstLines += category.front().size();
    EXPECT_EQ(choice.ShownStats(m_Stats).size(), firstLines);
    for (e_TowerStats stat : lines[0][0])
        EXPECT_TRUE(Shown(choice, stat));
    for (e_TowerStats stat : lines[0][1])
        EXPECT_FALSE(Shown(choice, stat));

    m_Stats.CurrentOffensiveLock = 1;
    for (e_TowerStats stat : lines[0][1])
        EXPECT_TRUE(Shown(choice, stat));
    for (e_TowerStats stat : lines[1][1])
        EXPECT_FALSE(Shown(choice, stat)) << "another category's lock";
}

TEST_F(UpgradeChoiceTest, TheBestIsTheLowestPriceTimesWeightAmongShownStatsNotCapped)
{
    const UpgradeChoice choice(&*m_Content.Run.UpgradePanel);
    // Fresh: every price is the curve's first; damage, attack speed and health weigh least, and the
    // panel's order breaks the tie.
    const UpgradeChoice::Pick fresh = choice.Best(m_Stats, e_PriceType::Gold);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh.Id, e_TowerStats::Damage);
    EXPECT_EQ(fresh.Stat, m_Stats.GetUpgradableStat(e_TowerStats::Damage));
    EXPECT_FLOAT_EQ(fresh.Score, fresh.Stat->GetPrice(e_PriceType::Gold));

    // Damage bought up to a dearer price: the next cheapest of the same weight.
    auto& damage = *m_Stats.GetUpgradableStat(e_TowerStats::Damage);
    damage.CalculateLeveledValue(10);
    damage.CalculatePrice(e_PriceType::Gold, damage.Level(), m_Stats);
    ASSERT_GT(damage.GetPrice(e_PriceType::Gold), m_Stats.AttackSpeed.GetPrice(e_PriceType::Gold));
    EXPECT_EQ(choice.Best(m_Stats, e_PriceType::Gold).Id, e_TowerStats::AttackSpeed);

    // A stat at its cap is never the one to save for, however cheap.
    auto& attackSpeed = *m_Stats.GetUpgradableStat(e_TowerStats::AttackSpeed);
    ASSERT_GT(attackSpeed.MaxLevel, 0);
    attackSpeed.CalculateLeveledValue(attackSpeed.MaxLevel);
    ASSERT_TRUE(attackSpeed.IsMaxed());
    EXPECT_EQ(choice.Best(m_Stats, e_PriceType::Gold).Id, e_TowerStats::Health);
}

TEST_F(UpgradeChoiceTest, NothingIsLeftWhenEveryShownStatIsCapped)
{
    const UpgradeChoice choice(&*m_Content.Run.UpgradePanel);
    for (e_TowerStats id : choice.ShownStats(m_Stats)) {
        auto& stat = *m_Stats.GetUpgradableStat(id);
        if (stat.MaxLevel == 0)
            stat.MaxLevel = 1;
        stat.CalculateLeveledValue(stat.MaxLevel);
    }
    EXPECT_FALSE(choice.Best(m_Stats, e_PriceType::Gold));
}

} // namespace
