// Boosters on the wall clock: time added extends the time left, the effects sit on the tower's
// stats exactly while the saved end time lies ahead (menu and run), and a restart of the game on
// the same save after the end time finds the booster off.

#include "metagame/shop/EconomyFixture.h"

#include "cards/BoostersSettings.h"
#include "core/systems/TimeSystem.h"
#include "metagame/currencies/PlayerData.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"

namespace {

using Kav::Metagame::PersistantData;
using Kav::Metagame::Towers::Booster;
using Kav::Metagame::Towers::e_TowerStats;

class BoosterTest : public KavTest::EconomyFixture {
protected:
    static Kav::Metagame::Towers::BoostersSettings& Blessings() { return PersistantData::GetBoosterSettings(); }
    static Booster& Damage() { return Blessings().DmgBlessing.Booster; }
    static float TowerDamage() { return PersistantData::GetTowerStats().GetTowerStat(e_TowerStats::Damage)->Value(); }
};

TEST_F(BoosterTest, AddedTimeExtendsTheTimeLeft)
{
    Start();
    Booster& exp = Blessings().ExpBlessing.Booster;
    exp.SetBoosterTime(600);
    exp.AddBoosterTime(900);
    EXPECT_EQ(exp.GetRemainingSeconds(), 1500);
    EXPECT_TRUE(exp.IsActive());
    EXPECT_EQ(Store.GetString("ExpBoosterBT_1", ""), Kav::Core::Systems::TimeSystem::GetFutureTimeString(1500));
}

TEST_F(BoosterTest, EffectsFollowTheBoosterAndAreNotStackedByASecondMenuStart)
{
    Start();
    const float plain = TowerDamage();
    Damage().SetBoosterTime(3600);
    const float boosted = TowerDamage();
    EXPECT_FLOAT_EQ(boosted, plain * 1.2f);
    // Back from a run: the menu's fresh stat set gets the effect once.
    PressPlay();
    Kav::Gameplay::GameplayManager::Instance->LoadToMenu(false);
    Advance(0.5 + MENU_READY_SECONDS);
    EXPECT_FLOAT_EQ(TowerDamage(), boosted);
    Damage().ResetBoosterTime();
    EXPECT_FALSE(Damage().IsActive());
    EXPECT_FLOAT_EQ(TowerDamage(), plain);
}

TEST_F(BoosterTest, ABoosterRunningOutDuringARunTakesItsEffectsOffAtThatMoment)
{
    Start();
    const float plain = TowerDamage();
    Damage().SetBoosterTime(5);
    PressPlay();
    EXPECT_FLOAT_EQ(TowerDamage(), plain * 1.2f);
    Advance(4.0);
    EXPECT_TRUE(Damage().IsActive());
    EXPECT_FLOAT_EQ(TowerDamage(), plain * 1.2f);
    // The tick that finds no second left switches it off.
    Advance(2.5);
    EXPECT_FALSE(Damage().IsActive());
    EXPECT_FLOAT_EQ(TowerDamage(), plain);
    EXPECT_EQ(Kav::Gameplay::GameplayManager::Instance != nullptr, true);
}

TEST_F(BoosterTest, AnEndTimePassedWhileTheGameWasClosedLeavesTheBoosterOff)
{
    Start();
    const float plain = TowerDamage();
    Damage().SetBoosterTime(3600);
    Stop();

    Clock.Advance(1800);
    Start();
    EXPECT_TRUE(Damage().IsActive());
    // The wall clock follows the game: this start's menu took its second too.
    EXPECT_EQ(Damage().GetRemainingSeconds(), 3600 - 1800 - 1);
    EXPECT_FLOAT_EQ(TowerDamage(), plain * 1.2f);
    Stop();

    Clock.Advance(1801);
    Start();
    EXPECT_FALSE(Damage().IsActive());
    EXPECT_EQ(Damage().GetRemainingSeconds(), 0);
    EXPECT_FLOAT_EQ(TowerDamage(), plain);
}

TEST_F(BoosterTest, TheDamageBlessingIsOfferedFromLevelTwentyAfterTheNextMenuStart)
{
    for (const auto& [maxLevel, offered] : {std::pair{19, false}, std::pair{20, true}}) {
        Start();
        Kav::Metagame::PlayerCloudData::Game()->SaveMaxLevelReachedNew(maxLevel);
        EXPECT_FALSE(Blessings().DamageBlessingUnlocked()) << maxLevel;
        Start();
        EXPECT_EQ(Blessings().DamageBlessingUnlocked(), offered) << maxLevel;
        Store.DeleteAll();
    }
}

TEST_F(BoosterTest, GemsBuyTimeOnlyWhenThePlayerHasThem)
{
    Start();
    auto& blessing = Blessings().ExpBlessing;
    auto& player = PersistantData::GetPlayerData();
    player.AddGems(static_cast<float>(blessing.GemPrice - 1), Kav::Metagame::e_GAItemType::Debug, "Test");
    EXPECT_FALSE(Kav::Metagame::Towers::BoostersSettings::AddTimeForGems(blessing));
    EXPECT_FALSE(blessing.Booster.IsActive());
    player.AddGems(1.0f, Kav::Metagame::e_GAItemType::Debug, "Test");
    EXPECT_TRUE(Kav::Metagame::Towers::BoostersSettings::AddTimeForGems(blessing));
    EXPECT_EQ(player.Gems.Value, 0.0f);
    EXPECT_EQ(blessing.Booster.GetRemainingSeconds(), blessing.GemTimeInSeconds);
}

} // namespace
