// kav-sim: the headless host. It starts the engine on a save, validates the content and runs the
// game's frames at a fixed step with no sleeping, as fast as the CPU allows.

#include "app/host/CommandLine.h"
#include "app/host/HostStartUp.h"

#include "core/systems/SwipeSystem.h"
#include "engine/DataDirectory.h"
#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/WallClock.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"

#include <chrono>
#include <cstdio>
#include <iostream>

namespace {

using Kav::App::CommandLine;

const char* const SUMMARY =
    "Runs the game headless at a fixed step, as fast as the CPU allows, and prints what happened.";

CommandLine MakeCommandLine()
{
    return CommandLine({
        {"seed", "N", "seed of the random generator (default 1)"},
        {"frames", "N", "frames to run (default 600)"},
        {"step", "SECONDS", "real seconds of one frame (default 0.02)"},
        {"data-dir", "DIR", "the save to start from and write to (default: the user's data directory)"},
        {"memory-save", "", "start from an empty save kept in memory and thrown away"},
        {"content", "DIR", "the content folder (default: the content shipped with this build)"},
        {"version", "", "print the version and exit"},
        {"help", "", "print this text and exit"},
    });
}

int Fail(const std::string& line)
{
    std::cerr << "kav-sim: " << line << "\n";
    return Kav::App::START_UP_FAILED_EXIT_CODE;
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine options = MakeCommandLine();
    int64_t seed = 1;
    int64_t frames = 600;
    double step = 0.02;
    if (!options.Parse(argc, argv) || !options.Number("seed", 0, UINT32_MAX, 1, seed) ||
        !options.Number("frames", 0, 1'000'000'000, 600, frames) || !options.Real("step", 0.0001, 1.0, 0.02, step)) {
        std::cerr << "kav-sim: " << options.Error() << "\n" << options.Usage("kav-sim", SUMMARY);
        return Kav::App::USAGE_EXIT_CODE;
    }
    if (options.Has("help")) {
        std::cout << options.Usage("kav-sim", SUMMARY);
        return 0;
    }
    if (options.Has("version")) {
        std::cout << "kav-sim " << Kav::App::Version() << "\n";
        return 0;
    }

    Kav::App::GameContent content;
    const auto contentDir = options.Value("content").value_or(Kav::App::DefaultContentDirectory().string());
    if (std::string error = Kav::App::LoadGameContent(contentDir, content); !error.empty())
        return Fail(error);

    std::unique_ptr<Platform::IPreferenceStore> save;
    if (options.Has("memory-save")) {
        save = std::make_unique<Eng::MemoryPreferenceStore>();
    } else {
        std::string error;
        const auto dataDir = options.Value("data-dir").value_or(Eng::DefaultDataDirectory().string());
        save = Kav::App::OpenPlayerSave(dataDir, error);
        if (!save)
            return Fail(error);
    }
    Kav::App::ApplyDeviceNumberLocale();

    // The simulated wall clock starts at the real now and runs with the simulated frames.
    Eng::ManualWallClock clock(std::chrono::system_clock::now());
    Eng::EngineConfig config;
    config.Preferences = save.get();
    config.WallClock = &clock;
    config.ClockFollowingRealTime = &clock;
    config.Seed = static_cast<uint32_t>(seed);
    Eng::Engine engine(config);
    engine.RegisterScene(0, [&](Eng::Engine& e) {
        e.CreateGameObject("SwipeSystem")->AddComponent<Kav::Core::Systems::SwipeSystem>(content.Core.Swipe);
    });
    engine.RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX,
                         [&](Eng::Engine& e) { Kav::Gameplay::BuildRunScene(e, content.Run); });
    engine.LoadScene(Kav::Gameplay::RUN_SCENE_INDEX);

    const auto started = std::chrono::steady_clock::now();
    for (int64_t frame = 0; frame < frames && !engine.QuitRequested(); ++frame)
        engine.Tick(step);
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("frames %lld, game seconds %.2f, wall seconds %.3f\n", static_cast<long long>(engine.FrameCount()),
                engine.Time(), wallSeconds);
    if (const auto* run = Kav::Gameplay::GameplayManager::Instance)
        std::printf("run: level %d\n", static_cast<int>(run->CurrentLevel()));
    return 0;
}
