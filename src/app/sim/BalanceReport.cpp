/*
 * Turns the results of a batch of simulated seeds into four texts: a JSON report, a JSON record of
 * the time spent, a plain table and an SVG chart. The constructor takes over the results and
 * condenses them once into one summary row per run number; the report, the table and the chart all
 * read those rows, so their figures agree. The timing record works from the seeds directly. The
 * output methods are const and return strings, which leaves printing and saving to the caller.
 */
#include "app/sim/BalanceReport.h"

#include "app/sim/SimRunJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace Kav::App::Sim {

namespace {

std::string RunsEach(int32_t runs) { return std::to_string(runs) + (runs == 1 ? " run each" : " runs each"); }

using Json = nlohmann::ordered_json;

// Fixed decimals keep the JSON readable and the same on every machine.
double Rounded(double value, double scale = 100.0) { return std::round(value * scale) / scale; }

Json SpreadJson(const SimSpread& spread)
{
    // The JSON library reads a braced list of pairs that each start with a string as an object, so
    // this gives named fields and not an array of arrays. The larger literals below rely on the
    // same rule.
    return {{"p10", Rounded(spread.P10)}, {"median", Rounded(spread.Median)}, {"p90", Rounded(spread.P90)}};
}

// The format must hold exactly one conversion, and one that takes a double; whole numbers are cast
// and printed with no decimals. Text beyond 63 characters is cut off.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// Makes text fit for SVG content. Each character is looked at once, so the ampersand of an entity
// just written is not escaped again: "A&B" becomes "A&amp;B".
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A step of 1, 2 or 5 times a power of ten that cuts [0, top] into at most about six parts.
double TickStep(double top)
{
    // For a top of 87, rough is 14.5 and power is 10; 1 x 10 is too small, so the step is 2 x 10 =
    // 20. The floor of 1 for top keeps the logarithm away from zero.
    const double rough = std::max(top, 1.0) / 6.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough)
            return factor * power;
    // Since rough lies below ten times power, the factor 10 should already have matched; this
    // covers rounding in log10 and pow.
    return 10.0 * power;
}

const char* const CHAPTER_COLOURS[] = {"#59a14f", "#edc948", "#76b7b2", "#4e79a7", "#b07aa1",
                                       "#ff9da7", "#9c755f", "#f28e2b", "#bab0ac", "#e15759"};

// Indented, with each chapter, each summary row and each run of a seed on a line of its own: a thousand seeds stay a file of about
// one line per run, and a diff of two reports shows the runs that changed.
std::string Dumped(const Json& report)
{
    std::string text = "{\n";
    bool first = true;
    for (const auto& [key, value] : report.items()) {
        text += std::string(first ? "" : ",\n") + " " + Json(key).dump() + ": ";
        first = false;
        if (key == "chapters" || key == "summary") {
            text += "[";
            for (std::size_t i = 0; i < value.size(); ++i)
                text += std::string(i > 0 ? "," : "") + "\n  " + value[i].dump();
            text += "\n ]";
            continue;
        }
        if (key != "seeds") {
            text += value.dump();
            continue;
        }
        text += "[";
        for (std::size_t s = 0; s < value.size(); ++s) {
            const Json& seed = value[s];
            // The seed object is written by hand to get the line breaks, so only its "seed" and
            // "runs" fields come out. A field added to the seeds in ReportJson must be added here
            // too, or it is silently lost.
            text += std::string(s > 0 ? "," : "") + "\n  {\"seed\": " + seed["seed"].dump() + ", \"runs\": [";
            for (std::size_t r = 0; r < seed["runs"].size(); ++r)
                text += std::string(r > 0 ? "," : "") + "\n   " + seed["runs"][r].dump();
            text += "]}";
        }
        text += "\n ]";
    }
    return text + "\n}\n";
}

} // namespace

BalanceReport::BalanceReport(SimBatch::Options options, std::vector<SimChapter> chapters,
                             std::vector<SimSeedResult> seeds)
    : m_Options(std::move(options)), m_Chapters(std::move(chapters)), m_Seeds(std::move(seeds))
{
    // Reads the members, because the parameters have been moved from by now. The level counts stay
    // in chapter order, which is also the order in which ChaptersCleared is matched to chapters
    // later on.
    std::vector<int32_t> levels;
    for (const SimChapter& chapter : m_Chapters)
        levels.push_back(chapter.Levels);
    m_Summary = BalanceSummary::ByRun(m_Seeds, levels, m_Options.Runs);
}

