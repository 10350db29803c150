// What the menu start derives from the saved best level and claims: which chapters are unlocked,
// cleared and current, each reward's state, the first unclaimed reward; claiming a reward (its
// payment, its popup entries, its saved claim) and the super-speed offer computed for the current
// chapter.

#include "gameplay/RunSceneFixture.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/rewards/RewardData.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/rewards/GUIRewardPopup.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using Kav::Metagame::PersistantData;
using Kav::Metagame::Progression::ChapterSettings;
using Kav::Metagame::Progression::e_ChapterRewardState;
using Kav::Metagame::Progression::ProgressionSettings;

// Chapters of 50, 60 and 70 levels. Rewards at 10/20/50, 70/90/110, 130/150/180; the second
// reward of the first chapter pays 25 gems alone.
const char* const CHAPTERS = R"({
  "EndGameLevelOffsetAdd": 0,
  "SuperSpeed": {"UnlocksWhenReachingLevel": 40, "ExpMultiplier": 1.5, "GoldMultiplier": 2},
  "Chapters": [
    {"LevelID": "A", "LevelName": "First", "StartingEnemyLevel": 0, "MaxLevel": 50,
     "ChapterRewards": [{"RequiredLevel": 10, "Gold": 100, "SuperSpeed": 2, "SmallKeys": 1},
                        {"RequiredLevel": 20, "Gems": 25}, {"RequiredLevel": 50, "Gold": 300}]},
    {"LevelID": "B", "LevelName": "Second", "StartingEnemyLevel": 0, "MaxLevel": 60,
     "ChapterRewards": [{"RequiredLevel": 70, "Gold": 1}, {"RequiredLevel": 90, "Gold": 1},
                        {"RequiredLevel": 110, "Gold": 1}]},
    {"LevelID": "C", "LevelName": "Third", "StartingEnemyLevel": 0, "MaxLevel": 70,
     "ChapterRewards": [{"RequiredLevel": 130, "Gold": 1}, {"RequiredLevel": 150, "Gold": 1},
                        {"RequiredLevel": 180, "Gold": 1}]}
  ]
})";

class ChapterMenuStartTest : public KavTest::RunSceneFixture {
protected:
    ChapterMenuStartTest()
    {
        // The chapters are replaced before a test loads its first scene, because the menu works on
        // a copy of the content. The check is an EXPECT since gtest's ASSERT macros cannot be used
        // in a constructor.
        const std::string error =
            Kav::Gameplay::LoadChaptersText(CHAPTERS, "chapters.json", Content.Enemies, Content.Progression);
        EXPECT_EQ(error, "");
    }

    // The sections stay loaded across scene loads: a later start sees the in-memory save.
    void StartMenuWithBest(int best)
    {
        // With the game section already in memory, a value put in the store would go unseen, so
        // the best is then set on the section. Before the first load there is no section and the
        // store is the place to write.
        if (Kav::Metagame::GameData* game = Kav::Metagame::PlayerCloudData::Game())
            game->SaveMaxLevelReachedNew(best);
        else
            Store().SetInt("maxReachedLevel", best);
        // Comes after the best is written, since the menu start derives unlocks, rewards and the
        // offer from the saved value as it loads.
        LoadMenu();
    }
    // Reads the registry's progression and not Content.Progression: the marks and states that the
    // menu start derives are set on the registry's copy.
    ProgressionSettings& Progression() { return PersistantData::GetProgressionSettings(); }
    ChapterSettings& Chapter(int i) { return Progression().AllChapters[static_cast<std::size_t>(i)]; }
    // Flattens the rewards to nine values, chapter by chapter. With three rewards to a chapter,
    // reward r of chapter c sits at 3 * c + r, so the reward at level 70 is value 3.
    std::vector<e_ChapterRewardState> States()
    {
        std::vector<e_ChapterRewardState> states;
        for (const auto& chapter : Progression().AllChapters)
            for (const auto& reward : chapter.ChapterRewards)
                states.push_back(reward.State());
        return states;
    }
};

