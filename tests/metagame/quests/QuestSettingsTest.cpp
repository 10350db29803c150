// Quests over the real menu start-up on a save that survives restarts: levelled achievements with
// and without carried progress, the daily set drawn per UTC day by the wall clock (kept on the same
// day, redrawn on the next while an unfinished days quest stays), the complete-all chain, the
// store-every-n rule, the tutorial's silence and the surplus daily quests.

#include "metagame/currencies/PlayerData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/QuestsData.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/quests/QuestTestContent.h"
#include "metagame/state/MenuSceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Kav::Metagame::PersistantData;
using Kav::Metagame::PlayerCloudData;
using Kav::Metagame::Quests::e_QuestState;
using Kav::Metagame::Quests::e_QuestTrigger;
using Kav::Metagame::Quests::Quest;
using Kav::Metagame::Quests::QuestSettings;

// Scene number under which StartGame registers the menu builder and then loads it; both calls must
// use the same one.
constexpr int MENU_SCENE = 0;
// Written to "Tutorial_1" on each start unless a test passes another phase. With 0, as in the
// first-run test, no quest listens to its trigger.
constexpr int TUTORIAL_FINISHED = 3;

// One game process after another on the same save, each with its own engine and wall clock.
class QuestGameTest : public ::testing::Test {
protected:
    // The scene builder reads this through the captured fixture, so it has to outlive Game.
    Kav::Gameplay::RunContent Content = KavTest::TestRunContent();
    // The save between two games. It is only as new as the last StartGame, because a running game
    // works on its own store.
    Eng::MemoryPreferenceStore Saved;
    std::unique_ptr<KavTest::HeadlessEngine> Game;

    // The small quest set replaces the quests of the run content before any game is started, as
    // the menu is built from Content.
    QuestGameTest() { Content.Quests = KavTest::TestQuests(); }
    // Ends the last game while Content and Saved are still there.
    ~QuestGameTest() override { Game.reset(); }

    // Quits the running game (its save is kept) and starts the game at that UTC time.
    void StartGame(Platform::UtcTime now, int tutorialPhase = TUTORIAL_FINISHED, uint32_t seed = 7)
    {
        // The store belongs to the engine, so it is copied out before the engine is destroyed. On
        // the first start there is no game and Saved is still empty.
        if (Game) {
            Saved = Game->Store();
            Game.reset();
        }
        Game = std::make_unique<KavTest::HeadlessEngine>(seed, now);
        // The save has to be in place before the scene loads, since the start-up reads it.
        Game->Store() = Saved;
        // Set after the copy, so the phase asked for replaces whatever the save held.
        Game->Store().SetInt("Tutorial_1", tutorialPhase);
        Game->Engine().RegisterScene(
            MENU_SCENE, [this](Eng::Engine& engine) { Kav::Metagame::BuildMenuScene(engine, Content); });
        Game->Engine().LoadScene(MENU_SCENE);
        // Gives the start-up a second of game time to finish before a test looks at the quests.
        Game->Advance(1.0);
        ASSERT_NE(PersistantData::Instance, nullptr);
    }

    static QuestSettings& Quests() { return PersistantData::GetQuestSettings(); }
    // Looks the quest up in the running game. Tests call it again after each StartGame instead of
    // keeping a reference across a restart.
    static Quest& Find(const std::string& id)
    {
        Quest* quest = Quests().FindQuest(id);
        EXPECT_NE(quest, nullptr) << id;
        return *quest;
    }
    // Copies the ids as strings in slot order, so that a set can be compared with the one of a
    // later game.
    static std::vector<std::string> DailyIds()
    {
        std::vector<std::string> ids;
        for (const Quest* quest : Quests().CurrentDailyQuests)
            ids.push_back(quest->ID);
        return ids;
    }
    // Reports the trigger until the daily quest of that trigger is claimable.
    static void Complete(Quest& quest)
    {
        // Reports one event at a time and stops at the goal, so DailyKills takes ten reports from
        // 0. The quest must be listening, or its state does not change and the loop does not end.
        // Other quests on the same trigger count these events too.
        while (quest.QuestState == e_QuestState::Available)
            Quests().QuestTrigger(quest.Trigger, 1);
    }
    // Tests compare the balance before and after a claim, so the amount the player starts with
    // does not matter.
    static float Gems() { return PersistantData::GetPlayerData().Gems.Value; }
};

