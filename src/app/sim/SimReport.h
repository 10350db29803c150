#pragma once
// kav-sim's output: one text line per run, or one JSON object with a "runs" array.

#include "app/sim/SimRunResult.h"
#include "app/sim/Simulator.h"

#include <string>
#include <vector>

namespace Kav::App::Sim {

class SimReport {
public:
    // "run 1: level 14 (best 14, chapter 1), kills 230, bosses 1, gold 512, exp 1234, game seconds
    // 612.3, wall seconds 0.812, 754 game seconds per wall second, banked 512; menu after: rewards 0
    // gold, spent 480 on 9 upgrades and 1 locks, 0.5 game seconds"
    static std::string TextLine(const SimRunResult& run);
    // "menu before run 1: rewards 450 gold, spent 420 on 11 upgrades and 0 locks, 0.5 game seconds"
    static std::string FirstVisitLine(const SimMenuVisit& visit);
    // {"seed": .., "speed": .., "step": .., "revive": .., "menuBeforeFirstRun": {"goldSpent": .., ...},
    // "runs": [{"run": 1, "levelReached": .., ..., "goldBanked": .., "goldSpent": .., ...}]}. A run's
    // menu fields describe the visit after it.
    static std::string Json(const Simulator::Settings& settings, const SimMenuVisit& firstVisit,
                            const std::vector<SimRunResult>& runs);
};

} // namespace Kav::App::Sim
