/*
 * Turns finished results into text: one line for a run, one for the menu visit before run 1, or a
 * JSON object for the whole session. The text lines are formatted here from the result structs,
 * while the JSON takes its figures from SimRunJson in the Printed form and adds the settings that
 * led to them. It keeps no state, so the calls can come in any order.
 */
#include "app/sim/SimReport.h"

#include "app/sim/SimRunJson.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace Kav::App::Sim {

namespace {

double GameSecondsPerWallSecond(const SimRunResult& run)
{
    // A run that never got under way still has 0 wall seconds and gives 0 here, not a division by
    // zero. Example: 612.3 game seconds in 0.812 wall seconds give about 754.
    return run.WallSeconds > 0.0 ? run.GameSeconds / run.WallSeconds : 0.0;
}

} // namespace

std::string SimReport::TextLine(const SimRunResult& run)
{
    // snprintf cuts the text at 511 characters plus the terminator, so a longer format needs a
    // larger buffer or the end of the line is lost.
    char line[512];
    std::snprintf(line, sizeof(line),
                  "run %d: level %d (best %d, chapter %d%s), kills %d, bosses %d, gold %d, exp %.0f, game seconds "
                  "%.1f, wall seconds %.3f, %.0f game seconds per wall second%s, banked %d; menu after: rewards %d "
                  "gold, spent %d on %d upgrades and %d locks, %.1f game seconds",
                  static_cast<int>(run.Run), static_cast<int>(run.LevelReached), static_cast<int>(run.MaxLevelReached),
                  static_cast<int>(run.ChapterReached), run.SuperSpeed ? ", super speed" : "",
                  static_cast<int>(run.Kills), static_cast<int>(run.Bosses), static_cast<int>(run.CollectedGold),
                  static_cast<double>(run.CollectedExp), run.GameSeconds, run.WallSeconds,
                  GameSecondsPerWallSecond(run), run.Finished ? "" : " (cut at the game-time cap)",
                  static_cast<int>(run.GoldBanked), static_cast<int>(run.Menu.RewardGold),
                  static_cast<int>(run.Menu.GoldSpent), static_cast<int>(run.Menu.PermanentUpgradesBought),
                  static_cast<int>(run.Menu.LocksBought), run.Menu.GameSeconds);
    return line;
}

std::string SimReport::FirstVisitLine(const SimMenuVisit& visit)
{
    char line[256];
    std::snprintf(line, sizeof(line), "menu before run 1: rewards %d gold, spent %d on %d upgrades and %d locks, %.1f game seconds",
                  static_cast<int>(visit.RewardGold), static_cast<int>(visit.GoldSpent),
                  static_cast<int>(visit.PermanentUpgradesBought), static_cast<int>(visit.LocksBought),
                  visit.GameSeconds);
    return line;
}

std::string SimReport::Json(const Simulator::Settings& settings, const SimMenuVisit& firstVisit,
                            const std::vector<SimRunResult>& runs)
{
    // The ordered type keeps the keys in the order they are set here; plain nlohmann::json would
    // sort them by name.
    nlohmann::ordered_json out;
    out["seed"] = settings.Seed;
    out["speed"] = settings.Speed;
    out["step"] = settings.Step;
    out["revive"] = settings.Player.Revive;
    out["menuBeforeFirstRun"] = SimRunJson::Write(firstVisit, e_SimJsonForm::Printed);
    out["runs"] = nlohmann::ordered_json::array();
    for (const SimRunResult& run : runs)
        out["runs"].push_back(SimRunJson::Write(run, e_SimJsonForm::Printed));
    return out.dump(2);
}

} // namespace Kav::App::Sim