// One row of the levelling test: the quest id, the amount reported in a single event, and the
// progress expected once level 1 is claimed.
struct LevelCase {
    const char* Name;
    const char* Quest;
    int Progress;
    // Without carried progress the first goal is taken off, 12 - 10 = 2; with
    // ContinueWithPreviousProgress the total of 12 stays.
    int ShownAfterClaim;
};

TEST_F(QuestGameTest, ALevelledQuestShowsItsNextGoalCountedFromZeroOrFromTheStart)
{
    // Goals 10 and 25, claimed at 12.
    const LevelCase cases[] = {
        {"each level from 0", "Spending", 12, 2},
        {"totals from the first level", "Levels", 12, 12},
    };
    StartGame(KavTest::DefaultTestTime());
    for (const auto& [name, id, progress, shown] : cases) {
        SCOPED_TRACE(name);
        Quest& quest = Find(id);
        Quests().QuestTrigger(quest.Trigger, progress);
        ASSERT_EQ(quest.QuestState, e_QuestState::Claimable);
        const float gems = Gems();
        quest.ClaimQuestReward();
        EXPECT_EQ(Gems() - gems, 10.0f) << "level 1 pays the base value";
        EXPECT_EQ(quest.Level, 2);
        EXPECT_EQ(quest.CurrentProgress, shown);
        EXPECT_EQ(quest.Goal(), 25);
        EXPECT_EQ(quest.GUIDescription, "Do 25 things");
        // Either way the progress, 2 or 12, is below 25, so the claim leaves the quest open and
        // not claimable again at once.
        EXPECT_EQ(quest.QuestState, e_QuestState::Available);
        // BaseValue 10 plus one PerLevelValue of 5 gives 15 at level 2.
        EXPECT_EQ(quest.Reward(), 15.0f) << "the reward grows with the level";
    }

    // Both come back as they were after a restart.
    StartGame(KavTest::DefaultTestTime() + std::chrono::hours(1));
    EXPECT_EQ(Find("Spending").CurrentProgress, 2);
    EXPECT_EQ(Find("Levels").CurrentProgress, 12);
    EXPECT_EQ(Find("Levels").Level, 2);
}

TEST_F(QuestGameTest, ASingleGoalQuestIsCompletedWhenClaimedAndPaysOnce)
{
    StartGame(KavTest::DefaultTestTime());
    Quest& bosses = Find("Bosses");
    // A claim before the goal is reached must change nothing, neither state nor gems.
    bosses.ClaimQuestReward();
    EXPECT_EQ(bosses.QuestState, e_QuestState::Available) << "nothing to claim yet";
    Quests().QuestTrigger(e_QuestTrigger::KillBosses, 1);
    const float gems = Gems();
    bosses.ClaimQuestReward();
    // The second claim finds the quest Completed and pays nothing, so the gain stays at one reward
    // of 10.
    bosses.ClaimQuestReward();
    EXPECT_EQ(bosses.QuestState, e_QuestState::Completed);
    EXPECT_EQ(Gems() - gems, 10.0f);
    // A further event must not reopen a Completed quest.
    Quests().QuestTrigger(e_QuestTrigger::KillBosses, 1);
    EXPECT_EQ(bosses.QuestState, e_QuestState::Completed);
}

TEST_F(QuestGameTest, AClaimableQuestThatDoesNotRecordStopsCounting)
{
    StartGame(KavTest::DefaultTestTime());
    Quest& games = Find("Games"); // goals 2, 4; no recording while claimable
    // One report of 3 passes the goal of 2 and is counted whole, not cut off at the goal.
    Quests().QuestTrigger(e_QuestTrigger::StartGameplay, 3);
    EXPECT_EQ(games.CurrentProgress, 3);
    // The quest is now claimable, so these 5 are dropped for it.
    Quests().QuestTrigger(e_QuestTrigger::StartGameplay, 5);
    EXPECT_EQ(games.CurrentProgress, 3);
    games.ClaimQuestReward();
    // The surplus over the first goal carries over: 3 - 2 = 1. Had the 5 been recorded, it would
    // be 6.
    EXPECT_EQ(games.CurrentProgress, 1) << "level 2 counts from its own start";
}

