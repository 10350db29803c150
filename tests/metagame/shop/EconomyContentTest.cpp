// content/shop.json: the shipped file loads, and each kind of bad value stops the start with the
// file and the field named.

#include "support/ContentEdit.h"

#include "metagame/shop/EconomyContent.h"

#include <gtest/gtest.h>

namespace {

using Kav::Metagame::Shop::EconomyContent;

TEST(EconomyContentTest, TheShippedFileLoadsWithLinkedChests)
{
    // Reads the shipped shop.json, so this test also fails when an edit of that file breaks a
    // rule.
    auto result = Kav::Metagame::Shop::LoadEconomyContent(KAV_CONTENT_DIR);
    ASSERT_TRUE(result.Ok()) << result.Error();
    // Moving the content out of the result is the step after which the chest links must still be
    // right.
    EconomyContent content = std::move(result).Value();
    // Without this an empty list would skip the loop and pass unchecked.
    ASSERT_FALSE(content.Shop.ChestsItemData.empty());
    for (const auto& item : content.Shop.ChestsItemData) {
        ASSERT_NE(item.Chest, nullptr);
        // The links point into this copy, not into the one read.
        EXPECT_GE(item.Chest, content.Shop.Chests.data());
        // The end is exclusive: a link must lie from the first chest up to, but not at, one past
        // the last.
        EXPECT_LT(item.Chest, content.Shop.Chests.data() + content.Shop.Chests.size());
    }
    // 8 hours of 3600 seconds.
    EXPECT_EQ(content.FreeRewards.RefreshAfterSeconds, 28800);
    // The two blessings need different booster IDs to be told apart.
    EXPECT_NE(content.Blessings.ExpBlessing.Booster.ID, content.Blessings.DmgBlessing.Booster.ID);
}

// Each parameter is one edit of the shipped text: a name, the text to find, its replacement and
// the expected error.
class EconomyContentErrorTest : public ::testing::TestWithParam<KavTest::ContentEditCase> {};

TEST_P(EconomyContentErrorTest, NamesTheFileAndTheField)
{
    // The cases hold only the field path and the reason; the file name is put in front here.
    EXPECT_EQ(KavTest::LoadErrorOfEdit<EconomyContent>("shop.json", GetParam()), "content/shop.json: " + GetParam().Error);
}

// The search texts are copied from shop.json with its spacing, and FreeRewards even spans a line
// break, so reformatting that file means changing them here. Each case breaks a single rule:
// GoldRange [150, 150] has equal bounds, 1.5 lies above the highest chance of 1, and
// FiveFreeRewards cuts the last of six rewards. The index in an expected path is the position of
// the edited entry. The Name becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Edits, EconomyContentErrorTest,
    ::testing::Values(
        KavTest::ContentEditCase{"FreeGoldPack", R"("GemPrice": 20, "GoldValue": 1000)", R"("GemPrice": 0, "GoldValue": 1000)",
                                 "Shop.GoldItemData[0].GemPrice: expected a whole number of 1 or more"},
        KavTest::ContentEditCase{"NegativeChestPrice", R"("GemPrice": 120, "Chest")", R"("GemPrice": -5, "Chest")",
                                 "Shop.ChestsItemData[1].GemPrice: expected a whole number of 1 or more"},
        KavTest::ContentEditCase{"FreeBlessing", R"("GemPrice": 30,)", R"("GemPrice": 0,)",
                                 "Blessings.ExpBlessing.GemPrice: expected a whole number of 1 or more"},
        KavTest::ContentEditCase{"UnknownChest", R"("Chest": "BigChest")", R"("Chest": "HugeChest")",
                                 "Shop.ChestsItemData[1].Chest: expected the AssetName of one of Chests"},
        KavTest::ContentEditCase{"EmptyGoldRange", R"("GoldRange": [150, 401])", R"("GoldRange": [150, 150])",
                                 "Shop.Chests[0].GoldRange: expected an upper bound above the lower bound"},
        KavTest::ContentEditCase{"CopiesWithoutCards", R"("CardsRange": [1, 2])", R"("CardsRange": [0, 2])",
                                 "Shop.Chests[0].CardsRange: expected at least 1 card when the chest gives copies"},
        KavTest::ContentEditCase{"UnlockChanceAboveOne", R"("CardUnlockChance": 0.35)", R"("CardUnlockChance": 1.5)",
                                 "Shop.Chests[0].CardUnlockChance: expected a number from 0 to 1"},
        KavTest::ContentEditCase{"FiveFreeRewards",
                                 R"("SuperSpeed", "RewardedValue": 1 },
          { "RewardType": "Gems", "RewardedValue": 10 })",
                                 R"("SuperSpeed", "RewardedValue": 1 })",
                                 "FreeRewards.FreeRewardsData[0].SingleRewards: expected an array of 6 rewards"},
        KavTest::ContentEditCase{"UnknownStat", R"("AffectedStat": "Damage")", R"("AffectedStat": "Luck")",
                                 "Blessings.DmgBlessing.Booster.Effects[0].AffectedStat: expected Damage, AttackSpeed, "
                                 "CriticalChance, CriticalMultiplier, Range, DamageOverRange, Health, HealthRegen, Mana, "
                                 "ManaRegen, GoldGain, ExpGain, ExpPerLevel, GoldPerLevel, RicochetChance, RicochetCount, "
                                 "ReflectDamage or AbsorbDamage"},
        KavTest::ContentEditCase{"SharedPlacement", R"("AdPlacementID": "DmgBlessing")", R"("AdPlacementID": "ExpBlessing")",
                                 "Blessings.DmgBlessing.AdPlacementID: expected a placement other than the experience "
                                 "blessing's"}),
    [](const ::testing::TestParamInfo<KavTest::ContentEditCase>& info) { return std::string(info.param.Name); });

} // namespace