using L = e_ChapterRewardState;

struct UnlockCase {
    const char* Name;
    int Best;
    // Zero-based index of the chapter the menu should show as current.
    int Current;
    std::vector<bool> Unlocked;
    std::vector<bool> Cleared;
    // Nine states in the order that States() gives them, three for each chapter in turn.
    std::vector<e_ChapterRewardState> States;
};

// gtest finds this by the argument's type and prints the case name on a failure; without it the
// parameter would be shown as raw bytes.
void PrintTo(const UnlockCase& c, std::ostream* out) { *out << c.Name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class ChapterUnlockTest : public ChapterMenuStartTest, public testing::WithParamInterface<UnlockCase> {};

TEST_P(ChapterUnlockTest, MenuStartDerivesMarksCurrentChapterAndRewardStates)
{
    const UnlockCase& c = GetParam();
    StartMenuWithBest(c.Best);
    // Levels count on from chapter to chapter, so the three end at 50, 110 and 180. A best of 500
    // is past them all and the index stays on the last chapter, 2, instead of running off the end.
    EXPECT_EQ(Progression().CurrentChapterIndex(), c.Current);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Chapter(i).ChapterUnlocked(), c.Unlocked[static_cast<std::size_t>(i)]) << "chapter " << i;
        EXPECT_EQ(Chapter(i).ChapterCleared(), c.Cleared[static_cast<std::size_t>(i)]) << "chapter " << i;
    }
    // Required levels are on the same running count as the best: 75 is above 10, 20, 50 and 70 but
    // not above 90, which makes four rewards claimable.
    EXPECT_EQ(States(), c.States);
    // Links point at the registry's own chapters.
    EXPECT_EQ(Chapter(0).PreviousChapter(), nullptr);
    EXPECT_EQ(Chapter(0).NextChapter(), &Chapter(1));
    EXPECT_EQ(Chapter(2).PreviousChapter(), &Chapter(1));
    EXPECT_EQ(Chapter(2).NextChapter(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Bests, ChapterUnlockTest,
    testing::Values(
        UnlockCase{"NewPlayer", 0, 0, {true, false, false}, {false, false, false},
                   {L::Locked, L::Locked, L::Locked, L::Locked, L::Locked, L::Locked, L::Locked, L::Locked, L::Locked}},
        // Equal to a required level is not enough: strictly greater is needed.
        UnlockCase{"EqualToARequiredLevel", 20, 0, {true, false, false}, {false, false, false},
                   {L::Claimable, L::Locked, L::Locked, L::Locked, L::Locked, L::Locked, L::Locked, L::Locked,
                    L::Locked}},
        // 50 < 75 clears the first chapter; 110 >= 75 does not clear the second.
        UnlockCase{"SecondChapterCurrent", 75, 1, {true, true, false}, {true, false, false},
                   {L::Claimable, L::Claimable, L::Claimable, L::Claimable, L::Locked, L::Locked, L::Locked,
                    L::Locked, L::Locked}},
        UnlockCase{"PastEveryChapter", 500, 2, {true, true, true}, {true, true, true},
                   {L::Claimable, L::Claimable, L::Claimable, L::Claimable, L::Claimable, L::Claimable,
                    L::Claimable, L::Claimable, L::Claimable}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ChapterMenuStartTest, CurrentRewardIsTheFirstUnclaimedOneAndNullWhenAllAreClaimed)
{
    StartMenuWithBest(0);
    ASSERT_NE(Progression().CurrentRewardData(), nullptr);
    EXPECT_EQ(Progression().CurrentRewardData(), &Chapter(0).ChapterRewards[0]) << "a locked reward counts";

    // The claims are written to the save and not to the reward objects, so the states and the
    // current reward follow at the next menu start.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Kav::Metagame::PlayerCloudData::Game()->SaveChapterRewardAsClaimed(c, r);
    // 500 is above every required level, so no reward is locked here and the null comes from the
    // claims alone.
    StartMenuWithBest(500);
    EXPECT_EQ(Progression().CurrentRewardData(), nullptr);
}

// The registry holds a copy of the content; a copy must not point into the chapters it came from.
TEST_F(ChapterMenuStartTest, ACopyLinksItsOwnChaptersAndCurrentReward)
{
    StartMenuWithBest(75);
    // The links are pointers into the AllChapters vector. Copied as they are, they would still
    // lead to the registry's chapters and would dangle once those were gone.
    const ProgressionSettings copy = Progression();
    EXPECT_EQ(copy.AllChapters[0].NextChapter(), &copy.AllChapters[1]);
    EXPECT_EQ(copy.AllChapters[1].PreviousChapter(), &copy.AllChapters[0]);
    EXPECT_EQ(copy.AllChapters[2].NextChapter(), nullptr);
    EXPECT_EQ(copy.CurrentRewardData(), &copy.AllChapters[0].ChapterRewards[0]);

    ProgressionSettings offer = Progression();
    // The chapter passed in belongs to the copy, so the settings must look among the copy's own
    // chapters to find it. The two before it have 50 and 60 levels, which gives the 110 below.
    offer.SuperSpeedSettings.SetupSuperSpeedData(&offer.AllChapters[2]);
    EXPECT_EQ(offer.SuperSpeedSettings.StartingLevel(), 110) << "the copy's own chapters are summed";
    // This error would show that the copied settings still searched the chapters they were copied
    // from.
    EXPECT_FALSE(Log().Contains(Eng::e_LogLevel::Error, "not a chapter of its progression"));
}

TEST_F(ChapterMenuStartTest, ClaimedRewardsAreSkippedInChapterThenRewardOrder)
{
    // A claim is saved under the chapter's LevelID and the reward's zero-based index. The keys go
    // into the store before the first menu start, which is when they are read.
    Store().SetInt("A_Reward_0", 1);
    Store().SetInt("A_Reward_1", 1);
    Store().SetInt("A_Reward_2", 1);
    Store().SetInt("B_Reward_1", 1);
    StartMenuWithBest(100);
    // The three rewards of A are claimed, and so is the middle one of B. The search takes the
    // first gap, index 0 of B, and does not go on from the last claim.
    EXPECT_EQ(Progression().CurrentRewardData(), &Chapter(1).ChapterRewards[0]);
    // A best of 100 is above this reward's level of 90, so it would be claimable without the saved
    // claim: claimed goes before claimable.
    EXPECT_EQ(Chapter(1).ChapterRewards[1].State(), L::Claimed);
}

TEST_F(ChapterMenuStartTest, TwentyFiveGemsPayOnceQueueOneEntryAndTheClaimSurvivesTheNextMenuStart)
{
    StartMenuWithBest(30);
    auto* popupObject = Engine().CreateGameObject("Popup");
    auto* popup = popupObject->AddComponent<Kav::Metagame::GUI::GUIRewardPopup>();
    // The popup has to be set up before the claim, which takes no popup as an argument and yet
    // queues its entries in this one.
    popup->InitializeRewardPopup();
    // Drops what the menu start may have recorded, so that the counts below belong to the claim.
    Kav::Analytics::AnalyticsManager::ClearRecorded();
    const float gemsBefore = PersistantData::GetPlayerData().Gems.Value;

    Chapter(0).ChapterRewards[1].ClaimChapterReward();

    EXPECT_EQ(PersistantData::GetPlayerData().Gems.Value, gemsBefore + 25.0f);
    ASSERT_EQ(popup->QueuedRewards(), 1u);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->SingleView().Label, "Gems");
    EXPECT_EQ(popup->SingleView().Value, "x25");
    const auto& events = Kav::Analytics::AnalyticsManager::ResourceEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].ItemId, "Chapter Reward 1");
    EXPECT_EQ(events[0].ItemType, "LevelProgression");
    EXPECT_EQ(events[0].Amount, 25.0f);
    // The claim is in the store right after the call, with no separate save by the caller.
    EXPECT_EQ(Store().GetInt("A_Reward_1", 0), 1);

    // The next process reads the save afresh.
    Kav::Metagame::PlayerCloudData::ClearSlots();
    // Had the sections stayed in memory, this start would show the claim even if it had not been
    // saved; with the slots cleared the state must come from the store.
    StartMenuWithBest(30);
    EXPECT_EQ(Chapter(0).ChapterRewards[1].State(), L::Claimed);
    // Claims are kept for each reward on its own: the first reward, at level 10, is untouched and
    // still claimable with a best of 30.
    EXPECT_EQ(Chapter(0).ChapterRewards[0].State(), L::Claimable);
}

