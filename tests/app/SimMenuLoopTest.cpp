// The simulator's loop through the real menu scene, in-process on the shipped content: the menu
// player spends what a run banked on permanent upgrades through the menu's upgrade panel (so the
// next run starts stronger), buys locks, claims chapter rewards whose gold lands in the balance,
// and starts the next run with super speed when it has a charge, else through Play, closing the
// super-speed offer that Play opens.

#include "app/host/HostStartUp.h"
#include "app/host/KitServices.h"
#include "app/sim/Simulator.h"
#include "engine/MemoryPreferenceStore.h"
#include "gameplay/towers/e_TowerStats.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/TowerStatsData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/state/PersistantData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Kav::App::Sim::SimRunResult;
using Kav::App::Sim::Simulator;
using Kav::Metagame::CurrenciesData;
using Kav::Metagame::GameData;
using Kav::Metagame::TowerStatsData;
using Kav::Metagame::Progression::e_ChapterRewardState;

constexpr int TUTORIAL_AFTER_MENU = 2;

class SimMenuLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string error = Kav::App::LoadGameContent(KAV_CONTENT_DIR, m_Content);
        ASSERT_TRUE(error.empty()) << error;
        Kav::App::ConnectKitServices(m_Content, KAV_CONTENT_DIR, {}, Kav::App::e_KitHostMode::Headless);
    }

    void TearDown() override
    {
        m_Simulator.reset(); // the engine ends before the kit's stand-ins go
        Kav::App::DisconnectKitServices();
    }

    // A returning player: past the first run and the menu tutorial, with this best level.
    void SaveReturningPlayer(int maxLevelReached)
    {
        m_Save.SetInt(std::string(GameData::TUTORIAL_PHASE_KEY), TUTORIAL_AFTER_MENU);
        m_Save.SetInt(std::string(GameData::GAMES_PLAYED_KEY), 1);
        m_Save.SetInt(std::string(GameData::MAX_LEVEL_REACHED_KEY), maxLevelReached);
    }

    Simulator& Sim()
    {
        if (!m_Simulator) {
            Simulator::Settings settings;
            settings.Seed = 7;
            settings.Speed = 5.0f;
            settings.Step = 0.05;
            settings.MaxGameSeconds = 600.0;
            // These follow the gold of runs and chapter rewards and the charges of super speed; the
            // economy's own payments (free rewards, chests) are followed by SimEconomyTest.
            settings.Menu.Economy = false;
            m_Simulator = std::make_unique<Simulator>(m_Content, m_Save, settings);
        }
        return *m_Simulator;
    }

    int SavedUpgradeLevels()
    {
        int levels = 0;
        for (int stat = 0; stat < Kav::Metagame::Towers::UPGRADABLE_TOWER_STAT_COUNT; ++stat)
            levels += m_Save.GetInt(std::string(TowerStatsData::StatKey(static_cast<Kav::Metagame::Towers::e_TowerStats>(stat))), 0);
        return levels;
    }

    // The save's mark of a claimed chapter reward.
    std::string RewardKey(std::size_t chapter, int reward) const
    {
        return m_Content.Run.Progression.AllChapters.at(chapter).LevelID + std::string(GameData::CHAPTER_REWARD_ADD) +
               std::to_string(reward);
    }

    int SavedGold() { return m_Save.GetInt(std::string(CurrenciesData::GOLD_KEY), -1); }

    Kav::App::GameContent m_Content;
    Eng::MemoryPreferenceStore m_Save;
    std::unique_ptr<Simulator> m_Simulator;
};

TEST_F(SimMenuLoopTest, TheGoldOfTheFirstRunBuysPermanentLevelsThroughThePanelAndTheNextRunStartsWithThem)
{
    const SimRunResult first = Sim().PlayRun();
    ASSERT_TRUE(first.Finished);
    // A fresh save goes straight into the first run: nothing happens in the menu before it.
    EXPECT_EQ(Sim().FirstVisit().GoldSpent, 0);
    EXPECT_EQ(first.StartingUpgradeLevels, Kav::Metagame::Towers::UPGRADABLE_TOWER_STAT_COUNT);
    EXPECT_GT(first.GoldBanked, 0);
    EXPECT_GT(first.Menu.GoldSpent, 0);
    EXPECT_LE(first.Menu.GoldSpent, first.GoldBanked + first.Menu.RewardGold);
    EXPECT_GT(first.Menu.PermanentUpgradesBought, 0);
    EXPECT_EQ(first.Menu.GoldAfterMenu, first.GoldBanked + first.Menu.RewardGold - first.Menu.GoldSpent);
    EXPECT_EQ(SavedGold(), first.Menu.GoldAfterMenu);
    // The purchases went through the menu's own rows, and every level bought is saved.
    EXPECT_EQ(first.Menu.PanelPurchases, first.Menu.PermanentUpgradesBought + first.Menu.LocksBought);
    EXPECT_EQ(SavedUpgradeLevels(), Kav::Metagame::Towers::UPGRADABLE_TOWER_STAT_COUNT + first.Menu.PermanentUpgradesBought);

    const SimRunResult second = Sim().PlayRun();
    EXPECT_EQ(second.StartingUpgradeLevels, first.StartingUpgradeLevels + first.Menu.PermanentUpgradesBought);
    EXPECT_GE(second.MaxLevelReached, first.MaxLevelReached);
}

