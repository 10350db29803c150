// content/quests.json: the shipped file loads with the quests the game needs, and each kind of bad
// edit stops the start-up with one line naming the file and the field.

#include "gameplay/run/RunContent.h"
#include "metagame/quests/QuestContent.h"
#include "support/ContentEdit.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Kav::Metagame::Quests::QuestContent;
using Kav::Metagame::Quests::QUESTS_FILE;
using KavTest::ContentEditCase;

TEST(QuestContentTest, TheShippedQuestsLoadWithTheirSpecialQuests)
{
    auto loaded = Eng::LoadContentFile<QuestContent>(KAV_CONTENT_DIR, QUESTS_FILE);
    // Stops the test with the loader's message, since the value below is read only from a
    // successful load.
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const QuestContent& quests = loaded.Value();
    EXPECT_EQ(quests.DailyQuestCount, 3);
    // The table has to offer at least as many entries as DailyQuestCount, which is 3.
    EXPECT_GE(quests.DailyQuestRollTable.size(), 3u) << "enough quests for a daily set";
    EXPECT_FALSE(quests.CompleteAllDailyQuest.ID.empty());
    EXPECT_FALSE(quests.CompleteAllDailyQuestDays.ID.empty());
    const auto ids = quests.QuestIds();
    // The 2 stands for the two complete-all quests, which are kept outside both lists. The roll
    // table adds nothing, since its items name daily quests that are already counted.
    EXPECT_EQ(ids.size(), quests.Achievements.size() + quests.AllDailyQuests.size() + 2);
}

class QuestContentEditTest : public ::testing::TestWithParam<ContentEditCase> {};

TEST_P(QuestContentEditTest, NamesTheFileAndTheField)
{
    const ContentEditCase& edit = GetParam();
    // Compares the start of the message, so a case can leave out a long tail such as the remaining
    // trigger names after KillEnemies.
    EXPECT_THAT(KavTest::LoadErrorOfEdit<QuestContent>(std::string(QUESTS_FILE), edit),
                ::testing::StartsWith("content/quests.json: " + edit.Error));
}

// Each case gives a name, a text to find in the shipped file, its replacement and the expected
// error. The search texts include line breaks and indentation, and indexes such as
// AllDailyQuests[7] are places in that file, so reordering or reformatting it means updating the
// cases. TutorialMissing removes the comma along with the field to keep the JSON well formed. In
// GoalsNotGrowing the 2 after a 5 is reported at the later goal.
INSTANTIATE_TEST_SUITE_P(
    Edits, QuestContentEditTest,
    ::testing::Values(
        ContentEditCase{"TutorialNotDaily", R"("TutorialQuest": "DailyTutorial")", R"("TutorialQuest": "ReachLevel")",
                        "TutorialQuest: expected the ID of a daily quest"},
        ContentEditCase{"TutorialMissing", R"("TutorialQuest": "DailyTutorial",)", "",
                        "TutorialQuest: expected a string (missing)"},
        ContentEditCase{"ReachLevelNotAchievement", R"("ReachLevelAchievement": "ReachLevel")",
                        R"("ReachLevelAchievement": "DailyKillEnemies")",
                        "ReachLevelAchievement: expected the ID of an achievement"},
        ContentEditCase{"UnknownTrigger", R"("Trigger": "SpendGold")", R"("Trigger": "SpendMoney")",
                        "AllDailyQuests[7].Trigger: expected KillEnemies"},
        ContentEditCase{"UnknownRollItem", R"("Item": "DailySpendGold")", R"("Item": "Nothing")",
                        "DailyQuestRollTable.Items[6].Item: expected the ID of a daily quest"},
        ContentEditCase{"DuplicateId", R"("ID": "DailyKillHellDogs")", R"("ID": "DailyKillSkeletons")",
                        "AllDailyQuests[3].ID: expected a quest ID used by no other quest"},
        ContentEditCase{"GoalsNotGrowing", "5,\n        20,", "5,\n        2,",
                        "Achievements[2].Goals[2]: expected a goal above the one before"},
        ContentEditCase{"SaveEveryZero", R"("SaveEveryTrigger": 25)", R"("SaveEveryTrigger": 0)",
                        "Achievements[1].SaveEveryTrigger: expected a whole number of 1 or more"},
        ContentEditCase{"NoGoals", "[\n        150\n      ]", "[]",
                        "AllDailyQuests[1].Goals: expected an array of at least one goal"}),
    [](const ::testing::TestParamInfo<ContentEditCase>& info) { return std::string(info.param.Name); });

TEST(QuestContentTest, ABadQuestsFileStopsTheStartUpWithItsLine)
{
    KavTest::TempDir content;
    // The whole directory is copied because LoadRunContent reads the run's content from one place.
    // The edit then touches the copy and leaves the shipped files alone.
    std::filesystem::copy(KAV_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
    // Written after the copy, so that the edited file replaces the shipped one in the temporary
    // directory.
    content.WriteFile("quests.json", KavTest::ReplacedOnce(KavTest::ShippedContentText("quests.json"),
                                                           R"("TutorialQuest": "DailyTutorial")",
                                                           R"("TutorialQuest": "Nobody")"));
    Kav::Gameplay::RunContent run;
    // Compared in full: the line from the quests file comes out of the run content's loader
    // unchanged, with nothing added around it.
    EXPECT_EQ(Kav::Gameplay::LoadRunContent(content.Path(), run),
              "content/quests.json: TutorialQuest: expected the ID of a daily quest");
}

} // namespace
