// The run's level loop as a player sees it: the countdown, the level banners, the per-level gold
// and exp, and the move into the next chapter once a chapter's last level is done and the field
// is empty.

#include "engine/audio/AudioSystem.h"
#include "gameplay/RunSceneFixture.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/quests/QuestSettings.h"

namespace {

using Kav::Analytics::AnalyticsManager;
using Kav::Analytics::e_ProgressionStatus;
using Kav::Metagame::PersistantData;
using Kav::Metagame::Quests::e_QuestTrigger;

// Gives these tests their own suite name. Their times count from the scene load: level 1 is due at
// 3 s, level 2 at 6 s, and the first chapter's spawning ends at 9 s.
class RunProgressTest : public KavTest::RunSceneFixture {};

// A clip set with the wave-start sound alone, published as the game's start-up does.
class WaveStartSoundTest : public RunProgressTest {
protected:
    static constexpr const char* WAVE_START_CLIP = "wave_start";

    // The base fixture is built first, so the engine and its audio module exist here. The clips
    // are published before a test loads the run scene.
    WaveStartSoundTest()
    {
        m_Clips.Clips["WaveStart"] = Kav::Audio::AudioClip{WAVE_START_CLIP, 1.0f, 1.0f};
        m_Clips.InitializeAudioClips(Engine().GetModule<Eng::AudioSystem>().Clips());
    }
    // Runs before m_Clips is destroyed, so the published clips are withdrawn while the set still
    // exists, and later tests in the same program start without them.
    ~WaveStartSoundTest() override { Kav::Audio::AudioClips::ClearAudioClips(); }

