// content/cards.json: the shipped collection covers every kind and loads; a bad record fails the
// start with one line naming the file and the field.

#include "cards/CardsContent.h"
#include "support/ContentEdit.h"

#include "engine/Content.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Kav::Metagame::Cards::CARDS_FILE;
using Kav::Metagame::Cards::CardRecord;
using Kav::Metagame::Cards::CardsContent;
using Kav::Metagame::Cards::e_CardKind;
using BadCardsCase = KavTest::ContentEditCase;

class BadCardsContentTest : public ::testing::TestWithParam<BadCardsCase> {};

// Each case swaps one piece of text in the cards file, loads the result and compares the whole
// message, so a changed wording fails as well as a wrong field.
TEST_P(BadCardsContentTest, FailsWithOneLineNamingTheField)
{
    EXPECT_EQ(KavTest::LoadErrorOfEdit<CardsContent>(std::string(CARDS_FILE), GetParam()),
              "content/cards.json: " + GetParam().Error);
}

// The text to replace must match the content file exactly, and indexes such as Cards[7] are places
// in its list counted from 0, so moving a card means changing these cases. For an id used twice,
// the later use is named: cards come before perks, and a child's id counts among them, so
// PerkDamage on a child is reported at Perks[0].
INSTANTIATE_TEST_SUITE_P(
    Fields, BadCardsContentTest,
    ::testing::Values(
        BadCardsCase{"UnknownKind", R"("Kind": "CardLifeSteal")", R"("Kind": "CardLifeStealer")",
                     "Cards[7].Kind: expected CardCritExplosion, CardFrozenArrow, CardLifeSteal, CardRotatingWeapons, "
                     "CardStatBuff, ActiveCardBomb, ActiveCardPushBack, ActiveCardReflectAbsorb, "
                     "ActiveCardTemporaryStatBuff or ActiveCardVolley"},
        BadCardsCase{"FieldOfAnotherKind", R"("ID": "Vampire", "Kind": "CardLifeSteal")",
                     R"("ID": "Vampire", "Kind": "CardLifeSteal", "ManaCost": {"BaseValue": 3})",
                     "Cards[7].ManaCost: expected no ManaCost on a CardLifeSteal card"},
        BadCardsCase{"MissingStatOfTheKind", R"("ExplosionRange": {"BaseValue": 2, "PerLevelValue": 0.25, "Calculation": "Add"})",
                     R"("Range": {"BaseValue": 2})", "Cards[6].ExplosionRange: expected an object (missing)"},
        BadCardsCase{"IdUsedTwice", R"("ID": "QuickDraw")", R"("ID": "SharpArrows")",
                     "Cards[1].ID: expected an id not used by another card or perk (SharpArrows is used twice)"},
        BadCardsCase{"ChildIdUsedByAPerk", R"("ID": "EagleEyeCritical")", R"("ID": "PerkDamage")",
                     "Perks[0].ID: expected an id not used by another card or perk (PerkDamage is used twice)"},
        BadCardsCase{"UnknownRarity", R"("Rarity": "Legendary", "Icon": "CardRotatingWeapons")",
                     R"("Rarity": "Mythic", "Icon": "CardRotatingWeapons")",
                     "Cards[8].Rarity: expected Uncommon, Rare, Epic or Legendary"},
        BadCardsCase{"EmptyUpgradePrices", R"("UpgradePrice": [500, 1500, 4000, 10000, 25000])", R"("UpgradePrice": [])",
                     "UpgradePrice: expected at least one price"},
        BadCardsCase{"ZeroCopyStep", R"("RequiredCardsToUpgrade": [2,)", R"("RequiredCardsToUpgrade": [0,)",
                     "RequiredCardsToUpgrade[0]: expected a whole number of 1 or more"},
        BadCardsCase{"NoSlots", R"("MaxCardEquipSlots": 5)", R"("MaxCardEquipSlots": 0)",
                     "MaxCardEquipSlots: expected a whole number of 1 or more"}),
    [](const ::testing::TestParamInfo<BadCardsCase>& info) { return std::string(info.param.Name); });

TEST(CardsContentTest, ShippedCollectionHasEveryKindAChildAndStatBuffsOnSeveralStats)
{
    auto content = Eng::LoadContentFile<CardsContent>(KAV_CONTENT_DIR, CARDS_FILE);
    ASSERT_TRUE(content.Ok()) << content.Error();
    // Sets, so several cards of one kind or on one stat count once.
    std::set<e_CardKind> kinds;
    std::set<Kav::Metagame::Towers::e_TowerStats> buffedStats;
    int children = 0;
    for (const CardRecord& card : content.Value().Cards) {
        kinds.insert(card.Kind);
        // Only a CardStatBuff is counted here, so a stat named by another kind cannot help to
        // reach the three.
        if (card.Kind == e_CardKind::CardStatBuff)
            buffedStats.insert(card.AffectedStat);
        // Counts the cards that have a child, not the ids of the children.
        children += card.ChildCard ? 1 : 0;
    }
    // Five passive and five active kinds, the same ten that the unknown-kind message lists. A new
    // kind needs a card in the content and a higher number here.
    EXPECT_EQ(kinds.size(), 10u) << "every passive class and every active kind";
    EXPECT_GE(buffedStats.size(), 3u);
    EXPECT_GE(children, 1);
    // With fewer than three perks, a choice of three would have to repeat one.
    EXPECT_GE(content.Value().Perks.size(), 3u) << "a perk choice offers three";
}

} // namespace
