// The real start-up over the shipped content: the save catalogue lists every booster and advert
// placement, so a booster's end time and a blessing's advert cap saved in one launch are found by
// the next one on the same save.

#include "app/host/HostStartUp.h"
#include "app/host/KitServices.h"
#include "cards/BoostersSettings.h"
#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/WallClock.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kav::Metagame::PersistantData;

// Keeps one store and one manual clock for the whole test while each Launch builds a new engine on
// them, so whatever a second launch finds must have come through the save.
class EconomyStartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string error = Kav::App::LoadGameContent(KAV_CONTENT_DIR, m_Content);
        ASSERT_TRUE(error.empty()) << error;
        Kav::App::ConnectKitServices(m_Content, KAV_CONTENT_DIR, {}, Kav::App::e_KitHostMode::Headless);
        m_Store.SetInt("Tutorial_1", 3);
    }
    void TearDown() override
    {
        // The engine goes first, so its scenes are torn down while the kit services are still
        // connected.
        m_Engine.reset();
        Kav::App::DisconnectKitServices();
    }

    void Launch()
    {
        // Assigning the new engine alone would build it before the old one is destroyed; the reset
        // ensures that two engines never exist at once.
        m_Engine.reset();
        Eng::EngineConfig config;
        config.Preferences = &m_Store;
        config.WallClock = &m_Clock;
        config.ClockFollowingRealTime = &m_Clock;
        m_Engine = std::make_unique<Eng::Engine>(config);
        m_Engine->RegisterScene(0, [this](Eng::Engine& engine) {
            Kav::Metagame::BuildMenuScene(engine, m_Content.Run, nullptr, &m_Content.Audio, &m_Content.MenuScreen,
                                          &m_Content.Core);
        });
        m_Engine->RegisterScene(1, [this](Eng::Engine& engine) { Kav::Gameplay::BuildRunScene(engine, m_Content.Run); });
        m_Engine->LoadScene(0);
        // 120 frames of 1/60 s give the menu two seconds of game time to finish its start-up,
        // which the assertion below confirms.
        for (int frame = 0; frame < 120; ++frame)
            m_Engine->Tick(1.0 / 60.0);
        ASSERT_TRUE(Kav::Metagame::MetagameManager::Instance && Kav::Metagame::MetagameManager::Instance->IsInitialized());
    }

    Kav::App::GameContent m_Content;
    Eng::MemoryPreferenceStore m_Store;
    Eng::ManualWallClock m_Clock{KavTest::DefaultTestTime()};
    // Declared last and so destroyed first, because the engine holds pointers to the store and the
    // clock above.
    std::unique_ptr<Eng::Engine> m_Engine;
};

TEST_F(EconomyStartUpTest, ABoosterAndABlessingsCapSavedInOneLaunchAreFoundByTheNext)
{
    Launch();
    auto& blessings = PersistantData::GetBoosterSettings();
    // A copy, since the name is needed again after the second launch.
    const std::string placement = blessings.DmgBlessing.AdPlacementID;
    blessings.DmgBlessing.Booster.AddBoosterTime(900);
    Kav::Metagame::KestrovaAdManager::AddRewardedVideoCap(placement);
    EXPECT_EQ(Kav::Metagame::KestrovaAdManager::GetRewardedVideoCap(placement), 1);

    m_Clock.Advance(60);
    Launch();
    auto& again = PersistantData::GetBoosterSettings();
    EXPECT_TRUE(again.DmgBlessing.Booster.IsActive());
    // 900 seconds bought, less the 60 the clock was advanced and 2 for the second launch's frames,
    // leaves 838; the tolerance accepts 836 to 840.
    EXPECT_NEAR(again.DmgBlessing.Booster.GetRemainingSeconds(), 900 - 60 - 2, 2);
    EXPECT_FALSE(m_Store.GetString(again.DmgBlessing.Booster.ID + "BT_1", "").empty());
    EXPECT_EQ(Kav::Metagame::KestrovaAdManager::GetRewardedVideoCap(placement), 1);
    // The other blessing's count is still zero, so caps are kept per placement.
    EXPECT_EQ(Kav::Metagame::KestrovaAdManager::GetRewardedVideoCap(again.ExpBlessing.AdPlacementID), 0);
}

} // namespace