    // Game times at which the wave-start sound was heard.
    std::vector<double> WaveStarts()
    {
        // The play log holds other sounds too, so records are filtered by clip name and keep the
        // order of the log.
        std::vector<double> times;
        for (const Eng::AudioPlayRecord& record : Engine().GetModule<Eng::AudioSystem>().PlayLog())
            if (record.Clip == WAVE_START_CLIP)
                times.push_back(record.Time);
        return times;
    }

private:
    Kav::Audio::AudioClips m_Clips;
};

TEST_F(WaveStartSoundTest, EveryLevelStartsWithTheWaveStartSound)
{
    StartRun();
    Advance(DELAY_START - 0.05);
    EXPECT_TRUE(WaveStarts().empty());
    // The clock now stands at 2.95 + 0.1 + 3 = 6.05 s, just past the starts of level 1 at 3 s and
    // level 2 at 6 s.
    Advance(0.1 + LEVEL_SECONDS);
    ASSERT_EQ(WaveStarts().size(), 2u);
    EXPECT_NEAR(WaveStarts()[0], DELAY_START, 0.02);
    EXPECT_NEAR(WaveStarts()[1], DELAY_START + LEVEL_SECONDS, 0.02);

    // Switched off in the settings, the level still starts and nobody hears it.
    Kav::Audio::AudioManager::EnableSounds(false);
    // Level 2 is the last of its chapter, so level 3 comes after its 3 s and the chapter switch: 6
    // + 3 + 4.9 = 13.9 s. The clock reaches 13.95 s.
    Advance(LEVEL_SECONDS + CHAPTER_SWITCH_SECONDS);
    EXPECT_EQ(Run().CurrentLevel(), 3);
    EXPECT_EQ(WaveStarts().size(), 2u);
}

TEST_F(RunProgressTest, FirstLevelStartsAfterTheDelayAndGrantsNoPerLevelRewards)
{
    StartRun();
    EXPECT_EQ(Hud().TimeToFirstLevel(), 3.0f);
    // At 2.95 s the countdown is still running, so the level number is 0 and no banner has been
    // shown.
    Advance(DELAY_START - 0.05);
    EXPECT_TRUE(Hud().LevelTexts().empty());
    EXPECT_EQ(Run().CurrentLevel(), 0);

    Advance(0.1);
    EXPECT_EQ(LastLevelText(), "Level 1");
    EXPECT_EQ(Enemies().GameLevel(), 1);
    // Gold and exp per level are granted from the second level on; a normal run begins its first
    // level with nothing.
    EXPECT_EQ(Stats().CollectedGold.Value, 0.0f);
    EXPECT_EQ(Stats().Exp.Value, 0.0f);
    EXPECT_TRUE(Hud().FloatingExpTexts().empty());
    EXPECT_EQ(Hud().GoldStatusText(), "0");
}

TEST_F(RunProgressTest, NextLevelStartsWhenTheSpawnerReportsTheLevelFinishedAndGrantsRewards)
{
    StartRunAtLevelOne();
    // The clock goes from 3.01 s to 5.96 s, just short of level 2 at 6 s. The next step of 0.1
    // crosses it.
    Advance(LEVEL_SECONDS - 0.05);
    EXPECT_EQ(LastLevelText(), "Level 1");

    Advance(0.1);
    EXPECT_EQ(LastLevelText(), "Level 2");
    // GoldPerLevel and ExpPerLevel are at level 1, giving their base values of 2 and 5, and both
    // gains are 1, so nothing is multiplied.
    EXPECT_EQ(Stats().CollectedGold.Value, 2.0f);
    EXPECT_EQ(Stats().Exp.Value, 5.0f);
    EXPECT_EQ(Run().CollectedExp(), 5.0f);
    EXPECT_EQ(Hud().GoldStatusText(), "2");
    EXPECT_EQ(Hud().ExpStatusText(), "5");
    ASSERT_EQ(Hud().FloatingExpTexts().size(), 1u);
    EXPECT_EQ(Hud().FloatingExpTexts()[0], "5 <sprite=0>");

    const auto& quests = PersistantData::GetQuestSettings();
    // Starting level 2 reports two things to the quests: level 2 is reached and level 1 is
    // cleared.
    EXPECT_EQ(quests.ReportedProgress(e_QuestTrigger::ReachLevel), 2);
    EXPECT_EQ(quests.ReportedProgress(e_QuestTrigger::ClearLevel), 1);
}

TEST_F(RunProgressTest, ChapterEndWaitsUntilTheFieldIsEmptyPollingEveryTenthOfASecond)
{
    StartRun();
    Advance(DELAY_START + LEVEL_SECONDS + 0.01); // level 2, the first chapter's last
    ASSERT_EQ(LastLevelText(), "Level 2");
    // Living enemies hold the chapter end back; with an empty field it would follow at once when
    // the spawning ends.
    PlaceEnemies(3);
    Enemies().AddAccumulatedGold(7, {}); // coin gold lying on the field
    // Read after the coins were added, so the last check proves that they are not yet counted as
    // collected and are credited by the time the chapter is cleared.
    const float goldBefore = Stats().CollectedGold.Value;

    // The level's spawning ends at 9 s; the field is polled from then on.
    Advance(LEVEL_SECONDS - 0.01 + 1.0, 0.01);
    EXPECT_FALSE(Hud().ChapterClearedShown());

    // The enemies die at about 10.05 s. At 10.08 s no poll has come yet; at 10.13 s the one due
    // near 10.1 s has seen the empty field.
    Advance(0.05, 0.01); // between two polls
    KillEnemies();
    Advance(0.03, 0.01);
    EXPECT_FALSE(Hud().ChapterClearedShown());
    Advance(0.05, 0.01);
    EXPECT_TRUE(Hud().ChapterClearedShown());
    EXPECT_EQ(Stats().CollectedGold.Value, goldBefore + 7.0f);
}

TEST_F(RunProgressTest, ClearedChapterLeadsIntoTheNextChapterWhoseLevelsCountOn)
{
    StartRun();
    Advance(DELAY_START + 2 * LEVEL_SECONDS + 0.01); // level 2 done, field empty
    EXPECT_TRUE(Hud().ChapterClearedShown());

    // Banner 1.5 + 0.5, clouds 0.7, switch 0.2, intro 2 real seconds.
    Advance(4.8);
    EXPECT_EQ(LastLevelText(), "Level 2");
    Advance(0.2);
    EXPECT_EQ(LastLevelText(), "Level 3");
    EXPECT_FALSE(Hud().ChapterClearedShown());
    EXPECT_EQ(Hud().CloudCoversShown(), 1);
    // Run levels count on across chapters: 2 levels of Ch_A plus 3 of Ch_B end at 5.
    EXPECT_EQ(Run().CurrentChapterEndLevel(), 5);
    EXPECT_EQ(PersistantData::GetProgressionSettings().CurrentChapter().LevelID, "Ch_B");
    EXPECT_EQ(Tower().ChaptersPrepared(), 2);
    EXPECT_EQ(Enemies().ChaptersPrepared(), 2);
    // The run level plus the chapter's StartingEnemyLevel.
    EXPECT_EQ(Enemies().EnemyLevel(), 3 + 5);
    ASSERT_EQ(AnalyticsManager::ChapterOverEvents().size(), 1u);
    EXPECT_EQ(AnalyticsManager::ChapterOverEvents()[0].ChapterId, "Ch_A");
    EXPECT_EQ(AnalyticsManager::ChapterOverEvents()[0].Status, e_ProgressionStatus::Complete);
}

TEST_F(RunProgressTest, AfterTheLastChapterTheRunRepeatsItWithStrongerEnemies)
{
    StartRun();
    const double chapterSwitch = 1.5 + 0.5 + 0.7 + 0.2 + 2.0;
    // 3 + 6 + 4.9 + 9 + 4.9 = 27.8 s is when level 6 is due, and 0.05 s is the margin.
    Advance(DELAY_START + 2 * LEVEL_SECONDS + chapterSwitch + 3 * LEVEL_SECONDS + chapterSwitch + 0.05);

    EXPECT_EQ(LastLevelText(), "Level 6");
    EXPECT_EQ(PersistantData::GetProgressionSettings().CurrentChapter().LevelID, "Ch_B");
    // The repeated chapter adds its 3 levels again, 5 + 3. Its enemies gain EndGameLevelOffsetAdd,
    // so level 6 fights at 6 + 5 + 10 = 21.
    EXPECT_EQ(Run().CurrentChapterEndLevel(), 8);
    EXPECT_EQ(PersistantData::GetProgressionSettings().EndGameLevelOffset(), 10);
    EXPECT_EQ(Enemies().EnemyLevel(), 6 + 5 + 10);
}

TEST_F(RunProgressTest, BossLevelBannerAnnouncesTheBoss)
{
    StartRun();
    const double chapterSwitch = 1.5 + 0.5 + 0.7 + 0.2 + 2.0;
    // The boss interval counts run levels, not levels of the chapter: level 4 is only the second
    // level of Ch_B. Ch_A has an interval of 0 and no boss.
    Advance(DELAY_START + 2 * LEVEL_SECONDS + chapterSwitch + LEVEL_SECONDS + 0.05); // level 4, boss every 4
    EXPECT_EQ(LastLevelText(), "Level 4<size=50%><br><br><color=yellow><size=70%>Boss incoming");
}

// Registers its own scene under the run's index, in place of the one from the fixture, before the
// run is loaded. No enemy manager exists here, so Enemies() must not be called.
TEST_F(RunProgressTest, MissingEnemyManagerAbortsTheFirstLevel)
{
    // A run scene whose enemy manager is absent.
    Engine().RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) {
        engine.CreateGameObject("PersistantData")
            ->AddComponent<Kav::Metagame::PersistantData>(Content.TowerStats, Content.Gameplay.Settings,
                                                          Content.Progression);
        Kav::Gameplay::GameplayManager::SceneReferences references;
        references.Tower = engine.CreateGameObject("Tower")->AddComponent<Kav::Gameplay::Towers::Tower>();
        references.GUIGameplayManager =
            engine.CreateGameObject("GUIGameplay")->AddComponent<Kav::Gameplay::GUI::GUIGameplayManager>();
        engine.CreateGameObject("GameplayManager")->AddComponent<Kav::Gameplay::GameplayManager>(references);
    });
    StartRun();
    // Runs on to 6 s, when a second level would be due, to show that the aborted start is not
    // followed by another level.
    Advance(DELAY_START + LEVEL_SECONDS);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "First level aborted, Enemy Manager not found"));
    EXPECT_TRUE(Hud().LevelTexts().empty());
    EXPECT_EQ(Run().CurrentLevel(), 0);
}

