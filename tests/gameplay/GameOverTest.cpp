// The tower's fall: the revive offer or the results, the revive replaying the level the tower fell
// on, the banked gold and saved progress of the results, the results advert and the way back to
// the menu.

#include "gameplay/KestrovaAdManagerRunSupport.h"
#include "gameplay/RunSceneFixture.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/quests/QuestSettings.h"

namespace {

using Kav::Analytics::AnalyticsManager;
using Kav::Analytics::e_ProgressionStatus;
using Kav::Metagame::KestrovaAdManager;
using Kav::Metagame::PersistantData;
using Kav::Metagame::Quests::e_QuestTrigger;
using Vendors::MediationSdkStandIn;

// Shared steps for the tests of the tower's death. The outcome comes after a delay, so tests that
// need a popup call DieAndWaitForTheOutcome(), while those that check the moment of death call
// KillTower() alone.
class GameOverTest : public KavTest::RunSceneFixture {
protected:
    // Seconds from the tower's death until the revive offer or the results appear.
    static constexpr double GAME_OVER_DELAY = 2.0;

    // Done in the constructor, which GoogleTest runs before SetUp, so the test advert units are
    // already chosen when the fixture is set up.
    GameOverTest() { KavTest::UseTestAdvertUnits(); }

    void DieAndWaitForTheOutcome()
    {
        KillTower();
        Advance(GAME_OVER_DELAY + 0.01);
    }
};

// A save and a level to die on, with the outcome expected there. The two experience amounts are
// what each kind of revive would grant, and they are expected even when no offer is made.
struct OutcomeCase {
    const char* Name;
    int GamesPlayed;
    int LevelReached;
    bool ReviveOffered;
    int AdExperience;
    int GemExperience;
};

class GameOverOutcomeTest : public GameOverTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(GameOverOutcomeTest, TowerDeathOffersAReviveOnlyWhenItWouldPay)
{
    Store().SetInt("GamesPlayed_1", GetParam().GamesPlayed);
    PlayToLevel(GetParam().LevelReached);
    KillTower();
    // Looks just before and just after the delay, at 1.95 and 2.01 seconds, to pin the moment when
    // the gameplay HUD gives way to a popup.
    Advance(GAME_OVER_DELAY - 0.05);
    EXPECT_TRUE(Hud().GameplayGroupShown());
    Advance(0.06);

