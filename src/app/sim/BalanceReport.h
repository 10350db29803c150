#pragma once
// The files and the table of kav-sim's balance report (--seeds with --report): report.json with
// every seed's runs and the summary by run number, which depends only on the content, the options
// and the seeds; timing.json with the wall-clock figures; the summary as a text table; and the
// summary drawn as an SVG chart. Called by kav-sim's main once the batch is over.

#include "app/sim/BalanceSummary.h"
#include "app/sim/SimBatch.h"

#include <string>
#include <vector>

namespace Kav::App::Sim {

// A chapter of the content, as the report names it.
struct SimChapter {
    std::string Id;
    std::string Name;
    int32_t Levels = 0;
};

class BalanceReport {
public:
    BalanceReport(SimBatch::Options options, std::vector<SimChapter> chapters, std::vector<SimSeedResult> seeds);

    const std::vector<SimRunSummary>& Summary() const { return m_Summary; }

    // {"options": {..}, "chapters": [..], "summary": [{"run": 1, ..}],
    // "seeds": [{"seed": 1, "runs": [{"run": 1, "levelReached": .., ..}]}]}; no wall-clock figure.
    std::string ReportJson() const;
    // {"jobs": .., "cores": .., "wallSeconds": .., "seeds": [{"seed": 1, "wallSeconds": ..}], ..}
    std::string TimingJson(double wallSeconds, int32_t cores) const;
    // One row per run: the spreads, the chapters' cleared shares in percent, the median gold; then
    // a legend line naming the chapters.
    std::string Table() const;
    // Best level (median with its 10-90 band, and the median level reached) and the chapters'
    // cleared shares, by run number.
    std::string Chart() const;

private:
    SimBatch::Options m_Options;
    std::vector<SimChapter> m_Chapters;
    std::vector<SimSeedResult> m_Seeds;
    std::vector<SimRunSummary> m_Summary;
};

} // namespace Kav::App::Sim
