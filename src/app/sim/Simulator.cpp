/*
 * Plays runs and the menu visits between them on one engine, with scripted players in place of a
 * person. PlayRun is the cycle: GoToRun brings the run scene up, the run is stepped and its
 * figures copied out each frame, then VisitMenu lets the menu player spend what was earned. Every
 * tick goes through Step, which compares the currency balances before and after it and adds the
 * changes to m_Economy. That total is handed to the run's result once its menu visit is over and
 * then cleared. The engine and the save carry on from run to run, so the order of the runs
 * matters.
 */
#include "app/sim/Simulator.h"

#include "app/host/HostStartUp.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "gameplay/towers/AdvancedStatTower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/PersistantData.h"

#include <chrono>
#include <cmath>

namespace Kav::App::Sim {

namespace {

// Shortest wall time between two progress calls while a run is going, so at most about four a
// second.
constexpr double PROGRESS_WALL_SECONDS = 0.25;

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the machine's time can't bend a duration.
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t Rounded(float value) { return static_cast<int32_t>(std::lround(value)); }

// The players see the panel the host loaded.
Simulator::Settings WithPanel(Simulator::Settings settings, const GameContent& content)
{
    // Points into content and isn't a copy, so content must outlive the settings returned here.
    // Null when the content has no panel.
    const auto* panel = content.Run.UpgradePanel ? &*content.Run.UpgradePanel : nullptr;
    // A panel the caller has set stays; only an empty one is filled in, for each player
    // separately.
    if (!settings.Player.Panel)
        settings.Player.Panel = panel;
    if (!settings.Menu.Panel)
        settings.Menu.Panel = panel;
    return settings;
}

} // namespace

// A fixed moment, so that what a simulation does with dates doesn't hang on the day it is run.
Platform::UtcTime Simulator::StartTime() { return Eng::MakeUtcTime(2026, 1, 1, 0, 0, 0); }

// Both players are built from m_Settings and not from the parameter, since only m_Settings has the
// panel filled in. Members are initialised in the order of their declaration, so m_Settings has to
// stay declared before them.
Simulator::Simulator(const GameContent& content, Platform::IPreferenceStore& save, Settings settings)
    : m_Content(content), m_Settings(WithPanel(settings, content)), m_Clock(StartTime()), m_Player(m_Settings.Player),
      m_MenuPlayer(m_Settings.Menu)
{
    Eng::EngineConfig config;
    // The engine gets a pointer to the caller's store, which must outlive the simulator because
    // the destructor still saves through it.
    config.Preferences = &save;
    config.WallClock = &m_Clock;
    // Both of the engine's clocks are the simulator's own, so neither reads the machine's time.
    config.ClockFollowingRealTime = &m_Clock;
    config.Seed = m_Settings.Seed;
    m_Engine = std::make_unique<Eng::Engine>(config);
    // The scene builders capture this, so the simulator must stay at its address for as long as
    // the engine can load scenes.
    m_Engine->RegisterScene(Metagame::MENU_SCENE_INDEX, [this](Eng::Engine& engine) {
        Metagame::BuildMenuScene(engine, m_Content.Run, nullptr, &m_Content.Audio, &m_Content.MenuScreen,
                                 &m_Content.Core, &m_Content.Items);
    });
    m_Engine->RegisterScene(Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) {
        Gameplay::BuildRunScene(engine, m_Content.Run, &m_Content.Audio);
    });
}

Simulator::~Simulator()
{
    // As a device's quit: what is written only then (the kit's store) reaches the save.
    m_Engine->NotifyApplicationQuit();
}

