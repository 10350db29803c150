// kav-sim: the headless simulator. It plays the game's loop at a fixed step with no sleeping, as
// fast as the CPU allows: runs with an automatic player and, between them, the real menu with a
// menu player, on one save carried from run to run, and prints the figures of each run.

#include "app/host/CommandLine.h"
#include "app/host/HostStartUp.h"
#include "app/host/KitServices.h"
#include "app/sim/SimReport.h"
#include "app/sim/Simulator.h"

#include "engine/DataDirectory.h"
#include "engine/MemoryPreferenceStore.h"

#include <cstdio>
#include <memory>
#include <iostream>
#include <vector>

namespace {

using Kav::App::CommandLine;

const char* const SUMMARY = "Plays runs headless at a fixed step, as fast as the CPU allows, with an automatic player "
                            "that buys in-run upgrades, taps coins and declines revives, and between runs the menu, "
                            "where a menu player claims chapter rewards, buys permanent upgrades with gold and takes "
                            "super speed when offered; prints each run's figures.";

CommandLine MakeCommandLine()
{
    return CommandLine({
        {"seed", "N", "seed of the random generator (default 1)"},
        {"runs", "N", "runs to play one after the other on the same save (default 1)"},
        {"speed", "X", "game speed of the runs, 1 to 5 (default 1)"},
        {"step", "SECONDS", "real seconds of one frame (default 0.02)"},
        {"max-game-seconds", "N", "game seconds after which a run is cut short (default 7200)"},
        {"revive", "", "accept the revive offer instead of declining it"},
        {"data-dir", "DIR", "the save to start from and write to; a fresh save when empty (default: the user's data "
                            "directory)"},
        {"memory-save", "", "start from an empty save kept in memory and thrown away"},
        {"content", "DIR", "the content folder (default: the content shipped with this build)"},
        {"json", "", "print one JSON object with a \"runs\" array instead of the lines"},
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
    int64_t runs = 1;
    int64_t maxGameSeconds = 7200;
    double speed = 1.0;
    double step = 0.02;
    if (!options.Parse(argc, argv) || !options.Number("seed", 0, UINT32_MAX, 1, seed) ||
        !options.Number("runs", 1, 1'000'000, 1, runs) || !options.Real("speed", 1.0, 5.0, 1.0, speed) ||
        !options.Real("step", 0.0001, 1.0, 0.02, step) ||
        !options.Number("max-game-seconds", 1, 100'000'000, 7200, maxGameSeconds)) {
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
    std::filesystem::path dataDir;
    if (options.Has("memory-save")) {
        save = std::make_unique<Eng::MemoryPreferenceStore>();
    } else {
        std::string error;
        dataDir = options.Value("data-dir").value_or(Eng::DefaultDataDirectory().string());
        save = Kav::App::OpenPlayerSave(dataDir, error);
        if (!save)
            return Fail(error);
    }
    Kav::App::ApplyDeviceNumberLocale();
    Kav::App::ConnectKitServices(content, contentDir, dataDir, Kav::App::e_KitHostMode::Headless);

    Kav::App::Sim::Simulator::Settings settings;
    settings.Seed = static_cast<uint32_t>(seed);
    settings.Speed = static_cast<float>(speed);
    settings.Step = step;
    settings.MaxGameSeconds = static_cast<double>(maxGameSeconds);
    settings.Player.Revive = options.Has("revive");
    const bool json = options.Has("json");

    auto simulator = std::make_unique<Kav::App::Sim::Simulator>(content, *save, settings);
    simulator->SetProgressListener([runs](int32_t run, int32_t level, double gameSeconds) {
        std::fprintf(stderr, "\rkav-sim: run %d/%lld, level %d, %.0f game seconds   ", static_cast<int>(run),
                     static_cast<long long>(runs), static_cast<int>(level), gameSeconds);
        std::fflush(stderr);
    });

    std::vector<Kav::App::Sim::SimRunResult> results;
    for (int64_t run = 0; run < runs; ++run) {
        results.push_back(simulator->PlayRun());
        std::fputc('\n', stderr);
        // A save past the first run opens the menu before it.
        const Kav::App::Sim::SimMenuVisit& first = simulator->FirstVisit();
        if (!json && run == 0 && (first.GoldSpent > 0 || first.RewardsClaimed > 0))
            std::printf("%s\n", Kav::App::Sim::SimReport::FirstVisitLine(first).c_str());
        if (!json) {
            std::printf("%s\n", Kav::App::Sim::SimReport::TextLine(results.back()).c_str());
            std::fflush(stdout);
        }
    }
    if (json)
        std::printf("%s\n", Kav::App::Sim::SimReport::Json(settings, simulator->FirstVisit(), results).c_str());
    simulator.reset(); // the engine ends before the kit's stand-ins go
    Kav::App::DisconnectKitServices();
    return 0;
}
