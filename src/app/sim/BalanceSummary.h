#pragma once
// The balance report's figures by run number, over every seed of a batch: the spread of the level
// reached and of the best level, the share of seeds that have cleared each chapter by that run,
// and the median gold banked. Pure arithmetic on the seeds' results, called by kav-sim's batch
// after the last worker has ended.

#include "app/sim/SimSeedResult.h"

#include <cstdint>
#include <vector>

namespace Kav::App::Sim {

// 10th percentile, median and 90th percentile.
struct SimSpread {
    double P10 = 0.0;
    double Median = 0.0;
    double P90 = 0.0;
};

struct SimRunSummary {
    int32_t Run = 0; // 1-based
    // The seeds that played this run.
    int32_t Seeds = 0;
    SimSpread LevelReached;
    SimSpread MaxLevelReached;
    // Per chapter, in play order: the share (0 to 1) of the seeds whose runs up to this one passed
    // the chapter's last level.
    std::vector<double> ChaptersCleared;
    double GoldBankedMedian = 0.0;
};

class BalanceSummary {
public:
    // The value below which the given fraction (0 to 1) of the values lie, interpolated linearly
    // between the two nearest ranks (rank = fraction x (count - 1) in the sorted values); 0 for
    // no values.
    static double Percentile(std::vector<double> values, double fraction);
    static SimSpread Spread(const std::vector<double>& values);

    // chapterLevels: the levels of each chapter in play order; chapter i ends at the sum of the
    // first i + 1. A chapter is cleared when a run reached a level beyond its end, as the menu
    // marks a chapter cleared once the best level is beyond it.
    static std::vector<SimRunSummary> ByRun(const std::vector<SimSeedResult>& seeds,
                                            const std::vector<int32_t>& chapterLevels, int32_t runs);
};

} // namespace Kav::App::Sim