// Steps the menu until the run scene is active and returns false when that takes too long. Only
// the first call loads the menu; later calls go on from the scene the last PlayRun left, and if
// that is already the run scene the loop is skipped.
bool Simulator::GoToRun()
{
    // The speed the player last chose is the one a run starts with.
    Metagame::PlayerData::SetCurrentTimeSpeed(m_Settings.Speed);
    const bool firstLaunch = !m_Launched;
    const auto wallStart = Clock::now();
    const double start = m_Engine->Time();
    if (firstLaunch) {
        // A fresh save's menu goes straight into the first run; a save past it opens the menu.
        m_Launched = true;
        m_Engine->LoadScene(Metagame::MENU_SCENE_INDEX);
    }
    while (m_Engine->ActiveScene() != Gameplay::RUN_SCENE_INDEX) {
        // The limit is in game time, so a slow machine doesn't reach it sooner than a fast one.
        if (m_Engine->Time() - start >= MAX_MENU_GAME_SECONDS) {
            Eng::Log::Warning("kav-sim: the menu did not start a run within " +
                              std::to_string(static_cast<int>(MAX_MENU_GAME_SECONDS)) + " game seconds");
            return false;
        }
        Step();
        // Step may have changed the scene, and the menu player must act only in the menu.
        if (m_Engine->ActiveScene() == Metagame::MENU_SCENE_INDEX) {
            m_MenuPlayer.Act(*m_Engine);
            m_MenuPlayer.StartRun(*m_Engine);
        }
    }
    // The menu before run 1 doesn't pass through VisitMenu, so its figures are taken here. The
    // economy goes into m_Economy and so ends up in run 1's result.
    if (firstLaunch) {
        RecordVisit(m_FirstVisit, start, wallStart);
        CollectEconomy();
    }
    return true;
}

// Compares the balances with those of the last call and books each change as earned or spent. Gems
// going from 10 to 4 add 6 to GemsSpent, and from 4 to 9 add 5 to GemsEarned. Changes between two
// calls are netted: 5 in and 3 out count as 2 earned, which is why it is called so often.
void Simulator::ObserveCurrencies()
{
    // The balances count from the save's load on (the load itself is not income).
    if (!Metagame::PersistantData::Instance || !Metagame::PlayerCloudData::Currencies())
        return;
    const Metagame::PlayerData& player = Metagame::PersistantData::GetPlayerData();
    const Balances now{player.Gems.Value, player.SmallKeys.Value, player.BigKeys.Value, true};
    // The first reading only sets the starting point; without this check a loaded balance would
    // count as earned.
    if (m_Balances.Known) {
        const auto count = [](float before, float after, int32_t& earned, int32_t& spent) {
            const auto change = static_cast<int32_t>(std::lround(after - before));
            (change > 0 ? earned : spent) += change > 0 ? change : -change;
        };
        count(m_Balances.Gems, now.Gems, m_Economy.GemsEarned, m_Economy.GemsSpent);
        count(m_Balances.SmallKeys, now.SmallKeys, m_Economy.SmallKeysEarned, m_Economy.SmallKeysSpent);
        count(m_Balances.BigKeys, now.BigKeys, m_Economy.BigKeysEarned, m_Economy.BigKeysSpent);
    }
    m_Balances = now;
}

// Adds the menu player's counts whole, so it must run once per visit: a second call would count
// the same chests and cards again.
void Simulator::CollectEconomy()
{
    ObserveCurrencies();
    m_Economy.ChestsOpened += m_MenuPlayer.ChestsOpened();
    m_Economy.CardsUnlocked += m_MenuPlayer.CardsUnlocked();
    m_Economy.FreeRewardsTaken += m_MenuPlayer.FreeRewardsTaken();
    m_Economy.BlessingAdverts += m_MenuPlayer.BlessingAdverts();
    m_Economy.ShopPurchases += m_MenuPlayer.ShopPurchases();
}

// The first reading books what the players did since the last tick and the second what the tick
// itself did, so the two aren't netted against each other.
void Simulator::Step()
{
    ObserveCurrencies();
    m_Engine->Tick(m_Settings.Step);
    ObserveCurrencies();
}

