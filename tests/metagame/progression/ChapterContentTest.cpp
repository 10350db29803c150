// Chapters from content: the wave fields and roll tables a chapter carries, the checks that keep
// a wave playable, and the progression calls a run makes from chapter to chapter.

#include "engine/Content.h"
#include "gameplay/RunSceneFixture.h"
#include "gameplay/run/RunContent.h"
#include "metagame/progression/ProgressionSettings.h"

#include <nlohmann/json.hpp>

namespace {

using Kav::Metagame::Progression::e_GameplayType;
using Kav::Metagame::Progression::ProgressionSettings;

// One kind the tables can name.
Kav::Gameplay::Enemies::EnemyContent Enemies()
{
    // The roll tables resolve to the very objects that Find returns from this content, so a test
    // that reads the tables keeps the returned value in a local.
    return KavTest::LoadTestContent<Kav::Gameplay::Enemies::EnemyContent>(KavTest::TEST_ENEMIES, "enemies.json");
}

// A valid document, built afresh on each call so that a bad case can edit its own. Ch_A fills the
// wave fields and both tables; Ch_B leaves them out to show the defaults.
nlohmann::json Chapters()
{
    return nlohmann::json::parse(R"({"EndGameLevelOffsetAdd": 10, "Chapters": [
      {"LevelID": "Ch_A", "LevelName": "A", "GameplayType": "Ship", "StartingEnemyLevel": 3, "MaxLevel": 20,
       "Environment": {"Name": "Sea"},
       "BossEveryWave": 10, "EnemiesPerWave": [5, 8],
       "SpawnDelayMin": {"BaseValue": 1, "PerLevelValue": 0.1, "Calculation": "Add"},
       "SpawnDelayMax": {"BaseValue": 2},
       "EnemyRollTable": {"Name": "A", "Items": [{"Item": "Walker", "Frequency": 2, "RankRange": [1, -1]}]},
       "BossRollTable": {"Name": "AB", "Items": [{"Item": "Walker", "Frequency": 1, "RankRange": [10, -1]}]}},
      {"LevelID": "Ch_B", "LevelName": "B", "StartingEnemyLevel": 8, "MaxLevel": 25}]})");
}

std::string Load(const nlohmann::json& json, const Kav::Gameplay::Enemies::EnemyContent& enemies,
                 ProgressionSettings& progression)
{
    // Goes through text so that the loader does its own parsing. The result is the error line,
    // empty on success, and it begins with the file name passed here.
    return Kav::Gameplay::LoadChaptersText(json.dump(), "content/chapters.json", enemies, progression);
}

TEST(ChapterContentTest, ReadsTheWaveFieldsAndResolvesTheTablesToEnemyKinds)
{
    const auto enemies = Enemies();
    ProgressionSettings progression;
    ASSERT_EQ(Load(Chapters(), enemies, progression), "");
    const auto& chapter = progression.AllChapters[0];
    EXPECT_EQ(chapter.GameplayType, e_GameplayType::Ship);
    EXPECT_TRUE(chapter.IsMoving());
    EXPECT_EQ(chapter.EnemiesPerWave.x, 5);
    EXPECT_EQ(chapter.EnemiesPerWave.y, 8);
    EXPECT_EQ(chapter.Environment.Name, "Sea");
    EXPECT_EQ(chapter.SpawnDelayMin.PerLevelValue, 0.1f);
    ASSERT_EQ(chapter.EnemyRollTable().GetItems().size(), 1u);
    // Compares pointers, not names: the table must refer to the kind held in enemies and not to a
    // copy of it.
    EXPECT_EQ(chapter.EnemyRollTable().GetItems()[0].GetItem(), enemies.Find("Walker"));
    EXPECT_EQ(chapter.BossRollTable().GetItems()[0].GetRanks(), Eng::Vector2(10, -1));
    // The second chapter names no enemies: a quiet chapter with the defaults.
    EXPECT_EQ(progression.AllChapters[1].GameplayType, e_GameplayType::Tower);
    // The rule that x must be 1 or more does not refuse this chapter, although its EnemiesPerWave
    // is left at 0.
    EXPECT_EQ(progression.AllChapters[1].EnemiesPerWave.y, 0);
}

