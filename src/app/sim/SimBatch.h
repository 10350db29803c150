#pragma once
// Plays a range of seeds, each on its own fresh save kept in memory, for a number of runs: kav-sim's
// --seeds. The game keeps process-wide state (the registry, the menu manager, the kit's services),
// so two engines cannot share a process: every seed is played by a worker process forked from
// kav-sim before any engine or kit service exists, which connects the kit, plays the seed with a
// Simulator and writes its result down a pipe. At most Jobs workers run at once; the results come
// back in seed order, whatever order the workers finish in, and a seed plays the same whatever the
// number of workers. Called by kav-sim's main on the main thread, with no other thread running.

#include "app/sim/SimSeedResult.h"
#include "app/sim/Simulator.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace Kav::App {
struct GameContent;
}

namespace Kav::App::Sim {

class SimBatch {
public:
    struct Options {
        uint32_t FirstSeed = 1;
        uint32_t LastSeed = 1; // inclusive
        int32_t Runs = 1;
        int32_t Jobs = 1;
        // The settings of every seed's Simulator; its Seed is each seed's.
        Simulator::Settings Sim;
    };

    // After each seed: (seeds done, seeds in all).
    using ProgressListener = std::function<void(int32_t, int32_t)>;

    // The seeds' results in seed order. A seed whose worker failed has its Error set.
    static std::vector<SimSeedResult> Run(const GameContent& content, const std::filesystem::path& contentDir,
                                          const Options& options, const ProgressListener& progress);

    // What a worker does with its seed, in its own process: connects the kit's services, plays the
    // runs on a fresh save in memory, disconnects. Captures the log lines.
    static SimSeedResult PlaySeed(const GameContent& content, const std::filesystem::path& contentDir,
                                  const Options& options, uint32_t seed);
};

} // namespace Kav::App::Sim
