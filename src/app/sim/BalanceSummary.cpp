/*
 * Turns the seeds' run results into one row of figures per run number. ByRun picks the same run
 * from the seeds that played it, gathers its figures in plain lists and passes these to Spread and
 * Percentile. A highest level per seed, carried from row to row, decides the cleared chapters, so
 * the rows have to be built in ascending run order.
 */
#include "app/sim/BalanceSummary.h"

#include <algorithm>
#include <cmath>

namespace Kav::App::Sim {

double BalanceSummary::Percentile(std::vector<double> values, double fraction)
{
    // Also keeps the unsigned size() - 1 below from wrapping around.
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // Four values and fraction 0.9 give rank 2.7: sorted value 2 plus 0.7 of the step to value 3.
    const double rank = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (rank - static_cast<double>(below));
}

SimSpread BalanceSummary::Spread(const std::vector<double>& values)
{
    return {Percentile(values, 0.1), Percentile(values, 0.5), Percentile(values, 0.9)};
}

std::vector<SimRunSummary> BalanceSummary::ByRun(const std::vector<SimSeedResult>& seeds,
                                                 const std::vector<int32_t>& chapterLevels, int32_t runs)
{
    // Chapters of 10 and 20 levels end at 10 and 30; reaching level 11 clears the first, level 10
    // does not.
    std::vector<int32_t> chapterEnds;
    int32_t end = 0;
    for (int32_t levels : chapterLevels)
        chapterEnds.push_back(end += levels);

    // The highest level each seed's runs have reached so far.
    std::vector<int32_t> highest(seeds.size(), 0);
    std::vector<SimRunSummary> summary;
    for (int32_t run = 1; run <= runs; ++run) {
        SimRunSummary row;
        row.Run = run;
        row.ChaptersCleared.assign(chapterEnds.size(), 0.0);
        std::vector<double> levels, bestLevels, gold;
        for (std::size_t s = 0; s < seeds.size(); ++s) {
            // A seed with fewer runs drops out of this row, and out of the divisor of its shares.
            if (seeds[s].Runs.size() < static_cast<std::size_t>(run))
                continue;
            const SimRunResult& result = seeds[s].Runs[static_cast<std::size_t>(run - 1)];
            highest[s] = std::max(highest[s], result.LevelReached);
            levels.push_back(result.LevelReached);
            bestLevels.push_back(result.MaxLevelReached);
            gold.push_back(result.GoldBanked);
            for (std::size_t c = 0; c < chapterEnds.size(); ++c)
                if (highest[s] > chapterEnds[c])
                    row.ChaptersCleared[c] += 1.0;
        }
        row.Seeds = static_cast<int32_t>(levels.size());
        if (row.Seeds > 0)
            for (double& share : row.ChaptersCleared)
                share /= row.Seeds;
        row.LevelReached = Spread(levels);
        row.MaxLevelReached = Spread(bestLevels);
        row.GoldBankedMedian = Percentile(gold, 0.5);
        summary.push_back(std::move(row));
    }
    return summary;
}

} // namespace Kav::App::Sim