TEST_F(RunProgressTest, SuperSpeedStartBeginsAtItsChapterWithRewardsFromItsFirstLevel)
{
    // The menu chose super speed for chapter 2 (two levels before it).
    auto& superSpeed = Content.Progression.SuperSpeedSettings;
    superSpeed.OverrideUnlockedState(true);
    // Index 1 is the second chapter, counted from 0; 40 is the exp and 12.5 the gold to start
    // with. This must happen before StartRun, which reads the settings while the scene starts.
    superSpeed.SetupSuperSpeedData(Content.Progression, 1, 40.0f, 12.5f);
    superSpeed.ActivateSuperSpeedUsage();

    StartRun();
    EXPECT_EQ(Run().CurrentLevel(), 2);
    EXPECT_EQ(Run().CurrentChapterEndLevel(), 5);
    EXPECT_TRUE(Hud().StartButtonShown());
    EXPECT_EQ(Stats().Exp.Value, 40.0f);
    EXPECT_EQ(Stats().CollectedGold.Value, 12.0f); // 12.5 rounds to even
    EXPECT_EQ(Run().CollectedExp(), 40.0f);

    // Longer than the normal countdown, so an empty banner list shows that the countdown has not
    // begun.
    Advance(DELAY_START + 1.0);
    EXPECT_TRUE(Hud().LevelTexts().empty()); // waits for the start button

    Hud().OnStartGameplayButton();
    // The countdown runs from the button press, not from the scene load.
    Advance(DELAY_START + 0.01);
    EXPECT_EQ(LastLevelText(), "Level 3");
    // Unlike a normal run, the first level played pays its rewards: 2 gold on top of 12 and 5 exp
    // on top of 40.
    EXPECT_EQ(Stats().CollectedGold.Value, 12.0f + 2.0f);
    EXPECT_EQ(Stats().Exp.Value, 45.0f);
}

} // namespace
