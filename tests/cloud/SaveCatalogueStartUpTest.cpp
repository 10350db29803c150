// What the real start-up hands the saved sections: the old level system's levels from the gameplay
// content, whose keys load with the game section and travel with it.

#include "engine/Content.h"
#include "gameplay/run/RunContent.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/state/MenuSceneFixture.h"

#include <gtest/gtest.h>

namespace {

using Kav::Metagame::PlayerCloudData;

// Gives the menu fixture a suite name of its own and changes nothing in it.
class SaveCatalogueStartUpTest : public KavTest::MenuSceneFixture {};

TEST_F(SaveCatalogueStartUpTest, TheFirstThreeContentLevelsAreSavedWithTheGameSection)
{
    // One level more than the catalogue takes, so that the cut after the third shows.
    Content.Gameplay.Settings.AllLevels = {{"L1", "A1"}, {"L2", "A2"}, {"L3", "A3"}, {"L4", "A4"}};
    // Both values must be stored before the launch that loads them. The first key starts with the
    // level's ID, L1, and comes back as ReachedLevel[0]; the second is the asset name A2 followed
    // by 7 and comes back as ProgressRewards1[7].
    Store().SetInt("L1LR_1", 25);
    Store().SetInt("A27PR_1", 1);
    LaunchToMenu();

    const auto& levels = PlayerCloudData::Catalogue().OldLevels;
    ASSERT_EQ(levels.size(), 3u) << "only the first three levels have keys";
    EXPECT_EQ(levels[2].LevelID, "L3");
    EXPECT_EQ(levels[2].AssetName, "A3");
    const Kav::Metagame::GameData* game = PlayerCloudData::Game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->OldLevelSystem.ReachedLevel[0], 25);
    EXPECT_EQ(game->OldLevelSystem.ProgressRewards1[7], 1);
    EXPECT_NE(PlayerCloudData::ToCloudText("gameData").find("25"), std::string::npos);
}

TEST(ShippedGameplayContentTest, NamesTheThreeLevelsOfTheOldLevelSystem)
{
    const auto content = Eng::LoadContentFile<Kav::Gameplay::GameplayContent>(KAV_CONTENT_DIR, "gameplay.json");
    ASSERT_TRUE(content.Ok()) << content.Error();
    ASSERT_EQ(content.Value().Settings.AllLevels.size(), 3u);
    // Save keys are built from both names, so an empty one would leave a key that no longer tells
    // its level apart.
    for (const auto& level : content.Value().Settings.AllLevels) {
        EXPECT_FALSE(level.LevelID.empty());
        EXPECT_FALSE(level.AssetName.empty());
    }
}

} // namespace
