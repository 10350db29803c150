// The card model: the copy curve and its thresholds, upgrades paid with gold, the copy cap, equip
// slots bought with gems, descriptions, child cards, perk draws and what reaches the tower stats.

#include "cards/CardFixture.h"

#include "cards/CardFrozenArrow.h"
#include "cards/CardStatBuff.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/quests/QuestSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace CardTest;
using Kav::Metagame::PersistantData;
using Kav::Metagame::PlayerCloudData;
using Kav::Metagame::Quests::e_QuestTrigger;

// One card multiplies its stat and the other adds to it, so tests can use either way of changing a
// tower stat.
class CardModelTest : public CardFixture {
protected:
    CardModelTest()
    {
        Content.Cards.Cards.push_back(PercentBuff("Damage", e_TowerStats::Damage, 1.15f, 0.05f));
        Content.Cards.Cards.push_back(AddBuff("Health", e_TowerStats::Health, 10.0f, 5.0f, "Health +$"));
    }
    // A card at the level with the copies, as a chest and upgrades would leave it.
    static Card& Owned(const std::string& id, int32_t level, int32_t copies)
    {
        Card& card = CardOf(id);
        // This adds levels without taking gold or copies, so the card ends at the wanted level
        // only if it was still locked at 0.
        card.AddCardLevel(level);
        card.AddOwnedCards(copies);
        return card;
    }
};

// Steps holds the copies each single upgrade needs; the other figures are what the registry should
// work out from them at launch.
struct CurveCase {
    const char* Name;
    std::vector<int32_t> Steps;
    int32_t MaxLevel;
    // The sum of all steps, which is also the last threshold.
    int32_t MaxOwned;
    std::vector<int32_t> Thresholds;
};

class CardCurveTest : public CardFixture, public ::testing::WithParamInterface<CurveCase> {};

// Steps 2, 4 and 10 add up to thresholds 2, 2 + 4 = 6 and 6 + 10 = 16. Each step leads to one more
// level, so three steps end at level 4.
TEST_P(CardCurveTest, ThresholdsAreRunningSumsOfTheSteps)
{
    Content.Cards.RequiredCardsToUpgrade = GetParam().Steps;
    Content.Cards.Cards.push_back(PercentBuff("Damage", e_TowerStats::Damage, 1.1f, 0.0f));
    Launch();
    EXPECT_EQ(CardSettings::MaxCardLevel, GetParam().MaxLevel);
    EXPECT_EQ(CardSettings::MaxOwnedCards, GetParam().MaxOwned);
    EXPECT_EQ(CardSettings::RequiredCardsPerLevel, GetParam().Thresholds);
}

// With no steps there is nothing to upgrade to: level 1 is the top and the copy cap is 0. The
// names become part of the test names, so they must differ and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Curves, CardCurveTest,
                         ::testing::Values(CurveCase{"Empty", {}, 1, 0, {}},
                                           CurveCase{"TwoFourTen", {2, 4, 10}, 4, 16, {2, 6, 16}}),
                         [](const auto& info) { return info.param.Name; });

// A plain TEST_F on a parameterised fixture, so GetParam() must not be called in it.
TEST_F(CardCurveTest, EmptyStepListMakesEveryUnlockedCardMaxedAndCollected)
{
    Content.Cards.RequiredCardsToUpgrade = {};
    Content.Cards.Cards.push_back(PercentBuff("Damage", e_TowerStats::Damage, 1.1f, 0.0f));
    Launch();
    Card& card = CardOf("Damage");
    card.AddCardLevel(1);
    EXPECT_TRUE(card.IsMaxed());
    EXPECT_TRUE(card.IsCollected());
    EXPECT_EQ(card.RequiredCards, 0);
    EXPECT_FALSE(card.CanBeRolled());
    // With this much gold, only the level limit can stop the upgrade.
    GiveGold(10000);
    card.UpgradeCard();
    EXPECT_EQ(card.Level, 1);
}

