#include "app/sim/AutoPlayer.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "gameplay/drops/DroppedItem.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"
#include "ui/gameplay/GUIGameplayManager.h"

#include <limits>

namespace Kav::App::Sim {

using Metagame::Towers::e_PriceType;
using Metagame::Towers::e_TowerStats;
using Metagame::Towers::TowerStats;

const std::vector<AutoPlayer::UpgradeRow>& AutoPlayer::OffensiveRows()
{
    static const std::vector<UpgradeRow> ROWS = {
        {e_TowerStats::Damage, 1.0f},         {e_TowerStats::AttackSpeed, 1.0f},
        {e_TowerStats::CriticalChance, 1.5f}, {e_TowerStats::CriticalMultiplier, 2.0f},
        {e_TowerStats::Range, 3.0f},          {e_TowerStats::DamageOverRange, 2.0f},
    };
    return ROWS;
}

const std::vector<AutoPlayer::UpgradeRow>& AutoPlayer::DefensiveRows()
{
    static const std::vector<UpgradeRow> ROWS = {
        {e_TowerStats::Health, 1.0f},
        {e_TowerStats::HealthRegen, 1.5f},
        {e_TowerStats::Mana, 4.0f},
        {e_TowerStats::ManaRegen, 4.0f},
    };
    return ROWS;
}

const std::vector<AutoPlayer::UpgradeRow>& AutoPlayer::MoneyRows()
{
    static const std::vector<UpgradeRow> ROWS = {
        {e_TowerStats::ExpPerLevel, 1.5f},
        {e_TowerStats::GoldPerLevel, 4.0f},
        {e_TowerStats::ExpGain, 2.0f},
        {e_TowerStats::GoldGain, 4.0f},
    };
    return ROWS;
}

void AutoPlayer::BeginRun()
{
    m_UpgradesBought = 0;
    m_CoinsTapped = 0;
    m_ReviveAnswered = false;
    m_ResultsClosed = false;
    m_NextTapRealTime = 0.0;
}

void AutoPlayer::Act(Eng::Engine& engine)
{
    if (engine.ActiveScene() != Gameplay::RUN_SCENE_INDEX || !Gameplay::GameplayManager::Instance ||
        !Metagame::PersistantData::Instance)
        return;
    BuyUpgrades();
    // A finger taps a few times a second, not every frame.
    if (engine.RealTime() >= m_NextTapRealTime) {
        m_NextTapRealTime = engine.RealTime() + TAP_INTERVAL_REAL_SECONDS;
        TapCoins();
    }
    AnswerPopups();
}

void AutoPlayer::BuyUpgrades()
{
    const Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance;
    if (!tower || !tower->IsAlive())
        return;
    TowerStats& stats = Metagame::PersistantData::GetTowerStats();
    const auto shown = [&stats](const std::vector<UpgradeRow>& rows, int32_t locks, auto&& visit) {
        for (std::size_t row = 0; row < rows.size() && static_cast<int32_t>(row) <= locks; ++row)
            visit(rows[row]);
    };
    // A purchase can make the next row the best one at once (it was cheaper all along).
    while (true) {
        Metagame::Towers::AdvancedStatTower* best = nullptr;
        float bestScore = std::numeric_limits<float>::infinity();
        const auto consider = [&](const UpgradeRow& row) {
            Metagame::Towers::AdvancedStatTower* stat = stats.GetUpgradableStat(row.Stat);
            if (!stat || stat->IsMaxed())
                return;
            const float score = stat->GetPrice(e_PriceType::Exp) * row.Weight;
            if (score < bestScore) {
                bestScore = score;
                best = stat;
            }
        };
        shown(OffensiveRows(), stats.CurrentOffensiveLock, consider);
        shown(DefensiveRows(), stats.CurrentDefensiveLock, consider);
        shown(MoneyRows(), stats.CurrentMoneyLock, consider);
        if (!best || !stats.CanUpgradeStat(best->GetPrice(e_PriceType::Exp)))
            return;
        stats.UpgradeStat(*best, e_PriceType::Exp);
        ++m_UpgradesBought;
    }
}

void AutoPlayer::TapCoins()
{
    Gameplay::Enemies::EnemyManager* enemies = Gameplay::Enemies::EnemyManager::Instance;
    const Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance;
    if (!enemies || !tower || !tower->IsAlive())
        return;
    // One tap on the first coin on the ground picks up every coin within the tap's reach, as the
    // tower's tap does with the coins around the touched point.
    const Gameplay::Drops::DroppedItem* tapped = nullptr;
    for (const Gameplay::Drops::DroppedItem* coin : enemies->SpawnedGoldCoins())
        if (coin && !coin->IsFlyingToPlayer()) {
            tapped = coin;
            break;
        }
    if (!tapped)
        return;
    const Eng::Vector3 at = tapped->GetTransform().Position();
    std::vector<Gameplay::Drops::DroppedItem*> reached;
    for (Gameplay::Drops::DroppedItem* coin : enemies->SpawnedGoldCoins())
        if (coin && !coin->IsFlyingToPlayer() && Eng::Vector3::Distance(coin->GetTransform().Position(), at) <= TAP_RADIUS_F)
            reached.push_back(coin);
    enemies->CollectDroppedGoldManually(reached);
    // Coins worth nothing stay where they lie; count only those the tap sent to the tower.
    for (const Gameplay::Drops::DroppedItem* coin : reached)
        if (coin->IsFlyingToPlayer())
            ++m_CoinsTapped;
}

void AutoPlayer::AnswerPopups()
{
    Gameplay::GameplayManager& run = *Gameplay::GameplayManager::Instance;
    const Gameplay::GUI::GUIGameplayManager* hud = Gameplay::GUI::GUIGameplayManager::Instance;
    if (!hud)
        return;
    if (hud->RevivePopup().Shown && !m_ReviveAnswered && !run.Revived()) {
        m_ReviveAnswered = true;
        if (m_Settings.Revive)
            run.Revive(true);
        else
            run.ShowGameOverScreen();
        return;
    }
    if (hud->GameOverPopup().Shown && !m_ResultsClosed) {
        m_ResultsClosed = true;
        run.LoadToMenu(true);
    }
}

} // namespace Kav::App::Sim
