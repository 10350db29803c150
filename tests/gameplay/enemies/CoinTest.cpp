// Dropped coins: a kill's gold lies on the field as up to ten coins, taps credit their share at
// once, the rest is banked when the next level starts, and coins keep real time at any speed.

#include "gameplay/enemies/EnemyFieldFixture.h"

#include "engine/camera/FieldView.h"
#include "support/UiFinger.h"

namespace {

using Kav::Gameplay::Drops::DroppedItem;

class CoinTest : public KavTest::EnemyFieldFixture {};

TEST_F(CoinTest, ThirtySevenGoldLieAsTenCoinsFourTappedCreditFifteenTheRestAtTheNextLevel)
{
    StartField();
    const float goldAtStart = Stats().CollectedGold.Value;
    EXPECT_EQ(Enemies().AddAccumulatedGold(37, {3.0f, 1.0f, 0.0f}), 37);
    Advance(0.2);
    ASSERT_EQ(Enemies().SpawnedGoldCoins().size(), 10u);

    const std::vector<DroppedItem*> coins = Enemies().SpawnedGoldCoins();
    const std::vector<DroppedItem*> tapped(coins.begin(), coins.begin() + 4);
    Enemies().CollectDroppedGoldManually(tapped);
    EXPECT_EQ(Stats().CollectedGold.Value, goldAtStart + 15.0f); // 14.8
    EXPECT_EQ(Enemies().AccumulatedGold(), 22);
    EXPECT_EQ(Enemies().SpawnedGoldCoins().size(), 6u);

    Enemies().CollectDroppedGoldManually(tapped); // already flying: worth nothing more
    EXPECT_EQ(Stats().CollectedGold.Value, goldAtStart + 15.0f);

    Advance(3.0); // level 2 begins: its per-level gold 2, and the coins' 22
    ASSERT_EQ(Run().CurrentLevel(), 2);
    EXPECT_EQ(Stats().CollectedGold.Value, goldAtStart + 15.0f + 22.0f + 2.0f);
    EXPECT_EQ(Enemies().AccumulatedGold(), 0);
    EXPECT_TRUE(Enemies().SpawnedGoldCoins().empty());
}

TEST_F(CoinTest, AKilledEnemyDropsItsShareOfTheWavesGold)
{
    UseChapters(KavTest::FieldChapters("[1, 1]", 0));
    StartField();
    Advance(1.1);
    ASSERT_EQ(Enemies().CurrentEnemyCount(), 1);
    EXPECT_EQ(Enemies().GoldPerEnemy(), 37.0f);
    Enemies().CurrentEnemies()[0]->KillEnemy();
    Advance(0.2);
    EXPECT_EQ(Enemies().AccumulatedGold(), 37);
    EXPECT_EQ(Enemies().SpawnedGoldCoins().size(), 10u);
}

TEST_F(CoinTest, CoinsAreThrownAndFlyToTheTowerOnRealTimeAtGameSpeedFive)
{
    StartField();
    Engine().SetTimeScale(5.0f);
    Enemies().AddAccumulatedGold(1, {4.0f, 1.0f, 0.0f});
    Advance(0.02, 0.01);
    ASSERT_EQ(Enemies().SpawnedGoldCoins().size(), 1u);
    DroppedItem* coin = Enemies().SpawnedGoldCoins()[0];

    // The throw lasts 1.7 x [0.1, 0.3] real seconds; on game time it would be over in 0.1.
    Eng::Vector3 last = coin->GetTransform().Position();
    double landedAfter = 0.0;
    // 0.4 real seconds are 2 game seconds: the level (3 game seconds) is still on.
    for (double t = 0.0; t < 0.4; t += 0.01) {
        Advance(0.01, 0.01);
        const Eng::Vector3 now = coin->GetTransform().Position();
        if (now == last && landedAfter == 0.0 && t > 0.0)
            landedAfter = t;
        last = now;
    }
    EXPECT_GE(landedAfter, 0.16);
    EXPECT_EQ(coin->GetTransform().Position().y, 0.0f);

    Enemies().SendGoldToPlayer();
    EXPECT_TRUE(coin->IsFlyingToPlayer());
    // Lifted in 0.2, gone after 0.22 + distance x 0.05 real seconds.
    Advance(0.6, 0.01);
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    EXPECT_FALSE(coin->IsFlyingToPlayer());
}

TEST_F(CoinTest, ATapWhereACoinIsDrawnCollectsItAndATapBesideItDoesNot)
{
    StartField();
    Enemies().AddAccumulatedGold(1, {4.0f, 1.0f, 0.0f});
    Advance(0.6, 0.01); // thrown and landed
    ASSERT_EQ(Enemies().SpawnedGoldCoins().size(), 1u);
    DroppedItem* coin = Enemies().SpawnedGoldCoins()[0];
    const Eng::Vector2 drawnAt = Eng::FieldView::Of(Engine()).WorldToScreen(coin->GetTransform().Position());

    KavTest::TapAt(Engine(), {drawnAt.x + 300.0f, drawnAt.y});
    EXPECT_FALSE(coin->IsFlyingToPlayer()) << "a tap far from the coin";

    KavTest::TapAt(Engine(), drawnAt);
    EXPECT_TRUE(coin->IsFlyingToPlayer());
}

} // namespace