// Thresholds 2, 6, 16: a level-2 card counts its copies above 2 against the step of 4. Five copies
// show 3 of 4; nine copies (already past the threshold of 6) show 7 of 4, ready to upgrade.
TEST_F(CardModelTest, LevelTwoCountsCopiesAboveItsThresholdAgainstTheStep)
{
    Launch();
    Card& card = Owned("Damage", 2, 5);
    // RequiredCards is the running threshold, 2 + 4 = 6, while RequiredCardsOnLevel() is the
    // single step of 4.
    EXPECT_EQ(card.RequiredCards, 6);
    EXPECT_EQ(card.OwnedCardsOnLevel(), 3);
    EXPECT_EQ(card.RequiredCardsOnLevel(), 4);
    EXPECT_FALSE(card.UpgradeAvailable());
    // Prices start with the upgrade from level 1, so a level-2 card pays the second one.
    EXPECT_EQ(card.Price, 200);
    card.AddOwnedCards(4);
    EXPECT_EQ(card.OwnedCardsOnLevel(), 7);
    EXPECT_EQ(card.RequiredCardsOnLevel(), 4);
    EXPECT_TRUE(card.UpgradeAvailable());
}

TEST_F(CardModelTest, UpgradesKeepTheCopiesAndStopAtTheTopLevel)
{
    Launch();
    GiveGold(10000);
    // Two copies just meet the first threshold of 2.
    Card& card = Owned("Damage", 1, 2);
    ASSERT_TRUE(card.UpgradeAvailable());
    card.UpgradeCard();
    EXPECT_EQ(card.Level, 2);
    EXPECT_EQ(card.OwnedCards, 2) << "copies count towards the next cumulative threshold";
    EXPECT_EQ(card.OwnedCardsOnLevel(), 0);
    EXPECT_EQ(card.RequiredCardsOnLevel(), 4);
    EXPECT_EQ(Player().Gold.Value, 10000 - 100);
    EXPECT_EQ(PersistantData::GetQuestSettings().ReportedProgress(e_QuestTrigger::UpgradeCard), 1);

    // 2 + 14 = 16 copies meet both remaining thresholds, 6 and 16, so two upgrades follow without
    // more copies.
    card.AddOwnedCards(14);
    card.UpgradeCard();
    card.UpgradeCard();
    EXPECT_EQ(card.Level, 4);
    EXPECT_TRUE(card.IsMaxed());
    EXPECT_EQ(card.RequiredCards, 0);
    // The three upgrades cost 100 + 200 + 300, which leaves 9400. A call at the top level must not
    // take any more.
    const float gold = Player().Gold.Value;
    card.UpgradeCard();
    EXPECT_EQ(card.Level, 4);
    EXPECT_EQ(Player().Gold.Value, gold);
}

TEST_F(CardModelTest, UpgradeRefusedWithoutCopiesGoldOrUnlockChangesNothing)
{
    Launch();
    Card& locked = CardOf("Health");
    GiveGold(10000);
    locked.UpgradeCard();
    EXPECT_EQ(locked.Level, 0) << "a locked card needs no copies, yet is not unlocked by gold";

    // One copy short of the threshold of 2, with gold to spare: the copies alone refuse the
    // upgrade.
    Card& card = Owned("Damage", 1, 1);
    card.UpgradeCard();
    EXPECT_EQ(card.Level, 1);
    card.AddOwnedCards(1);
    // A negative amount takes gold away. The refused calls cost nothing, so 10000 is still there
    // and this leaves 99, one short of the price of 100.
    Player().AddGold(-Player().Gold.Value + 99.0f, Kav::Metagame::e_GAItemType::Debug, "test");
    card.UpgradeCard();
    EXPECT_EQ(card.Level, 1);
    EXPECT_EQ(Player().Gold.Value, 99.0f);
    // Only an upgrade that goes through counts for the quest.
    EXPECT_EQ(PersistantData::GetQuestSettings().ReportedProgress(e_QuestTrigger::UpgradeCard), 0);
}