// Plays one run and the menu visit after it. The run's figures are copied while its scene lives,
// the times are taken before the visit, and the economy is handed over last so that it includes
// the visit.
SimRunResult Simulator::PlayRun()
{
    SimRunResult result;
    result.Run = ++m_RunsPlayed;
    m_Player.BeginRun();
    // Only Run is set in this result and Finished stays false. No menu visit follows, and what
    // m_Economy holds by now goes to the next run that starts.
    if (!GoToRun())
        return result;
    const auto wallStart = Clock::now();
    auto lastProgress = wallStart;
    if (Metagame::PersistantData::Instance) {
        // Read before the first step of the run, while the levels are still those it starts with.
        // A stat without an upgradable entry adds nothing.
        Metagame::Towers::TowerStats& stats = Metagame::PersistantData::GetTowerStats();
        for (int32_t stat = 0; stat < Metagame::Towers::UPGRADABLE_TOWER_STAT_COUNT; ++stat)
            if (const auto* upgradable = stats.GetUpgradableStat(static_cast<Metagame::Towers::e_TowerStats>(stat)))
                result.StartingUpgradeLevels += upgradable->Level();
    }

    const double gameStart = m_Engine->Time();
    const float goldAtStart = Metagame::PersistantData::Instance ? Metagame::PersistantData::GetPlayerData().Gold.Value
                                                                 : 0.0f;
    // Updated only while the run scene is active, so gold the menu pays or spends later stays out
    // of GoldBanked.
    float goldAtEnd = goldAtStart;
    int32_t lastLevel = 0;
    // 0 means no chapter seen yet. With end levels of 10 and then 25, the first only sets this and
    // the second counts one switch.
    int32_t lastChapterEnd = 0;
    bool firstFrame = true;
    while (m_Engine->Time() - gameStart < m_Settings.MaxGameSeconds) {
        Step();
        // Checked right after the step, before the player acts, because the controllers read below
        // belong to the run scene.
        if (m_Engine->ActiveScene() != Gameplay::RUN_SCENE_INDEX) {
            result.Finished = true;
            break;
        }
        m_Player.Act(*m_Engine);

        // The controller dies with the scene: keep its figures while it lives.
        if (const Gameplay::GameplayManager* run = Gameplay::GameplayManager::Instance) {
            // Each switch moves the chapter's end level on; count the chapters entered.
            if (run->CurrentChapterEndLevel() != lastChapterEnd) {
                if (lastChapterEnd != 0)
                    ++result.ChapterSwitches;
                lastChapterEnd = run->CurrentChapterEndLevel();
            }
            result.LevelReached = run->CurrentLevel();
            result.Bosses = run->BossesKilled();
            result.CollectedExp = run->CollectedExp();
            result.Revived = run->Revived();
        }
        if (const Gameplay::Enemies::EnemyManager* enemies = Gameplay::Enemies::EnemyManager::Instance)
            result.Kills = enemies->GetKilledEnemies();
        if (Metagame::PersistantData::Instance) {
            const auto& progression = Metagame::PersistantData::GetProgressionSettings();
            // Taken once, in the first frame with a registry, so a later change of the setting
            // doesn't alter how the run is said to have started.
            if (firstFrame)
                result.SuperSpeed = progression.SuperSpeedSettings.UseSuperSpeed();
            firstFrame = false;
            result.ChapterReached = progression.CurrentChapterIndex() + 1;
            result.CollectedGold = Rounded(Metagame::PersistantData::GetTowerStats().CollectedGold.Value);
            goldAtEnd = Metagame::PersistantData::GetPlayerData().Gold.Value;
        }

        // The level is noted even when the call is held back by the time limit, so a level passed
        // too quickly is skipped and not reported late.
        if (m_Progress && result.LevelReached != lastLevel) {
            lastLevel = result.LevelReached;
            const auto now = Clock::now();
            if (std::chrono::duration<double>(now - lastProgress).count() >= PROGRESS_WALL_SECONDS) {
                lastProgress = now;
                m_Progress(result.Run, result.LevelReached, m_Engine->Time() - gameStart);
            }
        }
    }
    if (!result.Finished) {
        // The cap: back to the menu like a player who leaves, without the results.
        m_Engine->SetTimeScale(1.0f);
        m_Engine->LoadScene(Metagame::MENU_SCENE_INDEX);
        Step();
    }

    // Read before VisitMenu, so the menu's time isn't part of the run's. For a capped run it
    // includes the step back to the menu.
    result.GameSeconds = m_Engine->Time() - gameStart;
    result.WallSeconds = SecondsSince(wallStart);
    result.UpgradesBought = m_Player.UpgradesBought();
    result.CoinsTapped = m_Player.CoinsTapped();
    result.SkillsUsed = m_Player.SkillsUsed();
    result.PerksTaken = m_Player.PerksTaken();
    // Nothing else pays gold in a run: the difference is what the results banked.
    result.GoldBanked = Rounded(goldAtEnd - goldAtStart);
    if (const Metagame::GameData* game = Metagame::PlayerCloudData::Game())
        result.MaxLevelReached = game->MaxLevelReached;
    // Not held back by the time limit, so the listener gets the final level and time of a run that
    // was played.
    if (m_Progress)
        m_Progress(result.Run, result.LevelReached, result.GameSeconds);

    VisitMenu(result.Menu);
    CollectEconomy();
    // Run 1 also carries the menu before it (a returning player's first visit).
    result.Economy = m_Economy;
    // Only the totals are cleared. m_Balances keeps the last reading, so the next run's changes
    // are measured from there.
    m_Economy = {};
    return result;
}

