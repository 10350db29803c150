/*
 * Maps the figures of a run and of a menu visit to JSON keys and back. Two templated walks hold
 * the names and hand each figure to a callable: Writer stores it as the chosen form asks, Reader
 * fetches it by the same name. Write therefore needs no counterpart list in Read, and a key
 * renamed in a walk changes both directions together. Read builds a fresh record and hands it over
 * only when the whole walk succeeded.
 */
#include "app/sim/SimRunJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <type_traits>

namespace Kav::App::Sim {

namespace {

using Json = nlohmann::ordered_json;

// Tells Writer how a figure may be changed or dropped for the chosen form; Reader ignores it.
enum class e_Figure {
    // Counts, flags and names: written as they are.
    Exact,
    // Game seconds and exp: two decimals where people read them.
    Rounded,
    // Measured on the machine: left out of a report.
    WallClock,
};

// The visit's figures with their names in a run's object. Templated on constness so that writing
// and reading walk the same list.
template <typename Visit, typename Field>
void ForEachVisitFigure(Visit& visit, Field&& field)
{
    // These names share one flat object with the run's own, so they must differ from the names in
    // ForEachRunFigure: a repeated key would overwrite the earlier value. That is why the visit's
    // times are called menuGameSeconds and menuWallSeconds beside the run's gameSeconds and
    // wallSeconds.
    field("goldSpent", visit.GoldSpent, e_Figure::Exact);
    field("rewardsClaimed", visit.RewardsClaimed, e_Figure::Exact);
    field("rewardGold", visit.RewardGold, e_Figure::Exact);
    field("questsClaimed", visit.QuestsClaimed, e_Figure::Exact);
    field("permanentUpgradesBought", visit.PermanentUpgradesBought, e_Figure::Exact);
    field("locksBought", visit.LocksBought, e_Figure::Exact);
    field("panelPurchases", visit.PanelPurchases, e_Figure::Exact);
    field("goldAfterMenu", visit.GoldAfterMenu, e_Figure::Exact);
    field("menuGameSeconds", visit.GameSeconds, e_Figure::Rounded);
    field("menuWallSeconds", visit.WallSeconds, e_Figure::WallClock);
}

template <typename Run, typename Field>
void ForEachRunFigure(Run& run, Field&& field)
{
    field("run", run.Run, e_Figure::Exact);
    field("levelReached", run.LevelReached, e_Figure::Exact);
    field("maxLevelReached", run.MaxLevelReached, e_Figure::Exact);
    field("chapterReached", run.ChapterReached, e_Figure::Exact);
    field("superSpeed", run.SuperSpeed, e_Figure::Exact);
    field("startingUpgradeLevels", run.StartingUpgradeLevels, e_Figure::Exact);
    field("kills", run.Kills, e_Figure::Exact);
    field("bosses", run.Bosses, e_Figure::Exact);
    field("collectedGold", run.CollectedGold, e_Figure::Exact);
    field("collectedExp", run.CollectedExp, e_Figure::Rounded);
    field("chapterSwitches", run.ChapterSwitches, e_Figure::Exact);
    field("upgradesBought", run.UpgradesBought, e_Figure::Exact);
    field("coinsTapped", run.CoinsTapped, e_Figure::Exact);
    // The map becomes a nested object with one count per card name; an empty map is written too,
    // so the key is there for Reader.
    field("skillsUsed", run.SkillsUsed, e_Figure::Exact);
    field("perksTaken", run.PerksTaken, e_Figure::Exact);
    field("revived", run.Revived, e_Figure::Exact);
    field("finished", run.Finished, e_Figure::Exact);
    field("gameSeconds", run.GameSeconds, e_Figure::Rounded);
    field("wallSeconds", run.WallSeconds, e_Figure::WallClock);
    field("goldBanked", run.GoldBanked, e_Figure::Exact);
    // No sub-object is opened: the same callable goes on, so the visit's keys land between
    // goldBanked and gemsEarned.
    ForEachVisitFigure(run.Menu, field);
    field("gemsEarned", run.Economy.GemsEarned, e_Figure::Exact);
    field("gemsSpent", run.Economy.GemsSpent, e_Figure::Exact);
    field("smallKeysEarned", run.Economy.SmallKeysEarned, e_Figure::Exact);
    field("smallKeysSpent", run.Economy.SmallKeysSpent, e_Figure::Exact);
    field("bigKeysEarned", run.Economy.BigKeysEarned, e_Figure::Exact);
    field("bigKeysSpent", run.Economy.BigKeysSpent, e_Figure::Exact);
    field("chestsOpened", run.Economy.ChestsOpened, e_Figure::Exact);
    field("cardsUnlocked", run.Economy.CardsUnlocked, e_Figure::Exact);
    field("freeRewardsTaken", run.Economy.FreeRewardsTaken, e_Figure::Exact);
    field("blessingAdverts", run.Economy.BlessingAdverts, e_Figure::Exact);
    field("shopPurchases", run.Economy.ShopPurchases, e_Figure::Exact);
}

// Two decimals keep the JSON readable and the same on every machine.
double Rounded(double value) { return std::round(value * 100.0) / 100.0; }

// Called once per figure by the walks. It holds a reference to the output object, which must
// outlive it.
class Writer {
public:
    Writer(Json& out, e_SimJsonForm form) : m_Out(out), m_Form(form) {}