TEST_F(QuestGameTest, TheDailySetIsKeptOnTheSameDayAndRedrawnOnTheNextWhileAnUnfinishedDaysQuestStays)
{
    const Platform::UtcTime morning = Eng::MakeUtcTime(2026, 3, 10, 8, 0, 0);
    StartGame(morning);
    const std::vector<std::string> first = DailyIds();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 3u) << "no quest twice";
    // DailyQuestIndex is the slot in the current set and has to match the position in the list.
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(Quests().CurrentDailyQuests[i]->DailyQuestIndex, static_cast<int>(i));
    // The stored day is the day of the year: 31 + 28 + 10 = 69 for 10 March 2026.
    EXPECT_EQ(PlayerCloudData::Quests()->DailyQuestsDay, 69);

    // A finished day: all three and the complete-all quest, which advances the days quest once.
    for (Quest* quest : Quests().CurrentDailyQuests)
        Complete(*quest);
    // Reaching the goals is enough here, as none of the three has been claimed yet.
    EXPECT_EQ(Quests().CompleteAllDailyQuest->QuestState, e_QuestState::Claimable);
    EXPECT_EQ(Quests().CompleteAllDailyQuestDays->CurrentProgress, 1);
    // One claim gives the next start a Completed state to bring back.
    Quests().CurrentDailyQuests[0]->ClaimQuestReward();

    // The same UTC day, late: the same set in the same order, the claim kept.
    StartGame(Eng::MakeUtcTime(2026, 3, 10, 23, 59, 0));
    EXPECT_EQ(DailyIds(), first);
    EXPECT_EQ(Quests().CurrentDailyQuests[0]->QuestState, e_QuestState::Completed);

    // After midnight UTC: everything daily starts over, the unfinished days quest keeps its day.
    StartGame(Eng::MakeUtcTime(2026, 3, 11, 0, 1, 0));
    EXPECT_EQ(PlayerCloudData::Quests()->DailyQuestsDay, 70);
    ASSERT_EQ(Quests().CurrentDailyQuests.size(), 3u);
    for (const Quest* quest : Quests().CurrentDailyQuests) {
        EXPECT_EQ(quest->QuestState, e_QuestState::Available) << quest->ID;
        EXPECT_EQ(quest->CurrentProgress, 0) << quest->ID;
    }
    // The complete-all quest stood at 3 and unclaimed the day before; the new day clears it all
    // the same.
    EXPECT_EQ(Quests().CompleteAllDailyQuest->CurrentProgress, 0);
    EXPECT_EQ(Quests().CompleteAllDailyQuest->QuestState, e_QuestState::Available);
    // At 1 of 5 the days quest is unfinished, so the new day leaves it alone.
    EXPECT_EQ(Quests().CompleteAllDailyQuestDays->CurrentProgress, 1);
    for (const Quest* quest : Quests().AllDailyQuests) {
        // A negative index means the quest is not in today's set. Quests that were drawn yesterday
        // but not today must not keep their old progress.
        if (quest->DailyQuestIndex < 0) {
            EXPECT_EQ(quest->CurrentProgress, 0) << "yesterday's " << quest->ID << " was reset";
        }
    }
}

TEST_F(QuestGameTest, ACompletedDaysQuestStartsOverOnTheNextDay)
{
    StartGame(Eng::MakeUtcTime(2026, 5, 1, 9, 0, 0));
    Quest& days = *Quests().CompleteAllDailyQuestDays;
    // One report of 5 meets the goal directly, without playing through five days.
    Quests().QuestTrigger(e_QuestTrigger::CompleteAllDailyQuests, 5);
    ASSERT_EQ(days.QuestState, e_QuestState::Claimable);
    // The claim is what makes the quest Completed, and a Completed days quest is the one that
    // starts over.
    days.ClaimQuestReward();
    ASSERT_EQ(days.QuestState, e_QuestState::Completed);

    StartGame(Eng::MakeUtcTime(2026, 5, 2, 9, 0, 0));
    EXPECT_EQ(Quests().CompleteAllDailyQuestDays->QuestState, e_QuestState::Available);
    EXPECT_EQ(Quests().CompleteAllDailyQuestDays->CurrentProgress, 0);
}

TEST_F(QuestGameTest, TheDayOfTheYearAYearLaterKeepsTheOldSet)
{
    StartGame(Eng::MakeUtcTime(2026, 6, 1, 9, 0, 0));
    const std::vector<std::string> first = DailyIds();
    // Neither 2026 nor 2027 is a leap year, so 1 June has the same day number in both, and the
    // stored set counts as today's.
    StartGame(Eng::MakeUtcTime(2027, 6, 1, 9, 0, 0)); // day 152 both years
    EXPECT_EQ(DailyIds(), first);
}