TEST_F(ChapterMenuStartTest, ClaimingPaysEveryCurrencyInOrderAndMovesTheCurrentRewardFirst)
{
    StartMenuWithBest(30);
    auto* popup = Engine().CreateGameObject("Popup")->AddComponent<Kav::Metagame::GUI::GUIRewardPopup>();
    popup->InitializeRewardPopup();
    Kav::Analytics::AnalyticsManager::ClearRecorded();
    // What the play screen's current reward is when the popup opens (in the menu scene every
    // shown popup passes the transfer hook first).
    const Kav::Metagame::Progression::ChapterRewardData* currentWhenShown = nullptr;
    int shows = 0;
    // The hook runs while the popup is being shown, so it sees the progression as it stands at
    // that moment. It captures locals by reference and must not outlive them.
    Kav::Metagame::GUI::GUIPopupWindow::SetTransferPopupHook([&](Kav::Metagame::GUI::GUIPopupWindow&) {
        ++shows;
        currentWhenShown = Progression().CurrentRewardData();
    });

    Chapter(0).ChapterRewards[0].ClaimChapterReward();
    // Taken out straight after the claim: the hook is static and would otherwise keep references
    // to this test's locals, and a later show would add to the count.
    Kav::Metagame::GUI::GUIPopupWindow::SetTransferPopupHook({});

    // Three currencies are paid, but the popup is shown once and the entries wait in its queue.
    EXPECT_EQ(shows, 1);
    // The claim is marked and the current reward moved on before the popup is shown, so a screen
    // that refreshes at that point already sees the next reward.
    EXPECT_EQ(currentWhenShown, &Chapter(0).ChapterRewards[1]);
    // Gold, small keys and super speed make one event each; the reward pays no gems, so none is
    // sent for them.
    EXPECT_EQ(Kav::Analytics::AnalyticsManager::ResourceEvents().size(), 3u) << "no event for zero amounts";
    // The entry on view still counts as queued: the number is 3 before the first press of
    // continue.
    ASSERT_EQ(popup->QueuedRewards(), 3u);
    std::vector<std::string> labels{popup->SingleView().Label};
    // Continue moves on to the next queued entry, so two presses bring up the second and third.
    popup->OnButtonContinue();
    labels.push_back(popup->SingleView().Label);
    popup->OnButtonContinue();
    labels.push_back(popup->SingleView().Label);
    // The order is that of the claim code, not of the content: the JSON lists SuperSpeed before
    // SmallKeys, but the key is shown first.
    EXPECT_THAT(labels, testing::ElementsAre("Gold", "Silver Key<br><size=70%><color=yellow>Unlocks chest in Store",
                                             "Super Speed"));
    EXPECT_EQ(PersistantData::GetPlayerData().SmallKeys.Value, 1.0f);
    EXPECT_EQ(PersistantData::GetPlayerData().SuperSpeed.Value, 2.0f);
}