// Neither the number of jobs nor a seed's wall-clock time is put in here; those go to TimingJson,
// so that a comparison of two reports is not disturbed by them.
std::string BalanceReport::ReportJson() const
{
    Json out;
    out["options"] = {{"firstSeed", m_Options.FirstSeed},
                      {"lastSeed", m_Options.LastSeed},
                      {"runs", m_Options.Runs},
                      {"speed", m_Options.Sim.Speed},
                      {"step", m_Options.Sim.Step},
                      {"maxGameSeconds", m_Options.Sim.MaxGameSeconds},
                      {"revive", m_Options.Sim.Player.Revive}};
    out["chapters"] = Json::array();
    // A running total, raised inside the loop's literal: chapters of 10, 15 and 20 levels get the
    // last levels 10, 25 and 45.
    int32_t lastLevel = 0;
    for (const SimChapter& chapter : m_Chapters)
        out["chapters"].push_back(
            {{"id", chapter.Id}, {"name", chapter.Name}, {"levels", chapter.Levels}, {"lastLevel", lastLevel += chapter.Levels}});
    out["summary"] = Json::array();
    for (const SimRunSummary& row : m_Summary) {
        // Shares keep four decimals, where the other figures keep two: one seed in three is
        // written as 0.3333, not 0.33.
        Json cleared = Json::array();
        for (double share : row.ChaptersCleared)
            cleared.push_back(Rounded(share, 10000.0));
        out["summary"].push_back({{"run", row.Run},
                                  {"seeds", row.Seeds},
                                  {"levelReached", SpreadJson(row.LevelReached)},
                                  {"maxLevelReached", SpreadJson(row.MaxLevelReached)},
                                  {"chaptersCleared", cleared},
                                  {"goldBankedMedian", Rounded(row.GoldBankedMedian)}});
    }
    out["seeds"] = Json::array();
    for (const SimSeedResult& seed : m_Seeds) {
        Json runs = Json::array();
        for (const SimRunResult& run : seed.Runs)
            runs.push_back(SimRunJson::Write(run, e_SimJsonForm::Report));
        out["seeds"].push_back({{"seed", seed.Seed}, {"runs", runs}});
    }
    return Dumped(out);
}

std::string BalanceReport::TimingJson(double wallSeconds, int32_t cores) const
{
    double gameSeconds = 0.0;
    double seedWall = 0.0;
    std::vector<double> perSeed;
    Json seeds = Json::array();
    for (const SimSeedResult& seed : m_Seeds) {
        // The time spent in the menu counts as simulated time as well, since the worker had to run
        // it too.
        for (const SimRunResult& run : seed.Runs)
            gameSeconds += run.GameSeconds + run.Menu.GameSeconds;
        seedWall += seed.WallSeconds;
        perSeed.push_back(seed.WallSeconds);
        seeds.push_back({{"seed", seed.Seed}, {"wallSeconds", Rounded(seed.WallSeconds, 1000.0)}});
    }
    Json out;
    out["jobs"] = m_Options.Jobs;
    out["cores"] = cores;
    out["seedCount"] = m_Seeds.size();
    out["runsPerSeed"] = m_Options.Runs;
    out["wallSeconds"] = Rounded(wallSeconds, 1000.0);
    out["seedWallSeconds"] = {{"median", Rounded(BalanceSummary::Percentile(perSeed, 0.5), 1000.0)},
                              {"max", Rounded(BalanceSummary::Percentile(perSeed, 1.0), 1000.0)},
                              {"sum", Rounded(seedWall, 1000.0)}};
    // How well the workers kept the cores busy: 1 per core when nothing waited.
    out["parallelism"] = wallSeconds > 0.0 ? Rounded(seedWall / wallSeconds) : 0.0;
    // Divides by the summed time of the seeds, not by the elapsed time, so the figure describes
    // one worker however many ran. The scale of 1 rounds to a whole number: 7200 game seconds in
    // 45.5 s give 158.
    out["gameSecondsPerWallSecondOfAWorker"] = seedWall > 0.0 ? Rounded(gameSeconds / seedWall, 1.0) : 0.0;
    out["seeds"] = seeds;
    // Uses the library's own layout with an indent of one. Dumped would not do, because it expects
    // a "runs" list in each entry of "seeds", and the entries here have none.
    return out.dump(1) + "\n";
}

