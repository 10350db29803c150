// Drawing, storing and reading the player's A/B mode.

#include "engine/Services.h"
#include "kit/InvalidOperationError.h"
#include "kit/ab/AbHelper.h"
#include "kit/analytics/AnalyticsHelper.h"
#include "kit/save/PauseHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "kit/util/KitUtilFixture.h"
#include "vendors/analytics/AnalyticsVendors.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using KestrovaHelper::AbHelper;
using KestrovaHelper::SaveGameHelper;

namespace {

// Checks how AbHelper turns a phase, a percentage and a list of modes into one stored mode for a
// player, and how that mode lives on. DeltaWith builds the configuration, which goes in before
// Initialise; Initialise keeps a stored mode or draws one, and only then can Mode be read.
// AbHelper and the save helper hold static state, so a test plays a later launch with Restart,
// which forgets the statics but keeps what was saved. Draw arithmetic is checked apart from
// chance, through DrawRange and SelectModeIndex.
Kestrova::AbConfiguration DeltaWith(std::vector<std::string> modes, int percentage = 5)
{
    Kestrova::AbConfiguration configuration;
    configuration.abPhase = Kestrova::Phase::Delta;
    configuration.individualPercentage = percentage;
    configuration.modeList = std::move(modes);
    return configuration;
}

class AbHelperTest : public KitTest::KitUtilFixture {
protected:
    void SetUp() override
    {
        KitUtilFixture::SetUp();
        KestrovaHelper::AnalyticsHelper::ResetForTests();
        Vendors::AnalyticsVendors::ResetForTests();
    }
    void TearDown() override
    {
        // Runs in the reverse order of SetUp, so both analytics resets happen while the base
        // fixture is still in place.
        KestrovaHelper::AnalyticsHelper::ResetForTests();
        Vendors::AnalyticsVendors::ResetForTests();
        KitUtilFixture::TearDown();
    }

