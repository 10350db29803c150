/*
 * Writes quest content as JSON text and parses it with the content loader, so the tests get their
 * quests the way a content file would give them. QuestJson fills one template per quest,
 * TestQuestsText joins the entries into a whole document, and TestQuests loads it. The quest tests
 * rely on these ids, goals, rewards and their order, so a change here shifts their expected
 * numbers.
 */
#pragma once
// A small quest content for the quest tests: three dailies drawn from a pool of four plus the
// tutorial quest, the complete-all quest (3), the days quest (goal 5), and levelled achievements
// with and without ContinueWithPreviousProgress. Header-only.

#include "engine/Content.h"
#include "metagame/quests/QuestContent.h"

#include <gtest/gtest.h>

#include <string>

namespace KavTest {

// The goals are pasted in as list text, such as "10, 25", and extra follows the closing bracket
// directly, so it must begin with a comma. The underscore in the description is where the goal
// appears, as in "Do 25 things".
inline std::string QuestJson(const std::string& id, const std::string& trigger, const std::string& goals,
                             const std::string& extra = {})
{
    return R"({"ID": ")" + id + R"(", "Description": "Do _ things", "Icon": ")" + id + R"(Icon", "Trigger": ")" +
           trigger + R"(", "RewardType": "Gems", "RewardValue": {"BaseValue": 10, "PerLevelValue": 5, "Calculation": "Add"},
            "Goals": [)" + goals + "]" + extra + "}";
}

// DailyTutorial is in the pool but not in the roll table.
inline std::string TestQuestsText()
{
    return R"({"DailyQuestCount": 3, "AllDailyQuests": [)" + QuestJson("DailyTutorial", "Tutorial", "1") + "," +
           QuestJson("DailyKills", "KillEnemies", "10") + "," + QuestJson("DailyGames", "StartGameplay", "1") + "," +
           QuestJson("DailyUpgrades", "PermanentUpgrades", "2") + "," +
           QuestJson("DailyBosses", "KillBosses", "5", R"(, "SaveEveryTrigger": 5)") + R"(],
      "DailyQuestRollTable": {"Name": "Daily", "Items": [
          {"Item": "DailyKills", "Frequency": 1, "RankRange": [1, -1]},
          {"Item": "DailyGames", "Frequency": 1, "RankRange": [1, -1]},
          {"Item": "DailyUpgrades", "Frequency": 1, "RankRange": [1, -1]},
          {"Item": "DailyBosses", "Frequency": 1, "RankRange": [1, -1]}]},
      "CompleteAllDailyQuest": )" + QuestJson("AllDaily", "CompleteDailyQuest", "3") + R"(,
      "CompleteAllDailyQuestDays": )" + QuestJson("AllDailyDays", "CompleteAllDailyQuests", "5") + R"(,
      "Achievements": [)" + QuestJson("Levels", "ReachLevel", "10, 25", R"(, "ContinueWithPreviousProgress": true)") +
           "," + QuestJson("Spending", "SpendGold", "10, 25") + "," + QuestJson("Bosses", "KillBosses", "1") +
           "," + QuestJson("Games", "StartGameplay", "2, 4", R"(, "RecordProgressWhenClaimable": false)") + R"(],
      "TutorialQuest": "DailyTutorial", "ReachLevelAchievement": "Levels"})";
}

// A load error fails the test through EXPECT and yields empty content, as ASSERT cannot be used in
// a function that returns a value.
inline Kav::Metagame::Quests::QuestContent TestQuests()
{
    auto loaded = Eng::LoadContentText<Kav::Metagame::Quests::QuestContent>(TestQuestsText(), "quests.json");
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return loaded.Ok() ? std::move(loaded).Value() : Kav::Metagame::Quests::QuestContent{};
}

} // namespace KavTest