TEST_F(ChapterMenuStartTest, ClaimingALockedOrClaimedRewardDoesNothing)
{
    StartMenuWithBest(30);
    Kav::Analytics::AnalyticsManager::ClearRecorded();
    // Needs a best above 50, so it is locked at 30.
    auto& locked = Chapter(0).ChapterRewards[2];
    locked.ClaimChapterReward();
    EXPECT_EQ(locked.State(), L::Locked);

    auto& claimable = Chapter(0).ChapterRewards[1];
    claimable.ClaimChapterReward();
    const auto eventsAfterFirst = Kav::Analytics::AnalyticsManager::ResourceEvents().size();
    claimable.ClaimChapterReward();
    EXPECT_EQ(Kav::Analytics::AnalyticsManager::ResourceEvents().size(), eventsAfterFirst);
    // The events were cleared before both claims, so a total of 1 also shows that the locked
    // reward sent none.
    EXPECT_EQ(eventsAfterFirst, 1u);
    EXPECT_EQ(Store().GetInt("A_Reward_2", 0), 0);
}

TEST_F(ChapterMenuStartTest, SuperSpeedStaysLockedBelowItsLevelAndInTheFirstChapter)
{
    // 39 fails on both counts, one below the unlock level of 40 and inside the first chapter's 50
    // levels. The 45 below passes the level and fails on the chapter alone.
    StartMenuWithBest(39);
    EXPECT_FALSE(Progression().SuperSpeedSettings.IsUnlocked());
    StartMenuWithBest(45); // high enough, but the first chapter is current
    EXPECT_FALSE(Progression().SuperSpeedSettings.IsUnlocked());
    StartMenuWithBest(75);
    EXPECT_TRUE(Progression().SuperSpeedSettings.IsUnlocked());
    EXPECT_EQ(Progression().SuperSpeedSettings.StartingChapter(), 1);
    // The run would start after the levels of the chapters skipped, here the 50 of the first.
    EXPECT_EQ(Progression().SuperSpeedSettings.StartingLevel(), 50);
    // Unlocked means offered, not chosen: the flag stays off until ActivateSuperSpeedUsage is
    // called.
    EXPECT_FALSE(Progression().SuperSpeedSettings.UseSuperSpeed());
}