TEST_F(SimMenuLoopTest, ClaimableChapterRewardsAreClaimedAndTheirGoldLandsInTheBalance)
{
    // Best level 25: the first chapter's rewards at levels 10 and 20 are claimable, the one at 30 not.
    SaveReturningPlayer(25);
    const auto& rewards = m_Content.Run.Progression.AllChapters.at(0).ChapterRewards;
    ASSERT_GE(rewards.size(), 3u);
    ASSERT_LT(rewards[1].RequiredLevel, 25);
    ASSERT_GE(rewards[2].RequiredLevel, 25);
    const int rewardGold = rewards[0].Gold + rewards[1].Gold;
    ASSERT_GT(rewardGold, 0);

    // The menu starts the run only once the reward popup has been stepped through.
    ASSERT_TRUE(Sim().PlayRun().Finished);
    const Kav::App::Sim::SimMenuVisit& visit = Sim().FirstVisit();
    EXPECT_EQ(visit.RewardsClaimed, 2);
    EXPECT_EQ(visit.RewardGold, rewardGold);
    EXPECT_EQ(visit.GoldAfterMenu, rewardGold - visit.GoldSpent);
    EXPECT_GT(visit.GoldSpent, 0); // and the player spent it
    const auto& claimed = Kav::Metagame::PersistantData::GetProgressionSettings().AllChapters.at(0).ChapterRewards;
    EXPECT_EQ(claimed[0].State(), e_ChapterRewardState::Claimed);
    EXPECT_EQ(claimed[1].State(), e_ChapterRewardState::Claimed);
    EXPECT_EQ(m_Save.GetInt(RewardKey(0, 0), 0), 1);
    EXPECT_EQ(m_Save.GetInt(RewardKey(0, 1), 0), 1);
    EXPECT_EQ(m_Save.GetInt(RewardKey(0, 2), 0), 0);
}

TEST_F(SimMenuLoopTest, ClaimableQuestsAreClaimedAndSavedAsClaimed)
{
    // The first daily set opens with the tutorial quest reached; the visit after the first run
    // claims it with everything else claimable.
    const SimRunResult first = Sim().PlayRun();
    ASSERT_TRUE(first.Finished);
    EXPECT_GE(first.Menu.QuestsClaimed, 1);
    const Kav::Metagame::Quests::QuestSettings& quests = Kav::Metagame::PersistantData::GetQuestSettings();
    const std::string tutorial = quests.TutorialQuest->ID;
    EXPECT_EQ(m_Save.GetInt(tutorial + "QS_1", -1), 2) << "completed";
    EXPECT_EQ(quests.QuestsClaimed(), first.Menu.QuestsClaimed);
}

TEST_F(SimMenuLoopTest, WithGoldEnoughEveryLockThatRevealsALineIsBoughtThroughItsWidget)
{
    SaveReturningPlayer(5);
    m_Save.SetInt(std::string(CurrenciesData::GOLD_KEY), 1'000'000);
    Sim().PlayRun();
    const Kav::App::Sim::SimMenuVisit& visit = Sim().FirstVisit();
    const auto& stats = m_Content.Run.TowerStats;
    const int locks = static_cast<int>(stats.OffensiveLocks.size() + stats.DefensiveLocks.size() + stats.MoneyLocks.size());
    EXPECT_EQ(visit.LocksBought, locks);
    EXPECT_EQ(m_Save.GetInt(std::string(TowerStatsData::OFFENSIVE_LOCK_KEY), 0), static_cast<int>(stats.OffensiveLocks.size()));
    EXPECT_EQ(m_Save.GetInt(std::string(TowerStatsData::DEFENSIVE_LOCK_KEY), 0), static_cast<int>(stats.DefensiveLocks.size()));
    EXPECT_EQ(m_Save.GetInt(std::string(TowerStatsData::MONEY_LOCK_KEY), 0), static_cast<int>(stats.MoneyLocks.size()));
    EXPECT_EQ(visit.PanelPurchases, visit.PermanentUpgradesBought + visit.LocksBought);
    // It stops only when the best purchase is out of reach.
    EXPECT_GT(visit.PermanentUpgradesBought, 100);
    EXPECT_EQ(visit.GoldAfterMenu, 1'000'000 - visit.GoldSpent);
}

struct SuperSpeedCase {
    const char* Name;
    int Charges;
    bool ExpectSuperSpeed;
};

class SimMenuSuperSpeedTest : public SimMenuLoopTest, public ::testing::WithParamInterface<SuperSpeedCase> {};

TEST_P(SimMenuSuperSpeedTest, TheRunStartsAtTheCurrentChapterOnlyWithACharge)
{
    // Best level 35: the second chapter is current and super speed is unlocked; the first chapter's
    // rewards (with their charges) are claimed. Without a charge the Play button opens the offer
    // once; the player closes it, which plays a normal run.
    SaveReturningPlayer(35);
    for (int reward = 0; reward < 3; ++reward)
        m_Save.SetInt(RewardKey(0, reward), 1);
    m_Save.SetInt(std::string(CurrenciesData::SUPER_SPEED_KEY), GetParam().Charges);
    const SimRunResult run = Sim().PlayRun();
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.SuperSpeed, GetParam().ExpectSuperSpeed);
    const int firstChapterLevels = m_Content.Run.Progression.AllChapters.at(0).MaxLevel;
    if (GetParam().ExpectSuperSpeed) {
        EXPECT_GE(run.ChapterReached, 2);
        EXPECT_GT(run.LevelReached, firstChapterLevels);
        EXPECT_EQ(run.ChapterSwitches, run.ChapterReached - 2);
    } else {
        EXPECT_EQ(run.ChapterSwitches, run.ChapterReached - 1);
    }
    EXPECT_EQ(Sim().FirstVisit().RewardsClaimed, 0);
    EXPECT_EQ(m_Save.GetInt(std::string(CurrenciesData::SUPER_SPEED_KEY), -1),
              GetParam().Charges - (GetParam().ExpectSuperSpeed ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Charges, SimMenuSuperSpeedTest,
                         ::testing::Values(SuperSpeedCase{"OneCharge", 1, true}, SuperSpeedCase{"None", 0, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
