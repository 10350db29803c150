#include "app/sim/Simulator.h"

#include "app/host/HostStartUp.h"
#include "app/sim/SimMenuScene.h"
#include "engine/Engine.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/state/PersistantData.h"

#include <chrono>
#include <cmath>

namespace Kav::App::Sim {

namespace {

constexpr int MENU_SCENE = 0;
constexpr double PROGRESS_WALL_SECONDS = 0.25;

} // namespace

Platform::UtcTime Simulator::StartTime() { return Eng::MakeUtcTime(2026, 1, 1, 0, 0, 0); }

Simulator::Simulator(const GameContent& content, Platform::IPreferenceStore& save, Settings settings)
    : m_Content(content), m_Settings(settings), m_Clock(StartTime()), m_Player(settings.Player)
{
    Eng::EngineConfig config;
    config.Preferences = &save;
    config.WallClock = &m_Clock;
    config.ClockFollowingRealTime = &m_Clock;
    config.Seed = m_Settings.Seed;
    m_Engine = std::make_unique<Eng::Engine>(config);
    m_Engine->RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) { BuildSimMenuScene(engine, m_Content); });
    m_Engine->RegisterScene(Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) {
        Gameplay::BuildRunScene(engine, m_Content.Run, &m_Content.Audio);
    });
}

Simulator::~Simulator()
{
    // As a device's quit: what is written only then (the kit's store) reaches the save.
    m_Engine->NotifyApplicationQuit();
}

SimRunResult Simulator::PlayRun()
{
    SimRunResult result;
    result.Run = ++m_RunsPlayed;
    m_Player.BeginRun();

    // The speed the player last chose is the one a run starts with.
    Metagame::PlayerData::SetCurrentTimeSpeed(m_Settings.Speed);
    const auto wallStart = std::chrono::steady_clock::now();
    auto lastProgress = wallStart;

    m_Engine->LoadScene(Gameplay::RUN_SCENE_INDEX);
    const double gameStart = m_Engine->Time();
    int32_t lastLevel = 0;
    int32_t lastChapterEnd = 0;
    while (m_Engine->Time() - gameStart < m_Settings.MaxGameSeconds) {
        m_Engine->Tick(m_Settings.Step);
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
        if (Metagame::PersistantData::Instance)
            result.CollectedGold =
                static_cast<int32_t>(std::lround(Metagame::PersistantData::GetTowerStats().CollectedGold.Value));

        if (m_Progress && result.LevelReached != lastLevel) {
            lastLevel = result.LevelReached;
            const auto now = std::chrono::steady_clock::now();
            if (std::chrono::duration<double>(now - lastProgress).count() >= PROGRESS_WALL_SECONDS) {
                lastProgress = now;
                m_Progress(result.Run, result.LevelReached, m_Engine->Time() - gameStart);
            }
        }
    }
    if (!result.Finished) {
        // The cap: back to the menu like a player who leaves, without the results.
        m_Engine->SetTimeScale(1.0f);
        m_Engine->LoadScene(MENU_SCENE);
        m_Engine->Tick(m_Settings.Step);
    }

    result.GameSeconds = m_Engine->Time() - gameStart;
    result.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.UpgradesBought = m_Player.UpgradesBought();
    result.CoinsTapped = m_Player.CoinsTapped();
    if (m_Progress)
        m_Progress(result.Run, result.LevelReached, result.GameSeconds);
    return result;
}

} // namespace Kav::App::Sim