TEST_F(ChapterMenuStartTest, ASuperSpeedRunStartsAtTheCurrentChapterWithTheOffer)
{
    const char* const twenties = R"({"EndGameLevelOffsetAdd": 0, "SuperSpeed": {"UnlocksWhenReachingLevel": 30},
      "Chapters": [{"LevelID": "A", "LevelName": "A", "StartingEnemyLevel": 0, "MaxLevel": 20},
                   {"LevelID": "B", "LevelName": "B", "StartingEnemyLevel": 0, "MaxLevel": 20},
                   {"LevelID": "C", "LevelName": "C", "StartingEnemyLevel": 0, "MaxLevel": 20}]})";
    // Replaces the chapters loaded by the fixture's constructor. It has to come before the menu
    // start, which is when the registry's copy is used.
    ASSERT_EQ(Kav::Gameplay::LoadChaptersText(twenties, "chapters.json", Content.Enemies, Content.Progression), "");
    StartMenuWithBest(45);
    auto& superSpeed = Progression().SuperSpeedSettings;
    ASSERT_TRUE(superSpeed.IsUnlocked());
    // The chapters end at 20, 40 and 60. A best of 45 clears the first two, so the third is
    // current and the start level is 20 + 20 = 40.
    EXPECT_EQ(superSpeed.StartingChapter(), 2);
    EXPECT_EQ(superSpeed.StartingLevel(), 40);
    const float exp = superSpeed.StartingExp();
    // Without this, the comparison with the run's exp further down could hold with both at 0.
    ASSERT_GT(exp, 0.0f);

    // The choice is made before the run starts, since the start is where chapter, level, exp and
    // gold are taken from the offer.
    superSpeed.ActivateSuperSpeedUsage();
    StartRun();
    EXPECT_EQ(Progression().CurrentChapter().LevelID, "C");
    EXPECT_EQ(Run().CurrentLevel(), 40);
    EXPECT_EQ(Stats().Exp.Value, exp);
    EXPECT_EQ(Stats().CollectedGold.Value, superSpeed.StartingGold());

    // Back in the menu the choice is dropped.
    LoadMenu();
    EXPECT_FALSE(Progression().SuperSpeedSettings.UseSuperSpeed());
}