std::string BalanceReport::Table() const
{
    std::ostringstream out;
    out << "seeds " << m_Options.FirstSeed << ".." << m_Options.LastSeed << ", " << RunsEach(m_Options.Runs)
        << "; level reached and best level as 10th percentile / median / 90th percentile; chapters: "
           "share of seeds that have cleared it by that run\n";
    out << "run   level reached       best level        ";
    // Each chapter heading is six characters wide, the same as the "%3.0f%%  " cells in the rows
    // below. Change both formats together, or the columns drift apart.
    for (std::size_t c = 0; c < m_Chapters.size(); ++c)
        out << Format("ch%-4.0f", static_cast<double>(c + 1));
    out << "gold banked (median)\n";
    for (const SimRunSummary& row : m_Summary) {
        // The fixed part of a row takes 46 characters while the values fit their widths. The
        // chapter cells go straight to the stream, so their number is not bound by this buffer.
        char line[128];
        std::snprintf(line, sizeof(line), "%-5d %5.1f %5.1f %5.1f   %5.1f %5.1f %5.1f   ", static_cast<int>(row.Run),
                      row.LevelReached.P10, row.LevelReached.Median, row.LevelReached.P90, row.MaxLevelReached.P10,
                      row.MaxLevelReached.Median, row.MaxLevelReached.P90);
        out << line;
        for (double share : row.ChaptersCleared)
            out << Format("%3.0f%%  ", share * 100.0);
        out << Format("%.0f", row.GoldBankedMedian) << "\n";
    }
    // Levels are counted from 1 across all chapters and both ends are included: chapters of 10 and
    // 15 levels print as 1-10 and 11-25.
    int32_t first = 1;
    for (std::size_t c = 0; c < m_Chapters.size(); ++c) {
        out << (c == 0 ? "chapters: " : ", ") << "ch" << c + 1 << " " << m_Chapters[c].Name << " (levels " << first
            << "-" << first + m_Chapters[c].Levels - 1 << ")";
        first += m_Chapters[c].Levels;
    }
    out << "\n";
    return out.str();
}