    // A new process over the same preference store: the kit's store is written out and every
    // static forgotten.
    void Restart(const Kestrova::AbConfiguration& configuration)
    {
        // Has to come before the resets: a mode held only in memory would be forgotten with the
        // statics, and the next Initialise would draw afresh.
        SaveGameHelper::Save();
        AbHelper::ResetForTests();
        SaveGameHelper::ResetForTests();
        AbHelper::SetConfiguration(configuration);
    }
};

TEST_F(AbHelperTest, TheModeListIsTheDefaultPoolTheControlAndThePhasesModes)
{
    AbHelper::SetConfiguration(DeltaWith({"chapters", "cloud_save"}));
    // The order counts as much as the names, since SelectModeIndex answers with a position in this
    // list: 0 default pool, 1 control, 2 onwards the configured modes.
    EXPECT_EQ(AbHelper::ModeList(),
              (std::vector<std::string>{"Default Pool", "Delta Control", "Delta chapters", "Delta cloud_save"}));
    EXPECT_EQ(AbHelper::ControlModeName(), "Delta Control");
}

TEST_F(AbHelperTest, TheDrawGivesEachTestModeItsShareAndTheRestToTheDefaultPool)
{
    const struct {
        int Percentage;
        std::vector<std::string> Modes;
        int Range;
        std::vector<std::pair<int, int>> DrawToIndex;
    } CASES[] = {
        // Four entries, 5 % each: r 0..4 control, 5..9 and 10..14 the modes, the rest default.
        {5, {"chapters", "cloud_save"}, 100, {{0, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 3}, {14, 3}, {15, 0}, {99, 0}}},
        // Shares above 100 % grow the range; the default pool then gets nothing.
        {40, {"a", "b"}, 120, {{0, 1}, {39, 1}, {40, 2}, {79, 2}, {80, 3}, {119, 3}}},
        // No configured modes: only the control has a share.
        {5, {}, 100, {{0, 1}, {4, 1}, {5, 0}}},
        {0, {"a"}, 100, {{0, 0}, {99, 0}}},
    };
    for (const auto& entry : CASES) {
        AbHelper::SetConfiguration(DeltaWith(entry.Modes, entry.Percentage));
        // The range is the sum of the shares but at least 100: three shares of 40 give 120, three
        // of 5 only 15, which leaves 85 values to index 0.
        EXPECT_EQ(AbHelper::DrawRange(), entry.Range) << entry.Percentage;
        // Below the sum of the shares the index is r / percentage + 1, so at 5 % r = 9 gives 1 + 1
        // = 2. The pairs sit on the edges of the shares, where an off-by-one would show.
        for (const auto& [r, index] : entry.DrawToIndex)
            EXPECT_EQ(AbHelper::SelectModeIndex(r), index) << "p " << entry.Percentage << ", r " << r;
    }
}

TEST_F(AbHelperTest, ManyPlayersSplitByTheConfiguredPercentage)
{
    AbHelper::SetConfiguration(DeltaWith({"chapters", "cloud_save"}));
    std::map<std::string, int> players;
    constexpr int PLAYERS = 4000;
    for (int player = 0; player < PLAYERS; ++player) {
        AbHelper::ResetForTests();
        AbHelper::SetConfiguration(DeltaWith({"chapters", "cloud_save"}));
        // A stored mode wins over a draw, so without this every later player would keep the first
        // one's mode.
        SaveGameHelper::DeleteKey(AbHelper::MODE_KEY);
        AbHelper::Initialise();
        ++players[AbHelper::Mode()];
    }
    // 5 % each (200 expected), 85 % default pool (3400 expected); wide margins keep it seed-proof.
    for (const char* mode : {"Delta Control", "Delta chapters", "Delta cloud_save"}) {
        // The standard deviation here is about 13.8, so 80 either way is almost six of them.
        EXPECT_GT(players[mode], 120) << mode;
        EXPECT_LT(players[mode], 280) << mode;
    }
    EXPECT_GT(players["Default Pool"], 3200);
    // Reading players[mode] above inserts missing keys, so the size is at least 4 and only an
    // unlisted mode could raise it.
    EXPECT_EQ(players.size(), 4u) << "no mode outside the list";
}

TEST_F(AbHelperTest, AStoredModeIsKeptAcrossLaunchesEvenWhenTheConfiguredModesChange)
{
    AbHelper::SetConfiguration(DeltaWith({"chapters"}));
    AbHelper::DebugSetMode("chapters");
    AbHelper::Initialise();
    EXPECT_EQ(AbHelper::Mode(), "Delta chapters");

    for (int launch = 0; launch < 20; ++launch) {
        // Three shares of 50 leave nothing to the default pool, and "chapters" is no longer
        // listed, so a redraw could never give the expected mode.
        Restart(DeltaWith({"other", "modes"}, 50));
        AbHelper::Initialise();
        ASSERT_EQ(AbHelper::Mode(), "Delta chapters") << "launch " << launch;
    }
    // Looks into the preference store itself, past AbHelper, to see that the mode was really
    // written out.
    EXPECT_EQ(Headless.Store().GetString(std::string(SaveGameHelper::SAVE_GAME_KEY)).find("Delta chapters") !=
                  std::string::npos,
              true);
}

TEST_F(AbHelperTest, AFreshPlayerIsDrawnOnceAndKeepsTheDraw)
{
    AbHelper::SetConfiguration(DeltaWith({"chapters", "cloud_save"}, 33));
    AbHelper::Initialise();
    const std::string first = AbHelper::Mode();
    ASSERT_FALSE(first.empty());
    for (int launch = 0; launch < 10; ++launch) {
        // A redraw would repeat a given test mode about one time in three, so ten matches in a row
        // by chance are very unlikely.
        Restart(DeltaWith({"chapters", "cloud_save"}, 33));
        AbHelper::Initialise();
        EXPECT_EQ(AbHelper::Mode(), first);
    }
}

TEST_F(AbHelperTest, ResettingTheModeDrawsAgainAtTheNextLaunchOnly)
{
    AbHelper::SetConfiguration(DeltaWith({"a"}, 100)); // every player gets the control or "a"
    AbHelper::DebugSetMode("gone");
    AbHelper::Initialise();
    AbHelper::DebugResetMode();
    AbHelper::Initialise();
    EXPECT_EQ(AbHelper::Mode(), "") << "no new draw within the same process";
    Restart(DeltaWith({"a"}, 100));
    AbHelper::Initialise();
    EXPECT_TRUE(AbHelper::Mode() == "Delta Control" || AbHelper::Mode() == "Delta a") << AbHelper::Mode();
}

TEST_F(AbHelperTest, ReadingTheModeBeforeInitialiseFails)
{
    try {
        (void)AbHelper::Mode();
        FAIL() << "no error";
    } catch (const Kestrova::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Must call Initialise() first");
    }
}

TEST_F(AbHelperTest, OnlyAPhaseTestModeIsActiveAndHashed)
{
    const struct {
        std::string Stored;
        bool Active;
        std::string Name;
        std::string Suffix;
    } CASES[] = {
        // MD5("chapters") = 378c2e65...
        {"Delta chapters", true, "chapters", ".378C2E"},
        {"Default Pool", false, "", ""},
        {"Delta Control", false, "", ""},
        // Another phase's mode is not of this test.
        {"Charlie chapters", false, "", ""},
        {"Deltachapters", false, "", ""},
    };
    for (const auto& entry : CASES) {
        AbHelper::ResetForTests();
        AbHelper::SetConfiguration(DeltaWith({"chapters"}));
        SaveGameHelper::SetString(AbHelper::MODE_KEY, entry.Stored);
        // Filled beforehand so that the empty names in the table prove that GetActiveMode clears
        // its output for an inactive mode.
        std::string name = "left over";
        EXPECT_FALSE(AbHelper::GetActiveMode(name)) << "not before Initialise";
        AbHelper::Initialise();
        EXPECT_EQ(AbHelper::GetActiveMode(name), entry.Active) << entry.Stored;
        EXPECT_EQ(name, entry.Name) << entry.Stored;
        EXPECT_EQ(AbHelper::ModeHashSuffix(), entry.Suffix) << entry.Stored;
    }
}

TEST_F(AbHelperTest, TheModeIsReportedToAnalytics)
{
    AbHelper::SetConfiguration(DeltaWith({"chapters"}));
    AbHelper::DebugSetMode("chapters");
    AbHelper::Initialise();
    EXPECT_THROW(AbHelper::ReportMode(), Kestrova::InvalidOperationError) << "analytics not initialised yet";

    KestrovaHelper::AnalyticsHelper::Initialise();
    AbHelper::ReportMode();
    // The reported value keeps the phase in front, unlike the bare name from GetActiveMode.
    EXPECT_EQ(Vendors::AnalyticsVendors::GameAnalytics()->CustomDimension01(), "Delta chapters");
}

} // namespace
