// content/items.json: the shipped items cover every slot with stats the tower has, and each kind of
// mistake gives one line naming the file and the field.

#include "support/ContentEdit.h"

#include "engine/Content.h"
#include "metagame/equipment/ItemSettings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Kav::Metagame::Items::ItemSettings;

// The shipped item text is parsed as ItemSettings and checked for coverage, then broken one edit
// at a time. Each edit case carries the text to find, its replacement and the expected message,
// and the parameterised test loads the result. Both halves start from the same shipped file, so a
// content change can affect either.
TEST(ItemContentTest, TheShippedItemsCoverEverySlot)
{
    const auto result = Eng::LoadContentText<ItemSettings>(KavTest::ShippedContentText("items.json"), "content/items.json");
    ASSERT_TRUE(result.Ok()) << result.Error();
    // A set counts a slot once however many items use it, so its size reaches ITEM_TYPE_COUNT only
    // when no slot is left out.
    std::set<int32_t> slots;
    for (const auto& item : result.Value().AllItemsData) {
        slots.insert(static_cast<int32_t>(item.Type));
        EXPECT_FALSE(item.Stats.empty()) << item.AssetName;
    }
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(Kav::Metagame::Items::ITEM_TYPE_COUNT));
    const ItemSettings& items = result.Value();
    EXPECT_LT(items.MaxCommonLevel, items.MaxLegendaryLevel);
}

class ItemContentErrorTest : public testing::TestWithParam<KavTest::ContentEditCase> {};

TEST_P(ItemContentErrorTest, NamesTheFileAndTheField)
{
    // Full equality means that a further line or a different file prefix fails the case. The cases
    // hold only the part after the prefix.
    EXPECT_EQ(KavTest::LoadErrorOfEdit<ItemSettings>("items.json", GetParam()), "content/items.json: " + GetParam().Error);
}

// The search texts are copied from the shipped JSON, including line breaks and indentation in the
// first case, so they must follow changes to that file. Indices count from zero: Items[12] is the
// thirteenth item, and inserting or reordering items shifts them. Replacing with an empty text
// removes the field, which is why the last message ends in "(missing)".
INSTANTIATE_TEST_SUITE_P(
    Edits, ItemContentErrorTest,
    testing::Values(
        KavTest::ContentEditCase{"an unknown slot", R"("Type": "Necklace",
      "Stats": [
        {
          "AffectedStat": "ExpGain")",
                                 R"("Type": "Neck",
      "Stats": [
        {
          "AffectedStat": "ExpGain")",
                                 "Items[12].Type: expected Armor, Boots, Cloak, Hands, Head, Bow, Necklace or Ring"},
        KavTest::ContentEditCase{"an unknown stat", R"("AffectedStat": "AbsorbDamage")", R"("AffectedStat": "Armour")",
                                 "Items[1].Stats[1].AffectedStat: expected Damage, AttackSpeed, CriticalChance, "
                                 "CriticalMultiplier, Range, DamageOverRange, Health, HealthRegen, Mana, ManaRegen, "
                                 "GoldGain, ExpGain, ExpPerLevel, GoldPerLevel, RicochetChance, RicochetCount, "
                                 "ReflectDamage or AbsorbDamage"},
        KavTest::ContentEditCase{"a twice used name", R"("AssetName": "WindStriders")", R"("AssetName": "TravelBoots")",
                                 "Items[3].AssetName: expected a name no other item has"},
        KavTest::ContentEditCase{"an empty name", R"("AssetName": "GoldRing")", R"("AssetName": "")",
                                 "Items[14].AssetName: expected a name that is not empty"},
        KavTest::ContentEditCase{"a maximum level of 0", R"("MaxRareLevel": 30)", R"("MaxRareLevel": 0)",
                                 "MaxRareLevel: expected a whole number of 1 or more"},
        KavTest::ContentEditCase{"no transition time", R"("TransitionDuration": 0.35,)", "",
                                 "TransitionDuration: expected a number from 0 to 5 (missing)"}));

} // namespace