std::string BalanceReport::Chart() const
{
    constexpr double WIDTH = 1000.0, HEIGHT = 800.0;
    // Both panels share these left and right edges, so a run stands at the same x in each. The
    // space to the right of RIGHT holds the legends, and the gap between the panels holds the tick
    // labels, the axis name and a title.
    constexpr double LEFT = 90.0, RIGHT = 780.0;
    constexpr double LEVEL_TOP = 110.0, LEVEL_BOTTOM = 420.0;
    constexpr double SHARE_TOP = 500.0, SHARE_BOTTOM = 720.0;
    const int32_t runs = std::max<int32_t>(1, m_Options.Runs);

    // Starts at 1 so that the axis has a height even without summary rows or progress; levelY
    // divides by the value derived from it.
    double top = 1.0;
    for (const SimRunSummary& row : m_Summary)
        top = std::max({top, row.MaxLevelReached.P90, row.LevelReached.P90});
    const double levelStep = TickStep(top);
    // Rounds the top up to a whole number of steps, so that the highest point stays inside the
    // panel: a top of 87 with a step of 20 gives an axis up to 100.
    const double levelTop = std::ceil(top / levelStep) * levelStep;

    // Spreads the runs evenly from edge to edge: of 11 runs, run 1 is at 90, run 6 at 435 and run
    // 11 at 780. A single run goes in the middle, as the formula would divide by zero.
    auto x = [&](int32_t run) {
        return runs == 1 ? (LEFT + RIGHT) / 2.0 : LEFT + (RIGHT - LEFT) * (run - 1) / (runs - 1);
    };
    // SVG's y grows downwards, so values are subtracted from the bottom edge: on an axis up to
    // 100, level 50 is at 420 - 310 x 0.5 = 265.
    auto levelY = [&](double level) { return LEVEL_BOTTOM - (LEVEL_BOTTOM - LEVEL_TOP) * level / levelTop; };
    auto shareY = [&](double share) { return SHARE_BOTTOM - (SHARE_BOTTOM - SHARE_TOP) * share; };
    auto point = [](double px, double py) { return Format("%.1f", px) + "," + Format("%.1f", py) + " "; };
    // Only body is escaped. The extra attributes go in as they are and must bring their own
    // leading space, so pass fixed markup there and put names in body.
    auto text = [](double px, double py, const std::string& body, const std::string& extra = "") {
        return "<text x=\"" + Format("%.1f", px) + "\" y=\"" + Format("%.1f", py) + "\"" + extra + ">" + Escaped(body) +
               "</text>\n";
    };
    auto line = [](double x1, double y1, double x2, double y2, const std::string& style) {
        return "<line x1=\"" + Format("%.1f", x1) + "\" y1=\"" + Format("%.1f", y1) + "\" x2=\"" + Format("%.1f", x2) +
               "\" y2=\"" + Format("%.1f", y2) + "\" " + style + "/>\n";
    };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << WIDTH << "\" height=\"" << HEIGHT
        << "\" viewBox=\"0 0 " << WIDTH << " " << HEIGHT << "\" font-family=\"sans-serif\" font-size=\"15\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg << text(LEFT, 34, "Balance report: seeds " + std::to_string(m_Options.FirstSeed) + ".." +
                              std::to_string(m_Options.LastSeed) + ", " + RunsEach(m_Options.Runs) +
                              ", each seed a fresh save",
                " font-size=\"20\" font-weight=\"bold\"");
    svg << text(LEFT, 58, "game speed " + Format("%g", m_Options.Sim.Speed) + ", step " +
                              Format("%g", m_Options.Sim.Step) + " s" + (m_Options.Sim.Player.Revive ? ", revives" : ""),
                " fill=\"#555\"");

    // The x axes and their run ticks, under both panels.
    const int32_t runStep = std::max<int32_t>(1, (runs + 14) / 15);
    for (double bottom : {LEVEL_BOTTOM, SHARE_BOTTOM}) {
        svg << line(LEFT, bottom, RIGHT, bottom, "stroke=\"#333\"");
        // The step keeps the labels to 15 at most: 15 runs are all marked, while 30 runs give (30
        // + 14) / 15 = 2 and the ticks 1, 3 and so on up to 29.
        for (int32_t run = 1; run <= runs; run += runStep) {
            svg << line(x(run), bottom, x(run), bottom + 6, "stroke=\"#333\"");
            svg << text(x(run), bottom + 24, std::to_string(run), " text-anchor=\"middle\"");
        }
        svg << text((LEFT + RIGHT) / 2, bottom + 46, "run", " text-anchor=\"middle\"");
    }

    // The level panel: grid, chapter ends, band, lines.
    svg << line(LEFT, LEVEL_TOP, LEFT, LEVEL_BOTTOM, "stroke=\"#333\"");
    for (double level = 0; level <= levelTop + 0.5; level += levelStep) {
        svg << line(LEFT, levelY(level), RIGHT, levelY(level), "stroke=\"#e6e6e6\"");
        svg << text(LEFT - 8, levelY(level) + 5, Format("%.0f", level), " text-anchor=\"end\"");
    }
    svg << text(28, (LEVEL_TOP + LEVEL_BOTTOM) / 2, "level",
                " text-anchor=\"middle\" transform=\"rotate(-90 28 " + Format("%.1f", (LEVEL_TOP + LEVEL_BOTTOM) / 2) + ")\"");
    int32_t chapterEnd = 0;
    for (const SimChapter& chapter : m_Chapters) {
        chapterEnd += chapter.Levels;
        // Chapters that end above the axis are not drawn. With chapters of 20 levels and an axis
        // up to 50, lines appear at 20 and 40, and the loop stops at 60.
        if (chapterEnd > levelTop)
            break;
        svg << line(LEFT, levelY(chapterEnd), RIGHT, levelY(chapterEnd), "stroke=\"#999\" stroke-dasharray=\"3 4\"");
        svg << text(RIGHT - 4, levelY(chapterEnd) - 5, "end of " + chapter.Name,
                    " text-anchor=\"end\" fill=\"#777\" font-size=\"13\"");
    }
    // The band is one closed outline: this loop lays the 90th percentile from the first row to the
    // last, and the next one returns along the 10th. Adding both in the same direction would make
    // the polygon cross itself.
    std::string band, best, reached;
    for (const SimRunSummary& row : m_Summary) {
        band += point(x(row.Run), levelY(row.MaxLevelReached.P90));
        best += point(x(row.Run), levelY(row.MaxLevelReached.Median));
        reached += point(x(row.Run), levelY(row.LevelReached.Median));
    }
    for (auto row = m_Summary.rbegin(); row != m_Summary.rend(); ++row)
        band += point(x(row->Run), levelY(row->MaxLevelReached.P10));
    svg << "<polygon points=\"" << band << "\" fill=\"#4e79a7\" fill-opacity=\"0.22\" stroke=\"none\"/>\n";
    // The level reached is never above the best level: its line goes on top.
    svg << "<polyline points=\"" << best << "\" fill=\"none\" stroke=\"#4e79a7\" stroke-width=\"3\"/>\n";
    // The dots also keep a report of a single run readable, because a polyline with one point
    // draws no line.
    for (const SimRunSummary& row : m_Summary)
        svg << "<circle cx=\"" << Format("%.1f", x(row.Run)) << "\" cy=\"" << Format("%.1f", levelY(row.MaxLevelReached.Median))
            << "\" r=\"3.5\" fill=\"#4e79a7\"/>\n";
    svg << "<polyline points=\"" << reached
        << "\" fill=\"none\" stroke=\"#e15759\" stroke-width=\"2\" stroke-dasharray=\"7 5\"/>\n";
    double legendY = LEVEL_TOP + 10;
    svg << "<rect x=\"" << RIGHT + 20 << "\" y=\"" << legendY - 10 << "\" width=\"26\" height=\"14\" fill=\"#4e79a7\" "
        << "fill-opacity=\"0.22\"/>\n";
    svg << text(RIGHT + 54, legendY + 2, "best level, 10th-90th");
    svg << text(RIGHT + 54, legendY + 20, "percentile of seeds");
    // The entry above has two lines of text and so needs more room than the 30 units that follow a
    // one-line entry.
    legendY += 48;
    svg << line(RIGHT + 20, legendY - 3, RIGHT + 46, legendY - 3, "stroke=\"#4e79a7\" stroke-width=\"3\"");
    svg << text(RIGHT + 54, legendY + 2, "best level, median");
    legendY += 30;
    svg << line(RIGHT + 20, legendY - 3, RIGHT + 46, legendY - 3,
                "stroke=\"#e15759\" stroke-width=\"2\" stroke-dasharray=\"7 5\"");
    svg << text(RIGHT + 54, legendY + 2, "level reached in");
    svg << text(RIGHT + 54, legendY + 20, "the run, median");

    // The share panel: 0 to 100 % per chapter.
    svg << line(LEFT, SHARE_TOP, LEFT, SHARE_BOTTOM, "stroke=\"#333\"");
    for (int32_t percent = 0; percent <= 100; percent += 25) {
        svg << line(LEFT, shareY(percent / 100.0), RIGHT, shareY(percent / 100.0), "stroke=\"#e6e6e6\"");
        svg << text(LEFT - 8, shareY(percent / 100.0) + 5, std::to_string(percent) + " %", " text-anchor=\"end\"");
    }
    svg << text(LEFT, SHARE_TOP - 14, "Share of seeds that have cleared each chapter by that run", " font-weight=\"bold\"");
    svg << text(LEFT, LEVEL_TOP - 14, "Best level and level reached, by run", " font-weight=\"bold\"");
    svg << text(28, (SHARE_TOP + SHARE_BOTTOM) / 2, "share of seeds",
                " text-anchor=\"middle\" transform=\"rotate(-90 28 " + Format("%.1f", (SHARE_TOP + SHARE_BOTTOM) / 2) + ")\"");
    legendY = SHARE_TOP + 10;
    for (std::size_t c = 0; c < m_Chapters.size(); ++c) {
        // The colours start over after the last one, so the eleventh chapter is drawn in the
        // colour of the first.
        const std::string colour = CHAPTER_COLOURS[c % std::size(CHAPTER_COLOURS)];
        std::string shares;
        // A row with fewer shares than there are chapters counts as 0 % for the rest, which gives
        // each chapter's line a point for each run in the summary.
        for (const SimRunSummary& row : m_Summary)
            shares += point(x(row.Run), shareY(c < row.ChaptersCleared.size() ? row.ChaptersCleared[c] : 0.0));
        svg << "<polyline points=\"" << shares << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2.5\"/>\n";
        svg << line(RIGHT + 20, legendY - 3, RIGHT + 46, legendY - 3, "stroke=\"" + colour + "\" stroke-width=\"3\"");
        svg << text(RIGHT + 54, legendY + 2, std::to_string(c + 1) + " " + m_Chapters[c].Name);
        legendY += 24;
    }
    svg << "</svg>\n";
    return svg.str();
}

} // namespace Kav::App::Sim
