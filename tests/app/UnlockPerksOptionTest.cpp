// The developer switch --unlock-perks: both hosts take it, it turns the perk choice on for the
// process only, and kav-sim's player then takes a perk after each boss; without it no perk is offered.

#include "app/host/CommandLine.h"
#include "metagame/state/PersistantData.h"
#include "support/ProgramRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using Kav::App::CommandLine;
using Kav::Metagame::PersistantData;

// The switch is a static flag of PersistantData, so a test that turns it on would leave it on for
// the next one; the destructor turns it off after each test.
class UnlockPerksOptionTest : public ::testing::Test {
protected:
    ~UnlockPerksOptionTest() override { PersistantData::PerksUnlocked = false; }
};

TEST_F(UnlockPerksOptionTest, TheSwitchTurnsThePerksOnOnlyWhenGiven)
{
    const char* without[] = {"kav-sim", "--json"};
    // The option is known to this parser too, so the flag stays off because the argument is
    // missing and not because the option is.
    CommandLine plain({{"json", "", ""}, Kav::App::DeveloperOptions().front()});
    ASSERT_TRUE(plain.Parse(2, without));
    Kav::App::ApplyDeveloperOptions(plain);
    EXPECT_FALSE(PersistantData::PerksUnlocked);

    const char* with[] = {"kav-sim", "--unlock-perks"};
    CommandLine options(Kav::App::DeveloperOptions());
    ASSERT_TRUE(options.Parse(2, with));
    Kav::App::ApplyDeveloperOptions(options);
    EXPECT_TRUE(PersistantData::PerksUnlocked);

    const char* valued[] = {"kav-sim", "--unlock-perks=yes"};
    CommandLine refused(Kav::App::DeveloperOptions());
    EXPECT_FALSE(refused.Parse(2, valued)) << "a switch takes no value";
}

// Runs the simulator once and returns the perks taken in its first run, or -1 when the output
// holds no usable report, so that a broken report cannot pass for 0 perks.
int PerksTaken(const std::string& extra)
{
    // Error output is dropped, since a log line among the JSON would spoil the parse.
    const KavTest::ProgramRun run = KavTest::RunProgram(std::string("'") + KAV_SIM_PATH +
                                                        "' --memory-save --runs 1 --speed 5 --json " + extra +
                                                        " 2>/dev/null");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // With exceptions off, bad JSON gives a discarded value, which the next check catches.
    const nlohmann::json report = nlohmann::json::parse(run.Output, nullptr, false);
    if (report.is_discarded() || !report.contains("runs") || report["runs"].empty())
        return -1;
    const nlohmann::json& first = report["runs"][0];
    // Without a boss, 0 perks would prove nothing about the switch.
    EXPECT_GE(first.at("bosses").get<int>(), 1) << "the first run meets a boss";
    EXPECT_TRUE(first.at("skillsUsed").is_object());
    return first.at("perksTaken").get<int>();
}

TEST_F(UnlockPerksOptionTest, TheSimulatorsPlayerTakesAPerkAfterEachBossOnlyWithTheSwitch)
{
    EXPECT_EQ(PerksTaken(""), 0);
    EXPECT_GE(PerksTaken("--unlock-perks"), 1);
}

} // namespace