struct BadChapterCase {
    const char* Name;
    const char* JsonPointer;
    // A braced pair such as {8, 5} becomes a JSON array here, which is the form EnemiesPerWave has
    // in the file.
    nlohmann::json Value;
    const char* Error;
};

class BadChapterContentTest : public testing::TestWithParam<BadChapterCase> {};

TEST_P(BadChapterContentTest, StopsWithOneLineNamingFileAndField)
{
    nlohmann::json json = Chapters();
    // Assigning through the pointer replaces the value, or adds the field where the chapter has
    // none, as with GameplayType in Ch_B.
    json[nlohmann::json::json_pointer(GetParam().JsonPointer)] = GetParam().Value;
    ProgressionSettings progression;
    // The temporary enemies die at the end of this statement. That is enough here, since the error
    // text is read and the tables are not.
    EXPECT_EQ(Load(json, Enemies(), progression), GetParam().Error);
}

// Every case breaks one rule and leaves the rest valid, so the expected line is the one reported.
// [8, 5] fails on order; [0, 3] is in order but starts at 0; emptying the boss table is an error
// because Ch_A still has BossEveryWave at 10.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadChapterContentTest,
    testing::Values(
        BadChapterCase{"UnknownEnemy", "/Chapters/0/EnemyRollTable/Items/0/Item", "Ghost",
                       "content/chapters.json: Chapters[0].EnemyRollTable.Items[0].Item: expected the name of a "
                       "rollable asset (enemy, card, quest or roll table); \"Ghost\" is unknown"},
        BadChapterCase{"PerWaveReversed", "/Chapters/0/EnemiesPerWave", {8, 5},
                       "content/chapters.json: Chapters[0].EnemiesPerWave: expected [x, y] with x not above y"},
        BadChapterCase{"BossWithoutRegulars", "/Chapters/0/EnemiesPerWave", {0, 3},
                       "content/chapters.json: Chapters[0].EnemiesPerWave: expected [x, y] with x of 1 or more (a "
                       "boss comes after a regular spawn)"},
        BadChapterCase{"NoBossTable", "/Chapters/0/BossRollTable/Items", nlohmann::json::array(),
                       "content/chapters.json: Chapters[0].BossRollTable: expected a roll table with at least one "
                       "boss (BossEveryWave is not 0)"},
        BadChapterCase{"GameplayType", "/Chapters/1/GameplayType", "Boat",
                       "content/chapters.json: Chapters[1].GameplayType: expected Tower, Cart or Ship"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ChapterProgressionTest, SwitchingMovesOnUntilTheLastChapterThenTheEndGameOffsetRises)
{
    const auto enemies = Enemies();
    ProgressionSettings progression;
    ASSERT_EQ(Load(Chapters(), enemies, progression), "");
    EXPECT_EQ(progression.CurrentChapter().LevelID, "Ch_A");
    EXPECT_TRUE(progression.SwitchToNextChapter());
    EXPECT_EQ(progression.CurrentChapter().LevelID, "Ch_B");
    // On the last chapter the switch reports false and stays where it is. It does not raise the
    // offset itself, which is still 0 below; that takes a separate call.
    EXPECT_FALSE(progression.SwitchToNextChapter());
    EXPECT_EQ(progression.CurrentChapter().LevelID, "Ch_B");
    EXPECT_EQ(progression.EndGameLevelOffset(), 0);
    progression.IncreaseEndGameLevelOffset();
    progression.IncreaseEndGameLevelOffset();
    // Two steps of EndGameLevelOffsetAdd, which is 10 in this content: 0, 10, 20.
    EXPECT_EQ(progression.EndGameLevelOffset(), 20);
}

} // namespace
