#include "app/sim/AutoPlayer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "gameplay/drops/DroppedItem.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"
#include "gameplay/skills/ActiveCardPushBack.h"
#include "gameplay/skills/ActiveCardReflectAbsorb.h"
#include "gameplay/skills/ActiveCardsManager.h"
#include "ui/gameplay/GUIGameplayManager.h"
#include "ui/gameplay/boss/GUIBossDefeatedPopup.h"
#include "ui/gameplay/boss/GUIPerkSelection.h"
#include "ui/gameplay/skills/GUIActiveCard.h"


namespace Kav::App::Sim {

using Metagame::Towers::e_PriceType;
using Metagame::Towers::TowerStats;

void AutoPlayer::BeginRun()
{
    m_UpgradesBought = 0;
    m_CoinsTapped = 0;
    m_PerksTaken = 0;
    m_SkillsUsed.clear();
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
        UseSkills();
    }
    AnswerPopups();
}

void AutoPlayer::BuyUpgrades()
{
    const Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance;
    if (!tower || !tower->IsAlive())
        return;
    TowerStats& stats = Metagame::PersistantData::GetTowerStats();
    // A purchase can make another row the best one at once (it was cheaper all along).
    for (int32_t bought = 0; bought < MAX_UPGRADES_PER_FRAME; ++bought) {
        const UpgradeChoice::Pick best = m_Choice.Best(stats, e_PriceType::Exp);
        if (!best || !stats.CanUpgradeStat(best.Stat->GetPrice(e_PriceType::Exp)))
            return;
        const float before = stats.Exp.Value;
        stats.UpgradeStat(*best.Stat, e_PriceType::Exp);
        ++m_UpgradesBought;
        // A free upgrade (a price of 0, or one too small to change a huge balance) would be bought
        // for ever within this frame.
        if (!(stats.Exp.Value < before)) {
            Eng::Log::Warning("kav-sim: an upgrade in the run did not lower the exp; the automatic player stops buying "
                              "this frame");
            return;
        }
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

void AutoPlayer::UseSkills()
{
    using namespace Metagame::Cards;
    Gameplay::Cards::ActiveCardsManager* skills = Gameplay::Cards::ActiveCardsManager::Instance;
    const Gameplay::Towers::Tower* tower = Gameplay::Towers::Tower::Instance;
    if (!skills || !tower || !tower->IsAlive())
        return;
    const TowerStats& stats = Metagame::PersistantData::GetTowerStats();
    const int32_t targets = static_cast<int32_t>(tower->PossibleTargets().size());
    const bool low = tower->CurrentHealth() < stats.Health.Value() * LOW_HEALTH_SHARE_F;
    bool boss = false;
    if (const Gameplay::Enemies::EnemyManager* enemies = Gameplay::Enemies::EnemyManager::Instance)
        boss = enemies->IsBossOnLevel(Gameplay::GameplayManager::Instance->CurrentLevel());
    const bool crowd = targets >= CROWD_SIZE || (boss && targets > 0);
    // The defences first, so that a low tower does not spend its mana on bombs.
    std::vector<ActiveCard*> order;
    for (ActiveCard* card : skills->Cards())
        if (dynamic_cast<ActiveCardReflectAbsorb*>(card) || dynamic_cast<ActiveCardPushBack*>(card))
            order.push_back(card);
    for (ActiveCard* card : skills->Cards())
        if (std::find(order.begin(), order.end(), card) == order.end())
            order.push_back(card);
    bool used = false;
    for (ActiveCard* card : order) {
        if (card->IsOnDuration() || card->IsOnCooldown() || tower->CurrentMana() < card->ManaCost.Value())
            continue;
        bool helps = false;
        if (dynamic_cast<ActiveCardReflectAbsorb*>(card))
            helps = low && targets > 0;
        else if (dynamic_cast<ActiveCardPushBack*>(card))
            helps = (low && targets > 0) || targets >= CROWD_SIZE;
        else
            helps = crowd;
        if (!helps)
            continue;
        // As a finger would: through the button when the run has a screen.
        if (Gameplay::GUI::GUIActiveCard* button = card->AssignedGUIActiveCard())
            button->OnButton();
        else
            card->UseActiveCard();
        used = true;
    }
    if (used)
        m_SkillsUsed = skills->Uses();
}

void AutoPlayer::AnswerPopups()
{
    Gameplay::GameplayManager& run = *Gameplay::GameplayManager::Instance;
    Gameplay::GUI::GUIGameplayManager* hud = Gameplay::GUI::GUIGameplayManager::Instance;
    if (!hud)
        return;
    if (Gameplay::GUI::GUIBossDefeatedPopup* boss = Gameplay::GUI::GUIGameplayManager::BossDefeatedPopup;
        boss && boss->WaitingForPerk()) {
        const std::vector<Gameplay::GUI::GUIPerkSelection*> reels = boss->PerkSelections();
        reels.front()->OnPerkButton();
        ++m_PerksTaken;
        return;
    }
    if (hud->StartButtonShown()) {
        // A super-speed run waits for the player before its countdown.
        hud->OnStartGameplayButton();
        return;
    }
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
