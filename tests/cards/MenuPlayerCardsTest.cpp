// kav-sim's menu player and the cards: between runs it equips the unlocked cards into the free
// slots, rarest first, and upgrades an equipped card when it holds twice the price; a card it
// cannot place waits.

#include "app/host/HostStartUp.h"
#include "app/host/KitServices.h"
#include "app/sim/Simulator.h"
#include "engine/MemoryPreferenceStore.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Kav::App::Sim::Simulator;
using Kav::Metagame::CardsData;
using Kav::Metagame::GameData;

constexpr int TUTORIAL_AFTER_MENU = 2;

class MenuPlayerCardsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string error = Kav::App::LoadGameContent(KAV_CONTENT_DIR, m_Content);
        ASSERT_TRUE(error.empty()) << error;
        Kav::App::ConnectKitServices(m_Content, KAV_CONTENT_DIR, {}, Kav::App::e_KitHostMode::Headless);
        m_Save.SetInt(std::string(GameData::TUTORIAL_PHASE_KEY), TUTORIAL_AFTER_MENU);
        m_Save.SetInt(std::string(GameData::GAMES_PLAYED_KEY), 1);
    }
    void TearDown() override
    {
        m_Simulator.reset();
        Kav::App::DisconnectKitServices();
    }

    void SaveCard(const std::string& id, int level, int copies)
    {
        m_Save.SetInt(id + std::string(CardsData::CARD_LEVEL_ADD), level);
        m_Save.SetInt(id + std::string(CardsData::OWNED_CARDS_ADD), copies);
    }
    int Saved(const std::string& id, std::string_view suffix, int fallback)
    {
        return m_Save.GetInt(id + std::string(suffix), fallback);
    }

    void PlayOneRun()
    {
        Simulator::Settings settings;
        settings.Seed = 3;
        settings.Speed = 5.0f;
        settings.Step = 0.05;
        settings.MaxGameSeconds = 120.0;
        // The gold figures here are the run's and the cards'; the free rewards' and chests' gold
        // would change them.
        settings.Menu.Economy = false;
        m_Simulator = std::make_unique<Simulator>(m_Content, m_Save, settings);
        m_Simulator->PlayRun();
    }

    Kav::App::GameContent m_Content;
    Eng::MemoryPreferenceStore m_Save;
    std::unique_ptr<Simulator> m_Simulator;
};

TEST_F(MenuPlayerCardsTest, EquipsTheRarestCardsIntoTheFreeSlotsAndUpgradesThemWithGoldToSpare)
{
    SaveCard("SharpArrows", 1, 2); // uncommon, ready to upgrade
    SaveCard("BladeRing", 1, 0);   // legendary
    SaveCard("Vampire", 1, 2);     // epic, ready to upgrade
    m_Save.SetInt(std::string(CardsData::OWNED_CARD_SLOTS), 2);
    m_Save.SetInt(std::string(Kav::Metagame::CurrenciesData::GOLD_KEY), 1200);
    PlayOneRun();

    EXPECT_EQ(Saved("BladeRing", CardsData::CARD_EQUIP_SLOT_INDEX_ADD, -1), 0);
    EXPECT_EQ(Saved("Vampire", CardsData::CARD_EQUIP_SLOT_INDEX_ADD, -1), 1);
    EXPECT_EQ(Saved("SharpArrows", CardsData::CARD_EQUIP_SLOT_INDEX_ADD, -1), -1) << "no slot left";
    EXPECT_EQ(Saved("Vampire", CardsData::CARD_LEVEL_ADD, 0), 2) << "1200 gold holds twice the price of 500";
    EXPECT_EQ(Saved("SharpArrows", CardsData::CARD_LEVEL_ADD, 0), 1) << "not equipped: not upgraded";
}

TEST_F(MenuPlayerCardsTest, KeepsTheGoldWhenItHoldsLessThanTwiceThePrice)
{
    SaveCard("Vampire", 1, 2);
    m_Save.SetInt(std::string(Kav::Metagame::CurrenciesData::GOLD_KEY), 900);
    PlayOneRun();
    EXPECT_EQ(Saved("Vampire", CardsData::CARD_EQUIP_SLOT_INDEX_ADD, -1), 0);
    EXPECT_EQ(Saved("Vampire", CardsData::CARD_LEVEL_ADD, 0), 1);
}

} // namespace