TEST_F(CardModelTest, CopiesStopAtTheCapAndACollectedCardIsNoLongerDrawn)
{
    Launch();
    // 40 copies are cut to the last threshold, 16. The saved record must hold the cut figure too,
    // or the next start would bring back the surplus.
    Card& card = Owned("Damage", 1, 40);
    EXPECT_EQ(card.OwnedCards, 16);
    EXPECT_EQ(PlayerCloudData::Cards()->FindCard("Damage")->OwnedCards, 16);
    // Collected is about copies, not level: at level 1 the card can still be upgraded, but further
    // copies would be of no use, so draws leave it out.
    EXPECT_TRUE(card.IsCollected());
    EXPECT_FALSE(card.CanBeRolled());
}

TEST_F(CardModelTest, GrantedCopiesUnlockALockedCardOrReportTheCap)
{
    Launch();
    Card& card = CardOf("Damage");
    // A grant to a locked card is used up by the unlock, whatever its size: none of these three
    // copies is kept.
    const auto unlocked = Settings().GrantCardCopies(card, 3);
    EXPECT_EQ(unlocked.Value, "Unlocked");
    EXPECT_TRUE(unlocked.Highlight);
    EXPECT_EQ(card.Level, 1);
    EXPECT_EQ(card.OwnedCards, 0) << "the unlock gives no copies";
    EXPECT_TRUE(card.IsCardNew());
    EXPECT_EQ(PersistantData::GetQuestSettings().ReportedProgress(e_QuestTrigger::UnlockCard), 1);

    const auto some = Settings().GrantCardCopies(card, 3);
    EXPECT_EQ(some.Value, "3");
    EXPECT_FALSE(some.Highlight);
    // 3 + 13 = 16 reaches the cap exactly, which is enough to report "Maxed" instead of the
    // number.
    const auto maxed = Settings().GrantCardCopies(card, 13);
    EXPECT_EQ(maxed.Value, "Maxed");
    EXPECT_TRUE(maxed.Highlight);
    EXPECT_EQ(card.OwnedCards, 16);
}

TEST_F(CardModelTest, RollLimitsSplitLockedAndUnlockedCards)
{
    Launch();
    CardOf("Damage").AddCardLevel(1);
    Settings().LimitRollToUnlockedCards();
    EXPECT_TRUE(CardOf("Damage").CanBeRolled());
    EXPECT_FALSE(CardOf("Health").CanBeRolled());
    // The new limit takes the place of the one before; if both held, no card could be drawn.
    Settings().LimitRollToLockedCards();
    EXPECT_FALSE(CardOf("Damage").CanBeRolled());
    EXPECT_TRUE(CardOf("Health").CanBeRolled());
    Settings().UnlimitedRoll();
    // A card marked as rolled stays out of the draw even with no limit set, which keeps one draw
    // from giving the same card twice.
    CardOf("Health").CardRolled();
    EXPECT_TRUE(CardOf("Damage").CanBeRolled());
    EXPECT_FALSE(CardOf("Health").CanBeRolled());
    EXPECT_EQ(Settings().GetFirstUnlockedCard(), &CardOf("Damage"));
}

struct SlotPriceCase {
    int32_t SavedSlots;
    int32_t ExpectedPrice;
};

class CardSlotPriceTest : public CardFixture, public ::testing::WithParamInterface<SlotPriceCase> {};

// With n slots owned, the next one costs entry n - 1: one slot gives 50, two give 80. Three and
// five slots point past the two prices and get the last one, 80.
TEST_P(CardSlotPriceTest, NextSlotPriceRepeatsTheLastPriceOfAShortArray)
{
    // Six slots leave one to buy even in the case with five owned.
    Content.Cards.MaxCardEquipSlots = 6;
    Content.Cards.CardEquipSlotPrice = {50, 80};
    // The slot count is read at start-up, so it must be in the store before Launch().
    Headless.Store().SetInt(std::string(Kav::Metagame::CardsData::OWNED_CARD_SLOTS), GetParam().SavedSlots);
    Launch();
    EXPECT_EQ(Settings().OwnedCardEquipSlots, GetParam().SavedSlots);
    EXPECT_EQ(Settings().CurrentEquipSlotPrice, GetParam().ExpectedPrice);
}