TEST_F(QuestGameTest, TheLastDailyQuestOfTheDayAdvancesCompleteAllOnceHoweverMuchItKeepsCounting)
{
    StartGame(KavTest::DefaultTestTime());
    // A copy of the list, so the three quests keep their places here while triggers and claims
    // run.
    std::vector<Quest*> set = Quests().CurrentDailyQuests;
    ASSERT_EQ(set.size(), 3u);
    Complete(*set[0]);
    Complete(*set[1]);
    set[0]->ClaimQuestReward();
    set[1]->ClaimQuestReward();
    Quest& all = *Quests().CompleteAllDailyQuest;
    // Each quest counted once, when it reached its goal; the two claims add nothing.
    EXPECT_EQ(all.CurrentProgress, 2);
    Complete(*set[2]);
    EXPECT_EQ(all.CurrentProgress, 3);
    EXPECT_EQ(all.QuestState, e_QuestState::Claimable);
    // The claimable last quest records on; neither the day nor the days quest count again.
    for (int i = 0; i < 20; ++i)
        Quests().QuestTrigger(set[2]->Trigger, 1);
    EXPECT_EQ(all.CurrentProgress, 3);
    EXPECT_EQ(Quests().CompleteAllDailyQuestDays->CurrentProgress, 1);
    // The two claimed quests no longer count, and the days quest at 1 of 5 is not claimable.
    EXPECT_EQ(Quests().ClaimableDailyCount(), 2) << "the last daily quest and the complete-all quest";
}

TEST_F(QuestGameTest, ProgressIsStoredEveryNEventsSoAQuitLosesTheRest)
{
    StartGame(KavTest::DefaultTestTime());
    // Make the every-five quest a daily one.
    Quest& bosses = Find("DailyBosses");
    // The draw takes three of four, so DailyBosses may be left out. It then takes the last slot,
    // index 2, after the quest there is reset, which keeps the set at three. The restart at the
    // same time loads this set from the save.
    if (!bosses.IsCurrentDailyQuest()) {
        Quests().CurrentDailyQuests.back()->ResetQuest();
        bosses.SetAsCurrentDailyQuest(2);
        StartGame(KavTest::DefaultTestTime());
    }
    Quest& daily = Find("DailyBosses");
    ASSERT_TRUE(daily.IsCurrentDailyQuest());
    const int before = Find("Bosses").TotalProgress(); // the single-goal boss achievement stores every event
    // Four events are one short of the five after which DailyBosses is stored.
    for (int i = 0; i < 4; ++i)
        Quests().QuestTrigger(e_QuestTrigger::KillBosses, 1);
    EXPECT_EQ(daily.CurrentProgress, 4);
    StartGame(KavTest::DefaultTestTime() + std::chrono::minutes(5));
    EXPECT_EQ(Find("DailyBosses").CurrentProgress, 0) << "four events were never stored";
    // The achievement has a goal of 1, so this also shows that it goes on counting while
    // claimable.
    EXPECT_EQ(Find("Bosses").TotalProgress(), before + 4);
    // Progress begins at 0 again, so the fifth event stores 5.
    for (int i = 0; i < 5; ++i)
        Quests().QuestTrigger(e_QuestTrigger::KillBosses, 1);
    StartGame(KavTest::DefaultTestTime() + std::chrono::minutes(10));
    EXPECT_EQ(Find("DailyBosses").CurrentProgress, 5);
}

TEST_F(QuestGameTest, DuringTheFirstRunNoQuestListensAndTheTutorialQuestOpensTheFirstSet)
{
    StartGame(KavTest::DefaultTestTime(), 0);
    for (e_QuestTrigger trigger : {e_QuestTrigger::KillEnemies, e_QuestTrigger::StartGameplay,
                                   e_QuestTrigger::CompleteDailyQuest, e_QuestTrigger::ReachLevel})
        EXPECT_EQ(Quests().ListenerCount(trigger), 0u) << static_cast<int>(trigger);
    // No quest hears this report, but the settings still add it to the reported total checked at
    // the end.
    Quests().QuestTrigger(e_QuestTrigger::StartGameplay, 1);
    EXPECT_EQ(Find("Games").CurrentProgress, 0);
    ASSERT_FALSE(Quests().CurrentDailyQuests.empty());
    // The tutorial quest takes slot 0 and is claimable from the start.
    EXPECT_EQ(Quests().CurrentDailyQuests[0], Quests().TutorialQuest);
    EXPECT_EQ(Quests().TutorialQuest->QuestState, e_QuestState::Claimable);
    // The finished tutorial quest already counts as one of the three for the day.
    EXPECT_EQ(Quests().CompleteAllDailyQuest->CurrentProgress, 1);
    // It fills one of the three places and is not added on top of them.
    EXPECT_EQ(Quests().CurrentDailyQuests.size(), 3u);
    EXPECT_EQ(Quests().ReportedProgress(e_QuestTrigger::StartGameplay), 1) << "reports are still counted";
}

