// Content that cannot make a game is refused at load: a free price (the automatic player and the
// hold-to-buy button would buy it for ever within a frame), negative base stats, a tower without
// health or rate of fire, enemies without health, negative intervals, level caps below 1, and
// numbers so large that the game's whole-number conversions would overflow. Each case edits one
// value of a shipped file and expects the one line naming the file and the field.

#include "engine/Content.h"
#include "gameplay/enemies/EnemyContent.h"
#include "gameplay/run/RunContent.h"
#include "gameplay/towers/TowerStats.h"
#include "support/ContentEdit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <string>

namespace {

using Kav::Gameplay::Enemies::EnemyContent;
using Kav::Metagame::Towers::TowerStats;

// One edit of a shipped file and the message it must produce. File selects the loader in LoadError
// as well as the text to edit, so a case for another file needs a branch there too.
struct HostileCase {
    // Becomes the last part of the generated test name, so it must be unique within the list and
    // use letters, digits or underscores.
    const char* Name;
    const char* File;        // under content/
    const char* JsonPointer; // the value that is replaced
    // Takes the place of the whole value at the pointer. When that value is an object, its fields
    // are not merged: whatever the new object leaves out is gone from the edited file.
    nlohmann::json Value;
    std::string Error; // after "content/<File>: "
};

// GoogleTest prints parameters through this operator. Without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.Name; }

// Runs the loader that belongs to the file and reduces the outcome to one string: empty when the
// content was accepted, the loader's message when it was refused.
std::string LoadError(const std::string& file, const std::string& text)
{
    // The loader gets this name to put in front of its message. The parameterised test builds its
    // expected text with the same prefix, so the two must stay alike.
    const std::string name = "content/" + file;
    if (file == "tower_stats.json") {
        const auto result = Eng::LoadContentText<TowerStats>(text, name);
        return result ? std::string() : result.Error();
    }
    if (file == "enemies.json") {
        const auto result = Eng::LoadContentText<EnemyContent>(text, name);
        return result ? std::string() : result.Error();
    }
    if (file == "gameplay.json") {
        const auto result = Eng::LoadContentText<Kav::Gameplay::GameplayContent>(text, name);
        return result ? std::string() : result.Error();
    }
    if (file == "chapters.json") {
        // Chapters are loaded against the enemy list, so the shipped enemies are loaded first. A
        // chapter case therefore also needs enemies.json to pass.
        const auto enemies =
            Eng::LoadContentText<EnemyContent>(KavTest::ShippedContentText("enemies.json"), "content/enemies.json");
        EXPECT_TRUE(enemies.Ok()) << enemies.Error();
        // Receives the loaded chapters and is thrown away; the test needs just the returned
        // message.
        Kav::Metagame::Progression::ProgressionSettings progression;
        return Kav::Gameplay::LoadChaptersText(text, name, enemies.Value(), progression);
    }
    // The empty string below would read as a successful load, so the failure has to be recorded
    // here.
    ADD_FAILURE() << "no loader for " << file;
    return {};
}

class HostileContentTest : public testing::TestWithParam<HostileCase> {};

// The baseline for the cases below: since the unedited files load without a message, a message
// after an edit comes from that edit.
TEST(HostileContentTest, TheShippedFilesPassTheChecks)
{
    for (const char* file : {"tower_stats.json", "enemies.json", "gameplay.json", "chapters.json"})
        EXPECT_EQ(LoadError(file, KavTest::ShippedContentText(file)), "") << file;
}

TEST_P(HostileContentTest, IsRefusedWithOneLineNamingFileAndField)
{
    const HostileCase& c = GetParam();
    nlohmann::json json = nlohmann::json::parse(KavTest::ShippedContentText(c.File));
    const nlohmann::json::json_pointer at(c.JsonPointer);
    // The parent is enough, because a case may set an optional field that the shipped file leaves
    // out. If neither exists the test stops here, since the assignment below would create the
    // missing levels and the edit would land in a branch that no loader reads.
    ASSERT_TRUE(json.contains(at) || json.contains(at.parent_pointer())) << "the case points nowhere";
    json[at] = c.Value;
    // The edited tree goes back to text, so the loader parses it as it would a file. Comparing the
    // whole string also fails on a second message or a different field path.
    EXPECT_EQ(LoadError(c.File, json.dump(2)), "content/" + std::string(c.File) + ": " + c.Error);
}

// The wording for a number outside the general limits, such as the gold gain of 1e10 below. That
// case wraps its first part in std::string, because two character pointers cannot be added.
const char* const NUMBER_LIMITS = "a number from -1000000000 to 1000000000";

// Everything but the edited value stays as shipped, so the cases lean on the shipped files:
// MoneyLocks/1 needs a second lock and Chapters/1 a second chapter. PriceRoundedToNothing shows
// why a price is checked after rounding as well: 0.4 is above 0 but rounds to 0.
// EmptyExpPriceCurve replaces the whole curve by an empty object, so its message ends in
// "(missing)", while ZeroGoldPrice gives a value that is present but too small.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileContentTest,
    testing::Values(
        // The reported hang: an empty curve makes every exp price 0.
        HostileCase{"EmptyExpPriceCurve", "tower_stats.json", "/BaseExpPrice", nlohmann::json::object(),
                    "BaseExpPrice.BaseValue: expected a number greater than 0 (a price) (missing)"},
        HostileCase{"ZeroGoldPrice", "tower_stats.json", "/BaseGoldPrice/BaseValue", 0,
                    "BaseGoldPrice.BaseValue: expected a number greater than 0 (a price)"},
        HostileCase{"FallingPrice", "tower_stats.json", "/BaseGoldPrice/PerLevelValue", -0.5,
                    "BaseGoldPrice.PerLevelValue: expected a number of 0 or more (a price never falls)"},
        HostileCase{"PriceRoundedToNothing", "tower_stats.json", "/BaseExpPrice",
                    nlohmann::json{{"BaseValue", 0.4}, {"Calculation", "Add"}, {"Rounded", true}},
                    "BaseExpPrice.BaseValue: expected a price above 0 at level 1 after rounding"},
        HostileCase{"FreeLock", "tower_stats.json", "/OffensiveLocks/0/Price", 0,
                    "OffensiveLocks[0].Price: expected a whole number from 1 to 1000000000"},
        HostileCase{"NegativeLock", "tower_stats.json", "/MoneyLocks/1/Price", -600,
                    "MoneyLocks[1].Price: expected a whole number from 1 to 1000000000"},
        HostileCase{"ZeroPriceMultiplier", "tower_stats.json", "/Damage/PriceMultiplier", 0,
                    "Damage.PriceMultiplier: expected a number greater than 0 and at most 1000000000"},
        HostileCase{"NegativeBaseDamage", "tower_stats.json", "/Damage/BaseValue", -10,
                    "Damage.BaseValue: expected a number of 0 or more (a tower stat starts from it)"},
        HostileCase{"NegativeMinimum", "tower_stats.json", "/Range/MinValue", -4,
                    "Range.MinValue: expected a number of 0 or more (a tower stat never goes below it)"},
        HostileCase{"TowerWithoutHealth", "tower_stats.json", "/Health",
                    nlohmann::json{{"BaseValue", 0}, {"Calculation", "Percentage"}},
                    "Health.BaseValue: expected a number greater than 0 (the value at level 1)"},
        HostileCase{"TowerThatNeverShoots", "tower_stats.json", "/AttackSpeed",
                    nlohmann::json{{"BaseValue", 0}, {"Calculation", "Add"}},
                    "AttackSpeed.BaseValue: expected a number greater than 0 (the value at level 1)"},
        HostileCase{"LevelCapOfNone", "tower_stats.json", "/AttackSpeed/MaxLevel", 0,
                    "AttackSpeed.MaxLevel: expected a whole number from 1 to 1000000"},
        HostileCase{"GoldGainBeyondWholeNumbers", "tower_stats.json", "/GoldGain/BaseValue", 1e10,
                    std::string("GoldGain.BaseValue: expected ") + NUMBER_LIMITS},
        HostileCase{"ExpCurveNear1e20", "tower_stats.json", "/BaseExpPrice/Exponent", 20,
                    "BaseExpPrice.Exponent: expected a number from 0 to 5"},
        HostileCase{"ExpCurveOfNegativeBase", "tower_stats.json", "/BaseExpPrice/PerLevelValue", -0.5,
                    "BaseExpPrice.PerLevelValue: expected a number of the sign of BaseValue (an Exponentional "
                    "curve grows from BaseValue x PerLevelValue)"},
        HostileCase{"EnemiesWithoutHealth", "enemies.json", "/GeneralEnemySettings/Health",
                    nlohmann::json{{"BaseValue", 0}, {"Calculation", "Add"}},
                    "GeneralEnemySettings.Health.BaseValue: expected a number greater than 0 (the health at level 1)"},
        HostileCase{"GoldForBeingHit", "enemies.json", "/GeneralEnemySettings/GoldPerWave/BaseValue", -5,
                    "GeneralEnemySettings.GoldPerWave.BaseValue: expected a number of 0 or more"},
        HostileCase{"NegativeSpawnInterval", "chapters.json", "/Chapters/0/SpawnDelayMin/MinValue", -1,
                    "Chapters[0].SpawnDelayMin.MinValue: expected a number of 0 or more (seconds)"},
        HostileCase{"ChapterLevelCapOfNone", "chapters.json", "/Chapters/0/MaxLevel", 0,
                    "Chapters[0].MaxLevel: expected a whole number from 1 to 1000000"},
        HostileCase{"NegativeStartingLevel", "chapters.json", "/Chapters/1/StartingEnemyLevel", -3,
                    "Chapters[1].StartingEnemyLevel: expected a whole number from 0 to 1000000"},
        HostileCase{"WaveBeyondAnyField", "chapters.json", "/Chapters/0/EnemiesPerWave/1", 2000000000,
                    "Chapters[0].EnemiesPerWave[1]: expected a whole number from 0 to 10000"},
        HostileCase{"LayerOutsideThePhysics", "gameplay.json", "/GameplaySettings/GroundLayer", 40,
                    "GameplaySettings.GroundLayer: expected a whole number from 0 to 31"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