// Two skipped chapters of 2 levels; enemy curves of the run content, level 1 at their base: gold
// per wave 9 + level, gold per boss 45 + 5 x level, exp per kill 1 + level. Tower at its base
// values: gold gain 1, gold per level 2, exp gain 1, exp per level 5.
TEST_F(ChapterMenuStartTest, SuperSpeedSumsTheSkippedLevelsGoldAndExp)
{
    // EnemiesPerWave [2, 7] has a half spread of exactly 2.5, so the rounding shows in the sum. A
    // sets no BossEveryWave, so the one boss comes from B. B's StartingEnemyLevel raises the enemy
    // levels behind its exp and boss gold, while its wave gold goes by the plain levels 3 and 4.
    const char* const small = R"({"EndGameLevelOffsetAdd": 0,
      "SuperSpeed": {"UnlocksWhenReachingLevel": 1, "ExpMultiplier": 1.5, "GoldMultiplier": 2},
      "Chapters": [
        {"LevelID": "A", "LevelName": "First", "StartingEnemyLevel": 0, "MaxLevel": 2, "EnemiesPerWave": [2, 7],
         "EnemyRollTable": {"Name": "A", "Items": [{"Item": "Walker", "Frequency": 1, "RankRange": [1, -1]}]}},
        {"LevelID": "B", "LevelName": "Second", "StartingEnemyLevel": 3, "MaxLevel": 2, "BossEveryWave": 2,
         "EnemiesPerWave": [1, 1],
         "EnemyRollTable": {"Name": "B", "Items": [{"Item": "Walker", "Frequency": 1, "RankRange": [1, -1]}]},
         "BossRollTable": {"Name": "BB", "Items": [{"Item": "Walker", "Frequency": 1, "RankRange": [1, -1]}]}},
        {"LevelID": "C", "LevelName": "Third", "StartingEnemyLevel": 0, "MaxLevel": 5}]})";
    ASSERT_EQ(Kav::Gameplay::LoadChaptersText(small, "chapters.json", Content.Enemies, Content.Progression), "");
    StartMenuWithBest(5); // chapters A and B cleared: C current
    const auto& superSpeed = Progression().SuperSpeedSettings;
    ASSERT_TRUE(superSpeed.IsUnlocked());
    EXPECT_EQ(superSpeed.StartingChapter(), 2);
    // Both skipped chapters have 2 levels. The StartingEnemyLevel of B does not count here.
    EXPECT_EQ(superSpeed.StartingLevel(), 4);
    // Gold: levels 1..4 at (9 + L) + 2 = 12+13+14+15 = 54, plus the boss at j = 0 of B (level 3,
    // enemy level 6): 45 + 30 = 75; 129 x 2 = 258.
    EXPECT_EQ(superSpeed.StartingGold(), 258.0f);
    // Exp: A has n = 2 + round(2.5) = 4 (halves to even) at enemy levels 1 and 2: 2x4+5 + 3x4+5 =
    // 30; B has n = 1 at enemy levels 6 and 7 (its StartingEnemyLevel 3 + L): (7+5) + (8+5) = 25,
    // plus the boss 7 x 50 = 350; 405 x 1.5.
    EXPECT_FLOAT_EQ(superSpeed.StartingExp(), 405.0f * 1.5f);
    // The log gives the sums before the multipliers, 405 and 129, where the getters give them
    // multiplied.
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "Starting on Third || At level: 4 || EXP: 405 || Gold: 129"));
}

