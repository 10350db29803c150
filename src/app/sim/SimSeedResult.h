#pragma once
// What one seed of a batch played: the fresh save's menu before its first run and its runs, as a
// worker process sends them back to kav-sim's batch (SimBatch), plus what that worker logged and
// how long it took on the wall clock.

#include "app/sim/SimRunResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kav::App::Sim {

struct SimSeedResult {
    uint32_t Seed = 0;
    SimMenuVisit FirstVisit;
    std::vector<SimRunResult> Runs;
    // The worker's log lines, in order.
    std::vector<std::string> LogLines;
    double WallSeconds = 0.0;
    // Empty when the worker ended well, else what went wrong (a crash, a lost result).
    std::string Error;
};

} // namespace Kav::App::Sim