INSTANTIATE_TEST_SUITE_P(Slots, CardSlotPriceTest,
                         ::testing::Values(SlotPriceCase{1, 50}, SlotPriceCase{2, 80}, SlotPriceCase{3, 80},
                                           SlotPriceCase{5, 80}));

TEST_F(CardModelTest, SlotsAreBoughtWithGemsUpToTheMaximum)
{
    Launch();
    ASSERT_EQ(Settings().OwnedCardEquipSlots, 1);
    Settings().AddCardEquipSlot();
    EXPECT_EQ(Settings().OwnedCardEquipSlots, 1) << "no gems";
    GiveGems(1000);
    // Two purchases at 50 and 80 take the slots from one to the maximum of three.
    Settings().AddCardEquipSlot();
    Settings().AddCardEquipSlot();
    EXPECT_EQ(Settings().OwnedCardEquipSlots, 3);
    EXPECT_EQ(Player().Gems.Value, 1000 - 50 - 80);
    EXPECT_FALSE(Settings().CanBuyNewCardEquipSlot());
    // 870 gems are left, so only the maximum can refuse this purchase.
    Settings().AddCardEquipSlot();
    EXPECT_EQ(Settings().OwnedCardEquipSlots, 3);
    EXPECT_EQ(Player().Gems.Value, 1000 - 50 - 80);
    EXPECT_EQ(PlayerCloudData::Cards()->OwnedEquipSlots, 3);
}

TEST_F(CardModelTest, PercentageStatBuffShowsFifteenThenPlusFive)
{
    Launch();
    Card& card = Owned("Damage", 1, 0);
    // The green part is the gain of the next level: 1.2 - 1.15 gives +5%.
    EXPECT_EQ(card.GUIDescription(),
              "<size=110%><color=orange>PASSIVE:</color>  </size>Buff 15%<color=green> (+5%)</color>");
    EXPECT_EQ(card.GUIDescriptionUpgrade(), "Buff 15%<color=white> <sprite=2> <color=green>20%");
}

TEST_F(CardModelTest, MaxedCardShowsNoIncrease)
{
    // Without steps, level 1 is the top level, so the text has no next amount to show a gain for.
    Content.Cards.RequiredCardsToUpgrade = {};
    Launch();
    Card& card = Owned("Health", 1, 0);
    EXPECT_EQ(card.GUIDescription(), "<size=110%><color=orange>PASSIVE:</color>  </size>Health +10");
}

TEST_F(CardFixture, FrozenArrowCountIncreaseHasNoPlus)
{
    CardRecord record;
    record.ID = "Frost";
    record.Kind = e_CardKind::CardFrozenArrow;
    // The $ takes the damage and the & the number of arrows.
    record.Description = "$ every &";
    // Here 1.5 is shown whole, as 150%, unlike a stat buff, where 1.15 reads 15%. It does not
    // grow, so no gain follows it.
    record.PercentageDamage = Growth(1.5f, 0.0f);
    record.ArrowCount = Growth(2.0f, 1.0f);
    Content.Cards.Cards.push_back(record);
    Launch();
    Card& card = CardOf("Frost");
    card.AddCardLevel(1);
    // The next level has 3 arrows in place of 2, and the difference is written as (1) without a
    // sign.
    EXPECT_EQ(card.GUIDescription(),
              "<size=110%><color=orange>PASSIVE:</color>  </size>150% every 2<color=green> (1)</color>");
}

