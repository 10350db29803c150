// Cards saved in one launch of the game are there at the next one, through the real menu start-up
// over the shipped content: the registry lists every card id in the save catalogue, so the saved
// level, copies and slot are found again, and a replacement of the local data clears them.

#include "app/host/HostStartUp.h"
#include "cards/CardSettings.h"
#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/WallClock.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "support/HeadlessEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIScreenTransition.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kav::Metagame::PersistantData;
using Kav::Metagame::PlayerCloudData;

constexpr int TUTORIAL_FINISHED = 3;

// One launch of the game on the store: an engine, the real menu scene, frames until it stands.
class Launch {
public:
    // Both arguments are kept by pointer or reference for as long as the engine runs, so they must
    // outlive this object.
    Launch(Eng::MemoryPreferenceStore& store, const Kav::App::GameContent& content)
        : m_Clock(KavTest::DefaultTestTime()), m_LogScope(m_Log)
    {
        // This GUI state is static and would carry over from the launch before, while a newly
        // started game has none of it.
        Kav::Core::GUI::GUICore::ClearGUICore();
        Kav::Core::GUI::GUIGroup::ResetScreenWidth();
        Kav::Core::GUI::GUIScreenTransition::ResetFirstStart();
        Eng::EngineConfig config;
        config.Preferences = &store;
        config.WallClock = &m_Clock;
        config.ClockFollowingRealTime = &m_Clock;
        config.Seed = 7;
        m_Engine = std::make_unique<Eng::Engine>(config);
        m_Engine->RegisterScene(Kav::Metagame::MENU_SCENE_INDEX, [&content](Eng::Engine& engine) {
            Kav::Metagame::BuildMenuScene(engine, content.Run, nullptr, &content.Audio, &content.MenuScreen,
                                          &content.Core);
        });
        m_Engine->RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [&content](Eng::Engine& engine) {
            Kav::Gameplay::BuildRunScene(engine, content.Run, &content.Audio);
        });
        m_Engine->LoadScene(Kav::Metagame::MENU_SCENE_INDEX);
        // Gives the start-up at most 600 frames, ten seconds of game time, and stops as soon as it
        // is ready. Running out of frames is not reported here, so each test asserts Standing()
        // itself.
        for (int frame = 0; frame < 600 && !Standing(); ++frame)
            m_Engine->Tick(1.0 / 60.0);
    }
    // The engine goes first, while the clock it points to still exists.
    ~Launch() { m_Engine.reset(); }

    static bool Standing()
    {
        return Kav::Metagame::MetagameManager::Instance && Kav::Metagame::MetagameManager::Instance->IsInitialized();
    }
    static Kav::Metagame::Cards::Card& CardOf(const std::string& id)
    {
        // Needs a launch that stands and an id from the loaded content.
        return *PersistantData::GetCardSettings().FindCard(id);
    }

private:
    Eng::ManualWallClock m_Clock;
    Eng::CaptureLogSink m_Log;
    Eng::ScopedLogSink m_LogScope;
    std::unique_ptr<Eng::Engine> m_Engine;
};

class CardSaveAcrossStartsTest : public ::testing::Test {
protected:
    // Belongs to the test and not to a launch, so what one launch saves is there for the next to
    // read.
    Eng::MemoryPreferenceStore Store;
    Kav::App::GameContent Content;

    void SetUp() override
    {
        const std::string error = Kav::App::LoadGameContent(KAV_CONTENT_DIR, Content);
        ASSERT_TRUE(error.empty()) << error;
        Store.SetInt("Tutorial_1", TUTORIAL_FINISHED);
    }
};

TEST_F(CardSaveAcrossStartsTest, EveryCardIdIsInTheCatalogueOfTheRealStartUp)
{
    Launch launch(Store, Content);
    ASSERT_TRUE(Launch::Standing());
    std::vector<std::string> ids;
    for (const auto& record : Content.Run.Cards.Cards)
        ids.push_back(record.ID);
    // Compares the order as well as the ids: the catalogue must list the cards as the content
    // does.
    EXPECT_EQ(PlayerCloudData::Catalogue().CardIds, ids);
}

TEST_F(CardSaveAcrossStartsTest, ASavedCardIsFoundAtTheNextLaunchAndGoneAfterAReplacement)
{
    float plainDamage = 0.0f;
    {
        // The block ends this launch before the next one begins, so two engines never share the
        // static game state.
        Launch first(Store, Content);
        ASSERT_TRUE(Launch::Standing());
        // Taken before the card is unlocked, as the bare value for the later launches.
        plainDamage = PersistantData::GetTowerStats().Damage.Value();
        auto& card = Launch::CardOf("SharpArrows");
        // The single copy is used up by the unlock, so the three copies expected later come only
        // from the next line.
        PersistantData::GetCardSettings().GrantCardCopies(card, 1);
        card.AddOwnedCards(3);
        card.EquipCard(0);
    }
    {
        Launch second(Store, Content);
        ASSERT_TRUE(Launch::Standing());
        const auto& card = Launch::CardOf("SharpArrows");
        EXPECT_EQ(card.Level, 1);
        EXPECT_EQ(card.OwnedCards, 3);
        EXPECT_TRUE(card.IsEquipped());
        EXPECT_EQ(card.AssignedEquipSlotIndex(), 0);
        // Only asks for more than the bare value, so a change to the card's amount in the content
        // does not break the test.
        EXPECT_GT(PersistantData::GetTowerStats().Damage.Value(), plainDamage);

        // A cloud copy without the card replaces the local data.
        ASSERT_TRUE(PlayerCloudData::ReadCloudSection(PlayerCloudData::CardsKey, R"({"OwnedCards": [], "OwnedEquipSlots": 1})"));
        // Writes the replaced data to the store, where the third launch will look for it.
        PlayerCloudData::SaveAllLocalData();
    }
    Launch third(Store, Content);
    ASSERT_TRUE(Launch::Standing());
    EXPECT_EQ(Launch::CardOf("SharpArrows").Level, 0);
    // Level 0 alone could also come from a default. The missing keys show that the old entries
    // were removed from the store.
    EXPECT_FALSE(Store.HasKey("SharpArrowsL_1"));
    EXPECT_FALSE(Store.HasKey("SharpArrowsINC_1")) << "no card stays marked as new";
    // The equipped slot is gone too: the buff no longer reaches the tower.
    EXPECT_FLOAT_EQ(PersistantData::GetTowerStats().Damage.Value(), plainDamage);
}

} // namespace
