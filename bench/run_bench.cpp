// Cost of one frame of a run with 10 to 10,000 live enemies: the real run scene on the shipped
// content, the tower shooting with every shot ricocheting, kills dropping coins. The field is kept
// at the count by spawning after each frame (outside the timing); the tower is kept alive. The
// second argument plays that many frames of the same run first, so that a frame late in a run can
// be set against one at its start: the cost must follow what is live, not what the run has made.
// The simulator's own speed (game seconds per wall second) is printed by kav-sim.

#include "core/stats/effects/StatEffect.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/WallClock.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/enemies/EnemySettings.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunContent.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// Under callgrind the timed frames alone are counted (`--collect-atstart=no`), and each run of a
// case dumps its counts under the case's name and frame count: instructions per frame that do not
// depend on the machine's load. Without valgrind these are no-ops.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#endif

namespace {

constexpr double STEP_SECONDS = 0.02;

// The bench prints its figures only: the services' start-up notes (information lines) are dropped
// at every set-up of the field; warnings and errors still reach standard error.
class WarningsOnlySink final : public Eng::ILogSink {
public:
    void Write(Eng::e_LogLevel level, std::string_view line) override
    {
        if (level != Eng::e_LogLevel::Info)
            m_Stderr.Write(level, line);
    }

private:
    Eng::StderrLogSink m_Stderr;
};

struct RunField {
    WarningsOnlySink Quiet;
    Eng::ScopedLogSink QuietScope{Quiet};
    Kav::Gameplay::RunContent Content;
    Kav::Audio::AudioClips Audio;
    Eng::MemoryPreferenceStore Store;
    Eng::ManualWallClock Clock{Eng::MakeUtcTime(2026, 1, 1)};
    std::unique_ptr<Eng::Engine> Engine;
    Kav::Core::Stats::Effects::StatEffect RicochetChance{100.0f, Kav::Core::Stats::Effects::e_CalculationMethod::Add};
    Kav::Core::Stats::Effects::StatEffect RicochetCount{2.0f, Kav::Core::Stats::Effects::e_CalculationMethod::Add};
    // Ten thousand enemies at the wall can take more than the tower's health in one frame; the
    // tower must outlive every frame, or the game is over and the field stands still.
    Kav::Core::Stats::Effects::StatEffect Health{1.0e9f, Kav::Core::Stats::Effects::e_CalculationMethod::Add};
    const Kav::Metagame::Enemies::EnemySettings* Kind = nullptr;

    explicit RunField(benchmark::State& state)
    {
        const std::filesystem::path dir(KAV_BENCH_CONTENT_DIR);
        if (std::string error = Kav::Gameplay::LoadRunContent(dir, Content); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (auto audio = Eng::LoadContentFile<Kav::Audio::AudioClips>(dir, Kav::Audio::AUDIO_FILE))
            Audio = std::move(audio).Value();
        Kind = Content.Enemies.Find("Skeleton");
        Eng::EngineConfig config;
        config.Preferences = &Store;
        config.WallClock = &Clock;
        config.ClockFollowingRealTime = &Clock;
        Engine = std::make_unique<Eng::Engine>(config);
        Engine->RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) {
            Kav::Gameplay::BuildRunScene(engine, Content, &Audio);
        });
        Engine->LoadScene(Kav::Gameplay::RUN_SCENE_INDEX);
        for (int i = 0; i < 250; ++i) // past the start delay, into level 1
            Engine->Tick(STEP_SECONDS);
        auto& stats = Kav::Metagame::PersistantData::GetTowerStats();
        stats.RicochetChance.AddStatEffect(&RicochetChance);
        stats.RicochetCount.AddStatEffect(&RicochetCount);
        stats.Health.AddStatEffect(&Health);
    }

    ~RunField()
    {
        if (Kav::Metagame::PersistantData::Instance) {
            auto& stats = Kav::Metagame::PersistantData::GetTowerStats();
            stats.RicochetChance.RemoveStatEffect(&RicochetChance);
            stats.RicochetCount.RemoveStatEffect(&RicochetCount);
            stats.Health.RemoveStatEffect(&Health);
        }
    }

    void KeepUp(int enemies)
    {
        auto* manager = Kav::Gameplay::Enemies::EnemyManager::Instance;
        auto* tower = Kav::Gameplay::Towers::Tower::Instance;
        if (!manager || !tower || !Kind)
            return;
        tower->SetHealth(Kav::Metagame::PersistantData::GetTowerStats().Health.Value());
        for (int i = manager->CurrentEnemyCount(); i < enemies; ++i)
            if (!manager->SpawnEnemy(*Kind, 1.0f + 0.002f * static_cast<float>(i % 500), false))
                break;
    }
};

void BM_RunFrame(benchmark::State& state)
{
    const int enemies = static_cast<int>(state.range(0));
    const int64_t aged = state.range(1);
    RunField field(state);
    if (!field.Engine)
        return;
    field.KeepUp(enemies);
    for (int64_t i = 0; i < 30 + aged; ++i) { // let the first shots and coins appear
        field.Engine->Tick(STEP_SECONDS);
        field.KeepUp(enemies);
    }
    CALLGRIND_ZERO_STATS;
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        field.Engine->Tick(STEP_SECONDS);
        CALLGRIND_TOGGLE_COLLECT;
        state.PauseTiming();
        field.KeepUp(enemies);
        state.ResumeTiming();
    }
    const std::string dump = "BM_RunFrame/" + std::to_string(enemies) + "/" + std::to_string(aged) + " frames=" + std::to_string(state.iterations());
    CALLGRIND_DUMP_STATS_AT(dump.c_str());
    const auto* manager = Kav::Gameplay::Enemies::EnemyManager::Instance;
    state.counters["live_enemies"] = manager ? manager->CurrentEnemyCount() : 0;
    state.counters["kills"] = manager ? manager->GetKilledEnemies() : 0;
    state.counters["coins"] = manager ? static_cast<double>(manager->SpawnedGoldCoins().size()) : 0.0;
    state.counters["objects"] = static_cast<double>(field.Engine->ObjectCount());
    state.counters["tweens"] = Eng::TweenSystem::Of(*field.Engine).ActiveCount();
    state.counters["animators"] = static_cast<double>(field.Engine->GetModule<Eng::AnimatorSystem>().AnimatorCount());
    state.counters["trigger_pairs"] = static_cast<double>(Eng::PhysicsWorld::Of(*field.Engine).TriggerPairCount());
    state.counters["frames"] = static_cast<double>(field.Engine->FrameCount());
    const auto* run = Kav::Gameplay::GameplayManager::Instance;
    state.counters["level"] = run ? run->CurrentLevel() : 0;
}

// {live enemies, frames played before the measure}. Every case measures the same number of frames:
// a run changes as it goes (enemies reach the tower, coins drop), so a count picked by the timer
// would measure another stretch of the run on a loaded machine than on a quiet one.
constexpr int64_t MEASURED_FRAMES = 2000;

BENCHMARK(BM_RunFrame)
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({1000, 10000})
    ->Args({10000, 0})
    ->Iterations(MEASURED_FRAMES)
    ->Unit(benchmark::kMicrosecond);

} // namespace