TEST_F(CardModelTest, UpgradingAnEquippedStatBuffChangesTheTowerStatAtOnce)
{
    Launch();
    GiveGold(10000);
    // Read before any card is equipped, so each later value can be checked against the bare stat.
    const float base = Tower().Damage.Value();
    Card& card = Owned("Damage", 1, 2);
    card.UpgradeCard();
    EXPECT_FLOAT_EQ(Tower().Damage.Value(), base) << "not equipped";
    card.EquipCard(0);
    // The card is at level 2 by now: 1.15 + 0.05 = 1.2.
    EXPECT_FLOAT_EQ(Tower().Damage.Value(), base * 1.2f);
    card.AddOwnedCards(4);
    card.UpgradeCard();
    // The new factor replaces the old one. If the level-2 buff stayed on, the stat would be 1.2 *
    // 1.25 = 1.5 times the base.
    EXPECT_FLOAT_EQ(Tower().Damage.Value(), base * 1.25f);
    card.UnequipCard();
    EXPECT_FLOAT_EQ(Tower().Damage.Value(), base);
    // A saved index of -1 means no slot.
    EXPECT_EQ(PlayerCloudData::Cards()->FindCard("Damage")->EquipSlotIndex, -1);
}

TEST_F(CardModelTest, SecondSceneStartRebuildsTheCardsFromTheSave)
{
    Launch();
    Owned("Damage", 1, 3).EquipCard(0);
    const float equippedDamage = Tower().Damage.Value();
    Launch();
    // These are statics and outlive the scene, so the second start has to set them from the save
    // and not add to what the first one left.
    EXPECT_EQ(CardSettings::UnlockedCards, 1);
    EXPECT_TRUE(CardSettings::HasPassiveCard);
    EXPECT_FALSE(CardSettings::HasActiveCard);
    // The second start builds new cards, so the card is looked up again and no reference from the
    // first launch is used.
    Card& card = CardOf("Damage");
    EXPECT_EQ(card.Level, 1);
    EXPECT_EQ(card.OwnedCards, 3);
    EXPECT_TRUE(card.IsCardNew());
    EXPECT_TRUE(card.IsEquipped());
    EXPECT_FLOAT_EQ(Tower().Damage.Value(), equippedDamage) << "the saved slot is applied again";
    EXPECT_EQ(Settings().GetEquippedCards().size(), 1u);
}

TEST_F(CardModelTest, SavedSlotsThatCannotBeTakenLeaveTheCardOut)
{
    Launch();
    Owned("Damage", 1, 0).EquipCard(0);
    Owned("Health", 1, 0).EquipCard(0); // a second device put another card in the same slot
    // Both cards are saved with slot 0. Damage comes first in the collection and takes it; Health
    // finds the slot taken and ends with none.
    Launch();
    EXPECT_TRUE(CardOf("Damage").IsEquipped());
    EXPECT_FALSE(CardOf("Health").IsEquipped());
    EXPECT_EQ(CardOf("Health").AssignedEquipSlotIndex(), -1);
}

TEST_F(CardModelTest, BadgeCountsNewAndUpgradableCards)
{
    Launch();
    EXPECT_EQ(Settings().GetAvailableUpgrades(), 0);
    Card& damage = Owned("Damage", 1, 0);
    EXPECT_EQ(Settings().GetAvailableUpgrades(), 1) << "new";
    damage.MarkCardAsNew(false);
    EXPECT_EQ(Settings().GetAvailableUpgrades(), 0);
    // Two copies meet the first threshold. The player has no gold here, so the badge counts cards
    // that have the copies, whether or not the price can be paid.
    damage.AddOwnedCards(2);
    EXPECT_EQ(Settings().GetAvailableUpgrades(), 1) << "upgradable";
    Launch();
    EXPECT_EQ(Settings().GetAvailableUpgrades(), 1) << "the cleared mark stays cleared";
}

class CardChildTest : public CardFixture {
protected:
    CardChildTest()
    {
        // The _ in the parent's text is where the child's own description goes, with its own
        // amount and gain.
        CardRecord parent = AddBuff("Eagle", e_TowerStats::Range, 1.0f, 1.0f, "Range +$ and _");
        parent.ChildCard = std::make_shared<const CardRecord>(
            AddBuff("EagleCrit", e_TowerStats::CriticalChance, 2.0f, 1.0f, "crit +$"));
        Content.Cards.Cards.push_back(parent);
    }
};

