// Free rewards on the wall clock across restarts of the game on one save: every reward taken
// restarts the refresh period, and the menu start after a full period draws a new set.

#include "metagame/shop/EconomyFixture.h"

#include "metagame/currencies/PlayerData.h"
#include "metagame/shop/FreeRewards.h"
#include "metagame/shop/MonetizationManager.h"

namespace {

using Kav::Metagame::MonetizationManager;

constexpr double HOUR = 3600.0;

class FreeRewardsTest : public KavTest::EconomyFixture {
protected:
    static Kav::Metagame::Shop::FreeRewards& Rewards() { return *MonetizationManager::FreeRewards; }
    // The player watches the advert to its end.
    static void Take() { Rewards().OnFreeRewardAdFinished(); }
};

TEST_F(FreeRewardsTest, EachRewardTakenKeepsTheSetForAnotherEightHours)
{
    Start();
    ASSERT_NE(MonetizationManager::FreeRewards, nullptr);
    const int32_t set = Rewards().CurrentIndex();
    Take();
    Take();
    Stop();

    Clock.Advance(7 * HOUR);
    Start();
    EXPECT_EQ(Rewards().CurrentIndex(), set);
    EXPECT_EQ(Rewards().FreeRewardsCount(), 2);
    Take(); // the third, seven hours after the second
    Stop();

    // Fourteen hours after the second reward, seven after the third: the set stays.
    Clock.Advance(7 * HOUR);
    Start();
    EXPECT_EQ(Rewards().FreeRewardsCount(), 3);
    EXPECT_EQ(Rewards().CurrentIndex(), set);
    Stop();

    Clock.Advance(1 * HOUR + 5);
    Start();
    EXPECT_EQ(Rewards().FreeRewardsCount(), 0);
    EXPECT_EQ(Rewards().GetRemainingFreeRewards(), 6);
    EXPECT_TRUE(Rewards().CurrentIndex() == 0 || Rewards().CurrentIndex() == 1);
}

TEST_F(FreeRewardsTest, EachRewardIsPaidOnceAndTheSixthEndsTheSet)
{
    Start();
    auto& player = Kav::Metagame::PersistantData::GetPlayerData();
    const auto set = Rewards().CurrentFreeRewards();
    ASSERT_EQ(set.size(), 6u);
    float gold = 0.0f;
    for (const auto& reward : set)
        if (reward.RewardType == Kav::Metagame::Rewards::e_RewardBasicType::Gold)
            gold += static_cast<float>(reward.RewardedValue);
    const float before = player.Gold.Value;
    for (int i = 0; i < 8; ++i)
        Take(); // two presses past the end pay nothing
    EXPECT_FLOAT_EQ(player.Gold.Value, before + gold);
    EXPECT_FALSE(Rewards().FreeRewardsAvailable());
    EXPECT_EQ(Rewards().RemainingRefreshSeconds(), Rewards().RefreshAfterSeconds);
    Advance(10.1);
    EXPECT_EQ(Rewards().RemainingRefreshSeconds(), Rewards().RefreshAfterSeconds - 10);
}

} // namespace