    EXPECT_FALSE(Hud().GameplayGroupShown());
    // Exactly one of the two popups may be open. The offer needs at least two games played and an
    // advert grant above zero: level 3 has collected 10 exp, so the grants are 3 and 6, yet with
    // one game played the results come at once.
    EXPECT_EQ(Hud().RevivePopup().Shown, GetParam().ReviveOffered);
    EXPECT_EQ(Hud().GameOverPopup().Shown, !GetParam().ReviveOffered);
    EXPECT_EQ(Run().ReviveAdExperience(), GetParam().AdExperience);
    EXPECT_EQ(Run().ReviveGemExperience(), GetParam().GemExperience);
    if (GetParam().ReviveOffered) {
        EXPECT_EQ(Hud().RevivePopup().AdExperience, GetParam().AdExperience);
        EXPECT_EQ(Hud().RevivePopup().GemExperience, GetParam().GemExperience);
    }
}

// Collected exp: 5 per level after the first; the advert revive grants 30 %, the gem revive 60 %.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameOverOutcomeTest,
    ::testing::Values(OutcomeCase{"NoExpCollected", 5, 1, false, 0, 0},
                      OutcomeCase{"TooFewGamesPlayed", 1, 3, false, 3, 6},
                      OutcomeCase{"EnoughGamesAndExp", 2, 3, true, 3, 6},
                      OutcomeCase{"HalfRoundsToEven", 2, 2, true, 2, 3}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GameOverTest, AdvertExpThatRoundsToZeroOffersNoRevive)
{
    // Enough games played, so the rounded advert grant alone decides against the offer.
    Store().SetInt("GamesPlayed_1", 5);
    StartRunAtLevelOne();
    Stats().AddExp(1.6f, false); // 0.48 rounds to 0
    DieAndWaitForTheOutcome();
    EXPECT_FALSE(Hud().RevivePopup().Shown);
    EXPECT_TRUE(Hud().GameOverPopup().Shown);
}

TEST_F(GameOverTest, ReviveReplaysTheLevelTheTowerFellOnWithItsRewards)
{
    Store().SetInt("GamesPlayed_1", 5);
    PlayToLevel(3); // gold 4, exp 10
    // Leaves enemies on the field to show both steps: death stops them where they stand, and the
    // revive removes them.
    PlaceEnemies(4);
    DieAndWaitForTheOutcome();
    EXPECT_EQ(Enemies().CurrentEnemyCount(), 4);
    EXPECT_TRUE(AllEnemiesStopped());

    Run().Revive(true);
    EXPECT_TRUE(Tower().IsAlive());
    // The advert revive restores half of the 100 health. Its 30 % of the 10 collected exp is
    // granted at once, before the level starts again.
    EXPECT_EQ(Tower().CurrentHealth(), 50.0f);
    EXPECT_EQ(Stats().Exp.Value, 10.0f + 3.0f);
    EXPECT_EQ(Enemies().CurrentEnemyCount(), 0);
    EXPECT_TRUE(Hud().GameplayGroupShown());
    EXPECT_FALSE(Hud().GlobalFloatingTexts());

    // The level starts again 4 seconds after the revive, so there is no new level text at 3.95 and
    // one at 4.05. Starting it pays the level's rewards a second time: 2 gold and 5 exp on top of
    // the revive's 3.
    Advance(3.95);
    EXPECT_EQ(Hud().LevelTexts().size(), 3u);
    Advance(0.1);
    EXPECT_EQ(Hud().LevelTexts().size(), 4u);
    EXPECT_EQ(LastLevelText(), "Level 3");
    EXPECT_EQ(Stats().CollectedGold.Value, 4.0f + 2.0f);
    EXPECT_EQ(Stats().Exp.Value, 13.0f + 5.0f);
}

TEST_F(GameOverTest, GemReviveRestoresFullHealthAndGrantsTheGemExp)
{
    Store().SetInt("GamesPlayed_1", 5);
    PlayToLevel(3);
    DieAndWaitForTheOutcome();
    // False selects the gem revive, which grants 60 % of the 10 exp.
    Run().Revive(false);
    EXPECT_EQ(Tower().CurrentHealth(), 100.0f);
    EXPECT_EQ(Stats().Exp.Value, 10.0f + 6.0f);
}

TEST_F(GameOverTest, OnlyOneRevivePerRun)
{
    Store().SetInt("GamesPlayed_1", 5);
    PlayToLevel(3);
    DieAndWaitForTheOutcome();
    Run().Revive(true);
    // Lets the replayed level start, so the second death happens in normal play. By then enough
    // exp has been collected for another offer, which leaves the spent revive as the reason for
    // going straight to the results.
    Advance(4.1);
    DieAndWaitForTheOutcome();
    EXPECT_TRUE(Hud().GameOverPopup().Shown);
    EXPECT_TRUE(Run().Revived());
}

TEST_F(GameOverTest, DeathDuringTheChapterEndWaitReplaysTheLevelOnceAfterTheRevive)
{
    Store().SetInt("GamesPlayed_1", 5);
    PlayToLevel(2); // the first chapter's last level
    // These enemies keep the chapter switch waiting, because it starts only when the field is
    // empty.
    PlaceEnemies(2);
    Advance(LEVEL_SECONDS + 0.5); // spawning over, the field is being polled
    DieAndWaitForTheOutcome();
    // The revive empties the field that the interrupted wait was polling. If that wait survived
    // the death, it would take this for a finished chapter and start the switch, so the cleared
    // banner must stay hidden below.
    Run().Revive(true); // clears the field
    Advance(4.05);
    EXPECT_EQ(LastLevelText(), "Level 2");
    EXPECT_FALSE(Hud().ChapterClearedShown());

    Advance(LEVEL_SECONDS + 5.0); // level 2 again, then the chapter switch
    EXPECT_EQ(LastLevelText(), "Level 3");
    // A fifth text would mean that the old wait and the replay had each started a level.
    EXPECT_EQ(Hud().LevelTexts().size(), 4u); // 1, 2, 2 again, 3
}

// Real seconds into the chapter switch (it starts as soon as the last level's field is empty):
// the cleared banner until 2, the clouds until 2.7, when the run moves into the next chapter, the
// intro from 2.9, the next level at 4.9.
struct SwitchDeathCase {
    // Seconds is the time of death counted from the start of the switch. ChapterSwitched tells
    // whether the run has entered the second chapter by then, which happens at 2.7.
    const char* Name;
    double Seconds;
    bool ChapterSwitched;
};

class DeathDuringTheChapterSwitchTest : public GameOverTest, public ::testing::WithParamInterface<SwitchDeathCase> {};

TEST_P(DeathDuringTheChapterSwitchTest, StartsNoLevelOnTheDeadTowerAndTheReviveReplaysTheLevel)
{
    Store().SetInt("GamesPlayed_1", 5);
    PlayToLevel(2); // the first chapter's last level
    // No enemies are placed, so the switch begins as soon as the level's time is over. The current
    // level stays 2 through the whole switch, even once the chapter has changed.
    Advance(LEVEL_SECONDS + GetParam().Seconds);
    ASSERT_EQ(Run().CurrentLevel(), 2);
    KillTower();
    // Waits past the end of the switch, when level 3 would have started on a living tower, and
    // past the delay before the revive offer.
    Advance(CHAPTER_SWITCH_SECONDS + 1.0);
    EXPECT_EQ(Run().CurrentLevel(), 2);
    EXPECT_EQ(LastLevelText(), "Level 2");
    EXPECT_FALSE(Hud().ChapterClearedShown());
    ASSERT_TRUE(Hud().RevivePopup().Shown);
    // The chapter's end level shows which chapter the run is in: 2 for the first, 5 for the
    // second. A death does not undo a change of chapter already made.
    EXPECT_EQ(Run().CurrentChapterEndLevel(), GetParam().ChapterSwitched ? 5 : 2);

    // The level the tower fell after is played again; then the run goes on into the second
    // chapter, through the switch unless it was already made.
    Run().Revive(true);
    Advance(4.05);
    EXPECT_EQ(LastLevelText(), "Level 2");
    // With the chapter already changed, level 3 follows the replay directly. Otherwise the
    // interrupted switch is played again in full, and its time has to be added.
    Advance(LEVEL_SECONDS + (GetParam().ChapterSwitched ? 0.0 : CHAPTER_SWITCH_SECONDS) + 0.1);
    EXPECT_EQ(LastLevelText(), "Level 3");
    EXPECT_EQ(Run().CurrentChapterEndLevel(), 5);
    EXPECT_EQ(Hud().LevelTexts().size(), 4u); // 1, 2, 2 again, 3
}

// Two deaths fall before the change of chapter at 2.7 and two after it; the last comes 0.1 seconds
// before the next level would start.
INSTANTIATE_TEST_SUITE_P(Moments, DeathDuringTheChapterSwitchTest,
                         ::testing::Values(SwitchDeathCase{"DuringTheBanner", 0.5, false},
                                           SwitchDeathCase{"UnderTheClouds", 2.3, false},
                                           SwitchDeathCase{"DuringTheIntro", 3.5, true},
                                           SwitchDeathCase{"JustBeforeTheLevel", 4.8, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GameOverTest, ResultsBankTheGoldAndSaveTheProgress)
{
    // One game played is too few for a revive offer, so the death leads straight to the results.
    Store().SetInt("GamesPlayed_1", 1);
    Store().SetInt("Gold_1", 100);
    Store().SetInt("maxReachedLevel", 2);
    PlayToLevel(3); // collected gold 4
    DieAndWaitForTheOutcome();

    const auto& popup = Hud().GameOverPopup();
    ASSERT_TRUE(popup.Shown);
    EXPECT_EQ(popup.LevelReached, 3);
    EXPECT_EQ(popup.CollectedCoins, 4);
    // The advert raises the 4 coins to 4 * 2.5 = 10. Those 4 are banked with the results, so the
    // advert adds the other 6.
    EXPECT_EQ(popup.AdditionalGold, 6);
    EXPECT_EQ(popup.AdMultiplier, 2.5f);
    EXPECT_TRUE(popup.ReachedMaxLevel);
    EXPECT_EQ(Store().GetInt("Gold_1"), 104);
    EXPECT_EQ(Store().GetInt("GamesPlayed_1"), 2);
    EXPECT_EQ(Store().GetInt("maxReachedLevel"), 3);
    EXPECT_EQ(PersistantData::GetQuestSettings().ReportedProgress(e_QuestTrigger::StartGameplay), 1);
    ASSERT_FALSE(AnalyticsManager::ResourceEvents().empty());
    EXPECT_EQ(AnalyticsManager::ResourceEvents().back().ItemId, "GameplayOver");
}

TEST_F(GameOverTest, ResultsBelowTheBestLevelKeepIt)
{
    // A run that ends lower must not overwrite the saved best.
    Store().SetInt("maxReachedLevel", 9);
    PlayToLevel(2);
    DieAndWaitForTheOutcome();
    EXPECT_FALSE(Hud().GameOverPopup().ReachedMaxLevel);
    EXPECT_EQ(Store().GetInt("maxReachedLevel"), 9);
}

TEST_F(GameOverTest, ResultsAtThePreviousBestAreNotANewBest)
{
    // Only a higher level counts as a new best, so reaching the saved one again sets neither flag.
    Store().SetInt("maxReachedLevel", 3);
    PlayToLevel(3);
    DieAndWaitForTheOutcome();
    ASSERT_TRUE(Hud().GameOverPopup().Shown);
    EXPECT_FALSE(Hud().GameOverPopup().ReachedMaxLevel);
    EXPECT_FALSE(Run().ReachedMaxLevel());
    EXPECT_EQ(Store().GetInt("maxReachedLevel"), 3);
}

TEST_F(GameOverTest, ResultsShownWhileTheOfferIsOpenEndTheOffer)
{
    // The simulator's player declines by asking the run controller for the results directly.
    Store().SetInt("GamesPlayed_1", 5);
    Store().SetInt("Gold_1", 100);
    PlayToLevel(3);
    DieAndWaitForTheOutcome();
    ASSERT_TRUE(Hud().RevivePopup().Shown);
    // Asking for the results closes the open offer and banks the gold, just as when no offer was
    // made: 100 + 4 = 104.
    Run().ShowGameOverScreen();
    EXPECT_FALSE(Hud().RevivePopup().Shown);
    EXPECT_TRUE(Hud().GameOverPopup().Shown);
    EXPECT_EQ(Store().GetInt("Gold_1"), 104);
}

TEST_F(GameOverTest, ResultsAreShownAndBankedOnce)
{
    Store().SetInt("Gold_1", 100);
    PlayToLevel(2);
    DieAndWaitForTheOutcome();
    // The results are already open, so this second request must change nothing. Banking twice
    // would give 104 gold, and two games played.
    Run().ShowGameOverScreen();
    EXPECT_EQ(Store().GetInt("Gold_1"), 102);
    EXPECT_EQ(Store().GetInt("GamesPlayed_1"), 1);
}

TEST_F(GameOverTest, ResultsAdvertAddsTheExtraGoldOnce)
{
    Store().SetInt("Gold_1", 100);
    PlayToLevel(3);
    DieAndWaitForTheOutcome();
    KavTest::ReadyRewardedAdvert(Headless);
    // Keeps the advert on screen until FinishHeldShow, so the test can see that pressing the
    // button pays nothing by itself.
    KavTest::AdvertStandIn().SetShowOutcome(MediationSdkStandIn::e_ShowOutcome::Hold);
    Hud().OnGameOverAdButton();
    KavTest::SettleAdverts(Headless);
    EXPECT_EQ(Store().GetInt("Gold_1"), 104);

    // True ends the advert as watched. The extra 6 gold are added now and the popup is refreshed
    // once.
    KavTest::AdvertStandIn().FinishHeldShow(true);
    KavTest::SettleAdverts(Headless);
    EXPECT_EQ(Store().GetInt("Gold_1"), 110);
    EXPECT_EQ(Hud().GameOverPopup().RefreshesAfterAd, 1);
    EXPECT_EQ(AnalyticsManager::ResourceEvents().back().ItemId, "GameplayCollect");

    // The next advert was requested after the first; watching it pays nothing more.
    KavTest::AdvertStandIn().SetShowOutcome(MediationSdkStandIn::e_ShowOutcome::Watch);
    // Makes sure another advert is ready, so that the unchanged gold below comes from the reward
    // being spent and not from a lack of adverts.
    ASSERT_TRUE(KestrovaAdManager::IsRewardedVideoAvailable());
    Hud().OnGameOverAdButton();
    KavTest::SettleAdverts(Headless);
    EXPECT_EQ(Store().GetInt("Gold_1"), 110);
}

TEST_F(GameOverTest, FailedResultsAdvertPaysNothing)
{
    Store().SetInt("Gold_1", 100);
    PlayToLevel(3);
    DieAndWaitForTheOutcome();
    for (auto outcome : {MediationSdkStandIn::e_ShowOutcome::FailToDisplay, MediationSdkStandIn::e_ShowOutcome::CloseEarly}) {
        KavTest::ReadyRewardedAdvert(Headless);
        KavTest::AdvertStandIn().SetShowOutcome(outcome);
        // Comparing the number of shows proves that an advert was really requested each time.
        // Without it the gold would also stay at 104 if the button did nothing, for instance after
        // the first failure.
        const int shows = KavTest::AdvertStandIn().ShowRequests(MediationSdkStandIn::e_Kind::Rewarded);
        Hud().OnGameOverAdButton();
        KavTest::SettleAdverts(Headless);
        EXPECT_EQ(KavTest::AdvertStandIn().ShowRequests(MediationSdkStandIn::e_Kind::Rewarded), shows + 1);
        EXPECT_EQ(Store().GetInt("Gold_1"), 104);
    }
}

TEST_F(GameOverTest, LeavingReportsTheRunAndLoadsTheMenuAfterTheFade)
{
    PlayToLevel(3);
    DieAndWaitForTheOutcome();
    Run().LoadToMenu(true);
    EXPECT_TRUE(Hud().TransitionStarted());

    ASSERT_EQ(AnalyticsManager::GameOverEvents().size(), 1u);
    const auto& gameOver = AnalyticsManager::GameOverEvents()[0];
    // That is about 3 + 6 + 4.9 + 2 = 15.9 seconds, reported as 16.
    EXPECT_EQ(gameOver.GameplayTime, 16); // 3 + 2 levels of 3 + the chapter switch + 2 s to the results
    EXPECT_EQ(gameOver.CurrentLevelReached, 3);
    EXPECT_EQ(gameOver.KilledBosses, 0);
    EXPECT_EQ(gameOver.GoldPerGame, 4);
    EXPECT_FALSE(gameOver.SuperSpeed);
    EXPECT_FALSE(gameOver.Revive);
    ASSERT_EQ(AnalyticsManager::ChapterOverEvents().size(), 2u); // the first chapter's completion, then this
    EXPECT_EQ(AnalyticsManager::ChapterOverEvents()[1].ChapterId, "Ch_B");
    EXPECT_EQ(AnalyticsManager::ChapterOverEvents()[1].Status, e_ProgressionStatus::Fail);

    // The scene changes between 0.35 and 0.45 seconds after leaving; until then the run scene
    // stays loaded under the fade. Once the menu is active, the run's manager instance must be
    // gone.
    Advance(0.35);
    EXPECT_EQ(Engine().ActiveScene(), Kav::Gameplay::RUN_SCENE_INDEX);
    Advance(0.1);
    EXPECT_EQ(Engine().ActiveScene(), MENU_SCENE);
    EXPECT_EQ(Kav::Gameplay::GameplayManager::Instance, nullptr);
}

TEST_F(GameOverTest, FirstRunDeathMovesTheTutorialOn)
{
    StartRunAtLevelOne();
    KillTower();
    // Read without advancing time, so the new tutorial phase is saved at the death itself and not
    // with the results. The -1 fallback keeps a missing key from passing.
    EXPECT_EQ(Store().GetInt("Tutorial_1", -1), 1);
    // The run tutorial reported its start; the death reports the game over.
    ASSERT_EQ(AnalyticsManager::TutorialEvents().size(), 2u);
    EXPECT_EQ(AnalyticsManager::TutorialEvents()[0].PlacementId, 0);
    EXPECT_EQ(AnalyticsManager::TutorialEvents()[1].PlacementId, 4);
    EXPECT_EQ(AnalyticsManager::TutorialEvents()[1].StepName, "4.Game_Over");
}

TEST_F(GameOverTest, SkippingTheTutorialRunGoesToTheMenu)
{
    StartRunAtLevelOne();
    // Speeds the run up first; otherwise the check for a time scale of 1 at the end would prove
    // nothing.
    Hud().OnChangeTimeButton(true);
    Run().SkipGameplayTutorial();
    // One frame is enough here, as skipping the tutorial does not wait for the fade that
    // LoadToMenu(true) starts.
    Frames(1);
    EXPECT_EQ(Engine().ActiveScene(), MENU_SCENE);
    EXPECT_EQ(Store().GetInt("Tutorial_1"), 1);
    EXPECT_EQ(Engine().TimeScale(), 1.0f);
}

TEST_F(GameOverTest, GoingToTheBackgroundOpensThePauseMenuOnlyAfterTheTutorials)
{
    // Phase 2 is still within the tutorials, so the pause is ignored. From phase 3 on it opens the
    // menu.
    Store().SetInt("Tutorial_1", 2);
    StartRunAtLevelOne();
    Engine().NotifyApplicationPause(true);
    EXPECT_FALSE(Hud().PausePopupShown());

    Kav::Metagame::PlayerCloudData::Game()->SaveTutorialPhase(3);
    Run().LoadToMenu(false);
    // Leaves time for the menu to load before the second run starts.
    Advance(1.0);
    StartRunAtLevelOne();
    Engine().NotifyApplicationPause(true);
    EXPECT_TRUE(Hud().PausePopupShown());
    // The pause menu slows the game to a thousandth instead of stopping it.
    EXPECT_EQ(Engine().TimeScale(), 0.001f);
}

} // namespace
