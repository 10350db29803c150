// A simulated run's figures as JSON: what a batch worker writes comes back unchanged, every figure
// in its own member; the printed form rounds the game's figures and keeps the wall clock's; the
// report leaves the wall clock out.

#include "app/sim/SimRunJson.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = nlohmann::ordered_json;
using Kav::App::Sim::e_SimJsonForm;
using Kav::App::Sim::SimMenuVisit;
using Kav::App::Sim::SimRunJson;
using Kav::App::Sim::SimRunResult;

// The wire form of a default run with every figure replaced by a value of its own (counts 1, 2,
// 3..., fractions on top, flags true, one skill), so that two figures read into the same member, or
// one not read at all, show.
Json DistinctFigures()
{
    Json figures = SimRunJson::Write(SimRunResult{}, e_SimJsonForm::Wire);
    int next = 1;
    for (auto& [field, value] : figures.items()) {
        if (value.is_boolean())
            value = true;
        else if (value.is_number_float())
            value = next + 0.25;
        else if (value.is_object())
            value = Json{{"Firebomb", next}};
        else
            value = next;
        ++next;
    }
    return figures;
}

TEST(SimRunJsonTest, AWorkersRunComesBackWithEveryFigureInItsOwnMember)
{
    const Json sent = DistinctFigures();
    SimRunResult run;
    ASSERT_TRUE(SimRunJson::Read(sent, run));
    EXPECT_EQ(SimRunJson::Write(run, e_SimJsonForm::Wire), sent);
    // Spot checks that the names meet the members the other outputs are read from.
    EXPECT_EQ(run.Economy.ShopPurchases, sent["shopPurchases"]);
    EXPECT_EQ(run.Menu.QuestsClaimed, sent["questsClaimed"]);
    EXPECT_EQ(run.SkillsUsed.at("Firebomb"), sent["skillsUsed"]["Firebomb"]);

    // A visit on its own has the names it has in a run.
    SimMenuVisit visit;
    ASSERT_TRUE(SimRunJson::Read(sent, visit));
    const Json visitSent = SimRunJson::Write(visit, e_SimJsonForm::Wire);
    for (const auto& [field, value] : visitSent.items())
        EXPECT_EQ(value, sent[field]) << field;
}

TEST(SimRunJsonTest, AResultWithAFigureMissingOrOfAnotherTypeIsRefused)
{
    SimRunResult run;
    for (const char* field : {"gemsEarned", "skillsUsed", "menuGameSeconds", "run"}) {
        Json missing = DistinctFigures();
        missing.erase(field);
        EXPECT_FALSE(SimRunJson::Read(missing, run)) << field;
        Json wrong = DistinctFigures();
        wrong[field] = "many";
        EXPECT_FALSE(SimRunJson::Read(wrong, run)) << field;
    }
    EXPECT_FALSE(SimRunJson::Read(Json::array(), run));
    EXPECT_EQ(run.Run, 0) << "a refused result leaves the run as it was";
}

TEST(SimRunJsonTest, PrintedFiguresAreRoundedAndTheReportHasNoWallClock)
{
    SimRunResult run;
    run.GameSeconds = 12.3456;
    run.WallSeconds = 0.123456;
    run.CollectedExp = 99.999f;
    run.Menu.GameSeconds = 1.005001;
    run.Menu.WallSeconds = 0.5;
    run.Economy.GemsEarned = 7;

    const Json printed = SimRunJson::Write(run, e_SimJsonForm::Printed);
    EXPECT_DOUBLE_EQ(printed["gameSeconds"].get<double>(), 12.35);
    EXPECT_DOUBLE_EQ(printed["collectedExp"].get<double>(), 100.0);
    EXPECT_DOUBLE_EQ(printed["menuGameSeconds"].get<double>(), 1.01);
    EXPECT_DOUBLE_EQ(printed["wallSeconds"].get<double>(), 0.123456);
    EXPECT_DOUBLE_EQ(printed["gameSecondsPerWallSecond"].get<double>(), 100.0);
    EXPECT_EQ(printed["gemsEarned"], 7);

    const Json report = SimRunJson::Write(run, e_SimJsonForm::Report);
    for (const auto& [field, value] : printed.items()) {
        const bool wallClock = field.find("allSecond") != std::string::npos;
        EXPECT_EQ(report.contains(field), !wallClock) << field;
        if (!wallClock) {
            EXPECT_EQ(report[field], value) << field;
        }
    }

    const Json wire = SimRunJson::Write(run, e_SimJsonForm::Wire);
    EXPECT_DOUBLE_EQ(wire["gameSeconds"].get<double>(), 12.3456);
    EXPECT_FALSE(wire.contains("gameSecondsPerWallSecond")) << "derived, not carried";
}

} // namespace
