#include "app/sim/SimReport.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace Kav::App::Sim {

namespace {

double GameSecondsPerWallSecond(const SimRunResult& run)
{
    return run.WallSeconds > 0.0 ? run.GameSeconds / run.WallSeconds : 0.0;
}

// Two decimals keep the JSON readable and the same on every machine.
double Rounded(double value) { return std::round(value * 100.0) / 100.0; }

// The visit's fields, added to a run's object (flat) or to their own.
void AddVisit(nlohmann::ordered_json& out, const SimMenuVisit& visit)
{
    out["goldSpent"] = visit.GoldSpent;
    out["rewardsClaimed"] = visit.RewardsClaimed;
    out["rewardGold"] = visit.RewardGold;
    out["questsClaimed"] = visit.QuestsClaimed;
    out["permanentUpgradesBought"] = visit.PermanentUpgradesBought;
    out["locksBought"] = visit.LocksBought;
    out["panelPurchases"] = visit.PanelPurchases;
    out["goldAfterMenu"] = visit.GoldAfterMenu;
    out["menuGameSeconds"] = Rounded(visit.GameSeconds);
    out["menuWallSeconds"] = visit.WallSeconds;
}

void AddEconomy(nlohmann::ordered_json& out, const SimEconomy& economy)
{
    out["gemsEarned"] = economy.GemsEarned;
    out["gemsSpent"] = economy.GemsSpent;
    out["smallKeysEarned"] = economy.SmallKeysEarned;
    out["smallKeysSpent"] = economy.SmallKeysSpent;
    out["bigKeysEarned"] = economy.BigKeysEarned;
    out["bigKeysSpent"] = economy.BigKeysSpent;
    out["chestsOpened"] = economy.ChestsOpened;
    out["cardsUnlocked"] = economy.CardsUnlocked;
    out["freeRewardsTaken"] = economy.FreeRewardsTaken;
    out["blessingAdverts"] = economy.BlessingAdverts;
    out["shopPurchases"] = economy.ShopPurchases;
}

} // namespace

std::string SimReport::TextLine(const SimRunResult& run)
{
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
    nlohmann::ordered_json out;
    out["seed"] = settings.Seed;
    out["speed"] = settings.Speed;
    out["step"] = settings.Step;
    out["revive"] = settings.Player.Revive;
    out["menuBeforeFirstRun"] = nlohmann::ordered_json::object();
    AddVisit(out["menuBeforeFirstRun"], firstVisit);
    out["runs"] = nlohmann::ordered_json::array();
    for (const SimRunResult& run : runs) {
        out["runs"].push_back({
            {"run", run.Run},
            {"levelReached", run.LevelReached},
            {"maxLevelReached", run.MaxLevelReached},
            {"chapterReached", run.ChapterReached},
            {"superSpeed", run.SuperSpeed},
            {"startingUpgradeLevels", run.StartingUpgradeLevels},
            {"kills", run.Kills},
            {"bosses", run.Bosses},
            {"collectedGold", run.CollectedGold},
            {"collectedExp", Rounded(run.CollectedExp)},
            {"chapterSwitches", run.ChapterSwitches},
            {"upgradesBought", run.UpgradesBought},
            {"coinsTapped", run.CoinsTapped},
            {"skillsUsed", run.SkillsUsed},
            {"perksTaken", run.PerksTaken},
            {"revived", run.Revived},
            {"finished", run.Finished},
            {"gameSeconds", Rounded(run.GameSeconds)},
            {"wallSeconds", run.WallSeconds},
            {"gameSecondsPerWallSecond", Rounded(GameSecondsPerWallSecond(run))},
            {"goldBanked", run.GoldBanked},
        });
        AddVisit(out["runs"].back(), run.Menu);
        AddEconomy(out["runs"].back(), run.Economy);
    }
    return out.dump(2);
}

} // namespace Kav::App::Sim