TEST_F(CardChildTest, ChildIsUnlockedEquippedUpgradedAndDescribedWithItsParent)
{
    Launch();
    Card& parent = CardOf("Eagle");
    Card* child = parent.GetChildCard();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Settings().FindCard("EagleCrit"), nullptr) << "a child is not a card of the collection";

    // One grant unlocks the parent, and the child gets level 1 with it.
    Settings().GrantCardCopies(parent, 1);
    EXPECT_EQ(child->Level, 1);
    EXPECT_EQ(parent.GUIDescription(), "<size=110%><color=orange>PASSIVE:</color>  </size>"
                                       "Range +1<color=green> (+1)</color> and crit +2<color=green> (+1)</color>");

    const float range = Tower().Range.Value();
    const float crit = Tower().CriticalChance.Value();
    parent.EquipCard(0);
    EXPECT_TRUE(child->IsEquipped());
    EXPECT_FLOAT_EQ(Tower().Range.Value(), range + 1.0f);
    EXPECT_FLOAT_EQ(Tower().CriticalChance.Value(), crit + 2.0f);

    GiveGold(1000);
    parent.AddOwnedCards(2);
    parent.UpgradeCard();
    EXPECT_EQ(parent.Level, 2);
    EXPECT_EQ(child->Level, 2) << "the child keeps its parent's level";
    // The child's amount at level 2 is 2 + 1 = 3, applied at once because the pair is equipped.
    EXPECT_FLOAT_EQ(Tower().CriticalChance.Value(), crit + 3.0f);
    EXPECT_EQ(Player().Gold.Value, 1000 - 100) << "the child pays nothing";

    parent.UnequipCard();
    EXPECT_FALSE(child->IsEquipped());
    EXPECT_FLOAT_EQ(Tower().CriticalChance.Value(), crit);
    EXPECT_EQ(Kav::Metagame::PlayerCloudData::Cards()->FindCard("EagleCrit"), nullptr) << "children are never saved";
}

class CardPerkTest : public CardFixture {
protected:
    CardPerkTest()
    {
        Content.Cards.Perks.push_back(PercentBuff("PerkA", e_TowerStats::Damage, 1.1f, 0.0f));
        Content.Cards.Perks.push_back(AddBuff("PerkB", e_TowerStats::Health, 20.0f, 0.0f, "Health +$"));
    }
};

// The draws are random, so twenty of them are checked. The first two perks must differ while the
// pool lasts; once it is empty, the third may repeat either one.
TEST_F(CardPerkTest, ThreePerksFromAPoolOfTwoGiveBothThenAnyAgain)
{
    Launch();
    for (int draw = 0; draw < 20; ++draw) {
        // Fills the pool again, so no draw depends on what the one before it took.
        Settings().SetupPerkList();
        const std::vector<Card*> perks = Settings().GetRandomPerks(3);
        ASSERT_EQ(perks.size(), 3u);
        EXPECT_NE(perks[0], perks[1]);
        const std::set<Card*> pool{Settings().FindPerk("PerkA"), Settings().FindPerk("PerkB")};
        EXPECT_EQ(std::set<Card*>(perks.begin(), perks.begin() + 2), pool);
        EXPECT_TRUE(pool.count(perks[2]));
    }
}

TEST_F(CardPerkTest, SameStatPerkTakenTwiceStacks)
{
    Launch();
    const float base = Tower().Damage.Value();
    Card* perk = Settings().FindPerk("PerkA");
    ASSERT_NE(perk, nullptr);
    perk->ApplyCardAsPerk();
    // Each call adds its own factor, giving 1.1 * 1.1 = 1.21 times the base. An equipped card
    // differs: its upgrade replaces the factor it had.
    perk->ApplyCardAsPerk();
    EXPECT_NEAR(Tower().Damage.Value(), base * 1.1f * 1.1f, 1e-4f);
    Launch();
    EXPECT_FLOAT_EQ(Tower().Damage.Value(), base) << "the menu clears the run's perks";
}

} // namespace
