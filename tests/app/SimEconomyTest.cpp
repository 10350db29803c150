// The simulator's menu player and the economy: a returning player's visits take the six free
// rewards, open a chest for each key, keep both blessings running, and the run's figures count the
// gems and keys that came in and went out.

#include "app/host/HostStartUp.h"
#include "app/host/KitServices.h"
#include "app/sim/SimReport.h"
#include "app/sim/Simulator.h"
#include "engine/MemoryPreferenceStore.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/MonetizationData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

using Kav::App::Sim::Simulator;
using Kav::Metagame::CurrenciesData;
using Kav::Metagame::GameData;
using Kav::Metagame::MonetizationData;

class SimEconomyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string error = Kav::App::LoadGameContent(KAV_CONTENT_DIR, m_Content);
        ASSERT_TRUE(error.empty()) << error;
        Kav::App::ConnectKitServices(m_Content, KAV_CONTENT_DIR, {}, Kav::App::e_KitHostMode::Headless);
        // A returning player past level 20 with two silver keys.
        m_Save.SetInt(std::string(GameData::TUTORIAL_PHASE_KEY), 2);
        m_Save.SetInt(std::string(GameData::GAMES_PLAYED_KEY), 1);
        m_Save.SetInt(std::string(GameData::MAX_LEVEL_REACHED_KEY), 25);
        m_Save.SetInt(std::string(CurrenciesData::SMALL_KEYS_KEY), 2);
        settings.Seed = 11;
        settings.Speed = 5.0f;
        settings.Step = 0.05;
        settings.MaxGameSeconds = 600.0;
        m_Simulator = std::make_unique<Simulator>(m_Content, m_Save, settings);
    }

    void TearDown() override
    {
        m_Simulator.reset();
        Kav::App::DisconnectKitServices();
    }

    Simulator::Settings settings;
    Kav::App::GameContent m_Content;
    Eng::MemoryPreferenceStore m_Save;
    std::unique_ptr<Simulator> m_Simulator;
};

TEST_F(SimEconomyTest, AVisitTakesTheFreeRewardsOpensChestsAndRunsTheBlessings)
{
    const auto run = m_Simulator->PlayRun();
    EXPECT_EQ(m_Save.GetInt(std::string(MonetizationData::FREE_REWARDS_COUNT_KEY), -1), 6);
    EXPECT_EQ(run.Economy.FreeRewardsTaken, 6);
    // Two keys of the save and the free rewards' key: every one opened a chest.
    EXPECT_EQ(run.Economy.SmallKeysSpent, run.Economy.SmallKeysEarned + 2);
    EXPECT_EQ(m_Save.GetInt(std::string(CurrenciesData::SMALL_KEYS_KEY), -1), 0);
    EXPECT_GE(run.Economy.ChestsOpened, run.Economy.SmallKeysSpent);
    EXPECT_EQ(m_Save.GetInt(std::string(MonetizationData::SMALL_CHESTS_OPENED_KEY), -1),
              run.Economy.SmallKeysSpent + (run.Economy.ChestsOpened - run.Economy.SmallKeysSpent - run.Economy.BigKeysSpent));
    EXPECT_GT(run.Economy.GemsEarned, 0);
    // Both blessings were started (level 25 unlocks the damage blessing).
    EXPECT_EQ(run.Economy.BlessingAdverts, 2);
    EXPECT_FALSE(m_Save.GetString("ExpBoosterBT_1", "").empty());
    EXPECT_FALSE(m_Save.GetString("DmgBoosterBT_1", "").empty());

    const auto json = nlohmann::json::parse(Kav::App::Sim::SimReport::Json(settings, m_Simulator->FirstVisit(), {run}));
    for (const char* field : {"gemsEarned", "gemsSpent", "smallKeysEarned", "smallKeysSpent", "bigKeysEarned",
                              "bigKeysSpent", "chestsOpened", "cardsUnlocked"})
        EXPECT_TRUE(json["runs"][0].contains(field)) << field;
    EXPECT_EQ(json["runs"][0]["smallKeysSpent"], run.Economy.SmallKeysSpent);
}

} // namespace