// Copies the menu player's counts, so it must be called before the next BeginVisit. GoldAfterMenu
// stays 0 when there is no registry to ask.
void Simulator::RecordVisit(SimMenuVisit& visit, double gameStart, Clock::time_point wallStart) const
{
    visit.GoldSpent = m_MenuPlayer.GoldSpent();
    visit.RewardsClaimed = m_MenuPlayer.RewardsClaimed();
    visit.QuestsClaimed = m_MenuPlayer.QuestsClaimed();
    visit.RewardGold = m_MenuPlayer.RewardGold();
    visit.PermanentUpgradesBought = m_MenuPlayer.UpgradesBought();
    visit.LocksBought = m_MenuPlayer.LocksBought();
    visit.PanelPurchases = m_MenuPlayer.PanelPurchases();
    if (Metagame::PersistantData::Instance)
        visit.GoldAfterMenu = Rounded(Metagame::PersistantData::GetPlayerData().Gold.Value);
    visit.GameSeconds = m_Engine->Time() - gameStart;
    visit.WallSeconds = SecondsSince(wallStart);
}

// Steps the menu until its player is ready, the time limit is reached or a run starts by itself.
// The visit is recorded in all three cases, with whatever was done by then.
void Simulator::VisitMenu(SimMenuVisit& visit)
{
    const auto wallStart = Clock::now();
    const double start = m_Engine->Time();
    m_MenuPlayer.BeginVisit();
    while (!m_MenuPlayer.Ready()) {
        if (m_Engine->Time() - start >= MAX_MENU_GAME_SECONDS) {
            Eng::Log::Warning("kav-sim: the menu player was not done within " +
                              std::to_string(static_cast<int>(MAX_MENU_GAME_SECONDS)) + " game seconds");
            break;
        }
        Step();
        // A save whose first run never reached its results (cut at the cap) is still fresh: the
        // menu's start-up sends it straight into the next run, which PlayRun plays.
        if (m_Engine->ActiveScene() == Gameplay::RUN_SCENE_INDEX)
            break;
        if (m_Engine->ActiveScene() == Metagame::MENU_SCENE_INDEX) {
            m_MenuPlayer.Act(*m_Engine);
            // The Act that makes the player ready is followed by no further Step here, so its
            // spending is read at once.
            ObserveCurrencies();
        }
    }
    RecordVisit(visit, start, wallStart);
}

} // namespace Kav::App::Sim
