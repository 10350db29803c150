// The registry's once-per-second tick on real time: registered actions, the cloud push every 30
// seconds spent in the menu (time in a run does not count), and the running time saved into the
// game section.

#include "cloud/ServicesManager.h"
#include "engine/Delegate.h"
#include "engine/Engine.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/state/MenuSceneFixture.h"

namespace {

using Kav::Metagame::GameData;
using Kav::Metagame::PersistantData;
using Kav::Metagame::PlayerCloudData;
using Kav::Metagame::Cloud::ServicesManager;

class SecondTickTest : public KavTest::MenuSceneFixture {
protected:
    int Ticks = 0;
    Eng::Delegate<> CountTick = [this] { ++Ticks; };
};

TEST_F(SecondTickTest, ARegisteredActionRunsOncePerRealSecondAtAnyGameSpeed)
{
    LaunchToMenu();
    PersistantData::RegisterOnSecondTick(CountTick);
    PersistantData::RegisterOnSecondTick(CountTick);
    Engine().SetTimeScale(0.001f);
    const int before = Ticks;
    Advance(3.0);
    EXPECT_EQ(Ticks - before, 3);

    PersistantData::UnregisterOnSecondTick(CountTick);
    Advance(3.0);
    EXPECT_EQ(Ticks - before, 3);
}

TEST_F(SecondTickTest, TheTickRunsOncePerProcessAcrossSceneChanges)
{
    LaunchToMenu();
    PressPlay();
    LeaveRun();
    PersistantData::RegisterOnSecondTick(CountTick);
    Advance(4.0);
    EXPECT_EQ(Ticks, 4);
}

TEST_F(SecondTickTest, ThirtySecondsInTheMenuPushToTheCloud)
{
    // The tick starts with the registry in the first frame; its 30th second ends just after 30 s.
    LaunchToMenu();
    Advance(29.5 - MENU_READY_SECONDS);
    EXPECT_EQ(ServicesManager::PushCount(), 0);
    Advance(1.0);
    EXPECT_EQ(ServicesManager::PushCount(), 1);
    EXPECT_EQ(PersistantData::CloudSaveSecondsCounter, 0);
    Advance(30.0);
    EXPECT_EQ(ServicesManager::PushCount(), 2);
}

TEST_F(SecondTickTest, TimeInARunDoesNotCountTowardsTheMenuPush)
{
    LaunchToMenu();
    Advance(20.0);
    PressPlay();
    const int32_t menuSeconds = PersistantData::CloudSaveSecondsCounter;
    Advance(60.0);
    EXPECT_EQ(ServicesManager::PushCount(), 0);
    EXPECT_EQ(PersistantData::CloudSaveSecondsCounter, menuSeconds);

    LeaveRun();
    ASSERT_EQ(ServicesManager::PushCount(), 1) << "the push of entering the menu after a run";
    // That push restarted the count about 1.1 s ago.
    Advance(27.5);
    EXPECT_EQ(ServicesManager::PushCount(), 1);
    Advance(1.0);
    EXPECT_EQ(ServicesManager::PushCount(), 2);
}

TEST_F(SecondTickTest, SavingTheRunningTimeTwiceInOneSecondAddsNothing)
{
    LaunchToMenu();
    Advance(10.2 - MENU_READY_SECONDS);
    PersistantData::SaveGameTime();
    const GameData& game = *PlayerCloudData::Game();
    ASSERT_EQ(game.TotalGameTime, 10);
    EXPECT_TRUE(game.HasChanged);

    PersistantData::SaveGameTime();
    Advance(0.2);
    PersistantData::SaveGameTime();
    EXPECT_EQ(game.TotalGameTime, 10);

    Advance(0.4);
    PersistantData::SaveGameTime();
    EXPECT_EQ(game.TotalGameTime, 11);
    EXPECT_EQ(Store().GetInt("TotalGameTime"), 11);
}

TEST_F(SecondTickTest, RunningTimeAddsToWhatEarlierSessionsSaved)
{
    Store().SetInt("TotalGameTime", 500);
    LaunchToMenu();
    Advance(6.0 - MENU_READY_SECONDS);
    Engine().NotifyApplicationFocus(false);
    EXPECT_EQ(PlayerCloudData::Game()->TotalGameTime, 506);
}

} // namespace