TEST_F(QuestGameTest, MoreThanThreeStoredDailyQuestsResetTheSurplus)
{
    StartGame(KavTest::DefaultTestTime());
    for (const char* id : {"DailyKills", "DailyGames", "DailyUpgrades", "DailyBosses"}) {
        // The sixth letter tells DailyBosses from the others: it gets index 3, the rest share 0.
        Find(id).SetAsCurrentDailyQuest(id[5] == 'B' ? 3 : 0);
    }
    StartGame(KavTest::DefaultTestTime() + std::chrono::minutes(1));
    EXPECT_EQ(Quests().CurrentDailyQuests.size(), 3u);
    // Counted over the whole pool, because a quest outside the list could still carry an index
    // that the list size would not show.
    int current = 0;
    for (const Quest* quest : Quests().AllDailyQuests)
        current += quest->IsCurrentDailyQuest() ? 1 : 0;
    EXPECT_EQ(current, 3);
    EXPECT_EQ(Find("DailyBosses").DailyQuestIndex, -1) << "the fourth in pool order is reset";
}

TEST_F(QuestGameTest, EveryQuestOfTheContentIsInTheSaveCatalogue)
{
    StartGame(KavTest::DefaultTestTime());
    const std::vector<std::string> expected = Content.Quests.QuestIds();
    const auto& catalogue = PlayerCloudData::Catalogue().QuestIds;
    EXPECT_EQ(catalogue, expected);
    // The first achievement leads and the days quest closes the list, so the order of the ids is
    // checked too.
    EXPECT_EQ(expected.front(), "Levels");
    EXPECT_EQ(expected.back(), "AllDailyDays");
}

} // namespace

namespace {

// The shipped content through the real start-up: every quest is in the save catalogue, and a
// changed quest is found again by the next game on the same save.
TEST(ShippedQuestsStartUpTest, EveryQuestIsCataloguedAndAChangedQuestSurvivesARestart)
{
    Kav::Gameplay::RunContent content;
    const std::string error = Kav::Gameplay::LoadRunContent(KAV_CONTENT_DIR, content);
    ASSERT_TRUE(error.empty()) << error;
    Eng::MemoryPreferenceStore saved;
    // Plays one game on the save: the engine lives only for this call, and the store is copied
    // back before it goes.
    const auto play = [&](Platform::UtcTime now, const std::function<void()>& inGame) {
        KavTest::HeadlessEngine game(3, now);
        game.Store() = saved;
        game.Store().SetInt("Tutorial_1", TUTORIAL_FINISHED);
        game.Engine().RegisterScene(MENU_SCENE,
                                    [&](Eng::Engine& engine) { Kav::Metagame::BuildMenuScene(engine, content); });
        game.Engine().LoadScene(MENU_SCENE);
        game.Advance(1.0);
        ASSERT_NE(PersistantData::Instance, nullptr);
        inGame();
        saved = game.Store();
    };

    const Platform::UtcTime day = Eng::MakeUtcTime(2026, 7, 1, 10, 0, 0);
    // Kept as an id, because the second game has quest objects of its own.
    std::string reachLevel;
    play(day, [&] {
        EXPECT_EQ(PlayerCloudData::Catalogue().QuestIds, content.Quests.QuestIds());
        EXPECT_EQ(PlayerCloudData::Quests()->AllQuests.size(), content.Quests.QuestIds().size());
        Quest& quest = *PersistantData::GetQuestSettings().ReachLevelAchievement;
        reachLevel = quest.ID;
        // Reports exactly the first goal, so one claim leads to level 2.
        PersistantData::GetQuestSettings().QuestTrigger(e_QuestTrigger::ReachLevel, quest.Goal());
        quest.ClaimQuestReward();
        ASSERT_EQ(quest.Level, 2);
    });
    play(day + std::chrono::hours(2), [&] {
        const Quest* quest = PersistantData::GetQuestSettings().FindQuest(reachLevel);
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->Level, 2);
        // Only the first goal was ever reported, so the total equals it. This relies on the level
        // achievement being first in the shipped list.
        EXPECT_EQ(quest->TotalProgress(), content.Quests.Achievements.front().Goals.front());
    });
}

} // namespace