TEST(ChapterRewardContentTest, AChapterWithOtherThanThreeRewardsIsRefusedNamingTheField)
{
    const auto enemies =
        KavTest::LoadTestContent<Kav::Gameplay::Enemies::EnemyContent>(KavTest::TEST_ENEMIES, "enemies.json");
    ProgressionSettings progression;
    const char* const two = R"({"EndGameLevelOffsetAdd": 0, "Chapters": [{"LevelID": "A", "LevelName": "A",
      "StartingEnemyLevel": 0, "MaxLevel": 5, "ChapterRewards": [{"RequiredLevel": 1}, {"RequiredLevel": 2}]}]})";
    EXPECT_EQ(Kav::Gameplay::LoadChaptersText(two, "content/chapters.json", enemies, progression),
              "content/chapters.json: Chapters[0].ChapterRewards: expected an array of exactly 3 rewards");
    // This chapter has its three rewards, so it passes the count check and is refused for the
    // negative amount.
    const char* const negative = R"({"EndGameLevelOffsetAdd": 0, "Chapters": [{"LevelID": "A", "LevelName": "A",
      "StartingEnemyLevel": 0, "MaxLevel": 5, "ChapterRewards": [{"RequiredLevel": 1, "Gems": -1},
      {"RequiredLevel": 2}, {"RequiredLevel": 3}]}]})";
    EXPECT_EQ(Kav::Gameplay::LoadChaptersText(negative, "content/chapters.json", enemies, progression),
              "content/chapters.json: Chapters[0].ChapterRewards[0].Gems: expected a whole number of 0 or more");
}

} // namespace

namespace {

// The shipped chapters: three rewards each, inside the chapter's global level range and rising,
// and super-speed charges from the end of the first chapter on, when super speed unlocks.
TEST(ShippedChapterRewardsTest, EveryChapterHasThreeRisingRewardsAndSuperSpeedBecomesUsable)
{
    Kav::Gameplay::RunContent content;
    ASSERT_EQ(Kav::Gameplay::LoadRunContent(KAV_CONTENT_DIR, content), "");
    const auto& progression = content.Progression;
    // Sum of MaxLevel over the chapters already walked, which is where the current chapter's range
    // begins on the global count.
    int levelsBefore = 0;
    // Carried over from one chapter to the next without a reset, so the levels must rise through
    // the whole game and not just within a chapter.
    int previousLevel = -1;
    for (const auto& chapter : progression.AllChapters) {
        ASSERT_EQ(chapter.ChapterRewards.size(), 3u) << chapter.LevelID;
        EXPECT_FALSE(chapter.Desccription.empty()) << chapter.LevelID;
        EXPECT_FALSE(chapter.LevelIcon.empty()) << chapter.LevelID;
        for (const auto& reward : chapter.ChapterRewards) {
            EXPECT_GT(reward.RequiredLevel, previousLevel) << chapter.LevelID;
            EXPECT_GT(reward.RequiredLevel, levelsBefore) << chapter.LevelID;
            // A reward may sit on its chapter's last level but not on the last level of the one
            // before. With chapters of 50 and 60 levels the second would take 51 to 110.
            EXPECT_LE(reward.RequiredLevel, levelsBefore + chapter.MaxLevel) << chapter.LevelID;
            previousLevel = reward.RequiredLevel;
        }
        // Added after the reward loop, because the bounds above need the sum without this chapter.
        levelsBefore += chapter.MaxLevel;
    }
    const auto& firstEnd = progression.AllChapters[0].ChapterRewards[2];
    EXPECT_GT(firstEnd.SuperSpeed, 0);
    // The reward is claimable from a best level above its level, when super speed is unlocked too.
    EXPECT_LE(progression.SuperSpeedSettings.UnlocksWhenReachingLevel, firstEnd.RequiredLevel + 1);
    // With the checks above this leaves one value. The last reward is at most MaxLevel, and the
    // unlock level is at most one above that reward yet above MaxLevel, so the reward sits on the
    // first chapter's last level and super speed unlocks one level later.
    EXPECT_GT(progression.SuperSpeedSettings.UnlocksWhenReachingLevel, progression.AllChapters[0].MaxLevel);
    // The shipped multipliers are pinned here, so tuning them in the content means changing these
    // two lines as well.
    EXPECT_FLOAT_EQ(progression.SuperSpeedSettings.ExpMultiplier, 1.3f);
    EXPECT_FLOAT_EQ(progression.SuperSpeedSettings.GoldMultiplier, 1.2f);
}

} // namespace