    template <typename T>
    void operator()(const char* name, const T& value, e_Figure figure) const
    {
        if (figure == e_Figure::WallClock && m_Form == e_SimJsonForm::Report)
            return;
        // Decided at compile time because T is also int, bool and a map, and the map has no
        // conversion to double for the call below.
        if constexpr (std::is_floating_point_v<T>) {
            // Wire skips the rounding so that the batch reads back what was measured. Otherwise
            // 1234.567 is written as 1234.57.
            if (figure == e_Figure::Rounded && m_Form != e_SimJsonForm::Wire) {
                m_Out[name] = Rounded(static_cast<double>(value));
                return;
            }
        }
        m_Out[name] = value;
    }

private:
    Json& m_Out;
    e_SimJsonForm m_Form;
};

class Reader {
public:
    explicit Reader(const Json& in) : m_In(in) {}

    template <typename T>
    void operator()(const char* name, T& value, e_Figure) const
    {
        // at throws when the key is missing and get_to when the value can't be converted; ReadWith
        // catches both.
        m_In.at(name).get_to(value);
    }

private:
    const Json& m_In;
};

// Shared by both Read overloads; walk picks the list that fits the record's type.
template <typename Record, typename Walk>
bool ReadWith(const Json& in, Record& record, Walk walk)
{
    if (!in.is_object())
        return false;
    try {
        // Filled apart from record, so a failure halfway leaves the caller's record as it was.
        Record read;
        walk(read, Reader(in));
        record = std::move(read);
    } catch (const Json::exception&) {
        return false;
    }
    return true;
}

} // namespace

Json SimRunJson::Write(const SimRunResult& run, e_SimJsonForm form)
{
    Json out = Json::object();
    ForEachRunFigure(run, Writer(out, form));
    // Derived from two figures and so not in the list, which means Read never asks for it. Wire
    // has no need of it, and Report must stay free of anything measured on the wall clock.
    if (form == e_SimJsonForm::Printed)
        out["gameSecondsPerWallSecond"] = Rounded(run.WallSeconds > 0.0 ? run.GameSeconds / run.WallSeconds : 0.0);
    return out;
}

Json SimRunJson::Write(const SimMenuVisit& visit, e_SimJsonForm form)
{
    Json out = Json::object();
    ForEachVisitFigure(visit, Writer(out, form));
    return out;
}

bool SimRunJson::Read(const Json& in, SimRunResult& run)
{
    // The walk is a function template and can't be passed as a value itself, so a lambda fixes its
    // types.
    return ReadWith(in, run, [](SimRunResult& into, const Reader& reader) { ForEachRunFigure(into, reader); });
}

bool SimRunJson::Read(const Json& in, SimMenuVisit& visit)
{
    return ReadWith(in, visit, [](SimMenuVisit& into, const Reader& reader) { ForEachVisitFigure(into, reader); });
}

} // namespace Kav::App::Sim
