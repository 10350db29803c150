// Chests: the fixed loot of the first chests, the per-player seed that makes the n-th chest the
// same everywhere, card rolls with the unlock chance, missing cards paid as gold, and the texts of
// card records.

#include "metagame/shop/EconomyFixture.h"

#include "engine/ContentReader.h"
#include "engine/Services.h"
#include "metagame/chests/ChestSettings.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/rewards/RewardData.h"
#include "metagame/shop/ShopSettings.h"

#include <map>
#include <string>
#include <vector>

namespace {

using Kav::Metagame::PersistantData;
using Kav::Metagame::PlayerCloudData;
using namespace Kav::Metagame::Chests;
namespace Rewards = Kav::Metagame::Rewards;

// A card collection in memory.
class FakeCards final : public IChestCards {
public:
    // A card starts locked and without copies. Being locked differs from being unknown: a locked
    // card has an entry here, an unknown one has none.
    struct Entry {
        bool Unlocked = false;
        int32_t Copies = 0;
    };
    // std::less<> lets find take a string_view directly, without building a std::string for the
    // lookup.
    std::map<std::string, Entry, std::less<>> Cards;
    // One limit shared by all cards of the collection.
    int32_t Max = 10;

    bool HasCard(std::string_view id) const override { return Cards.find(id) != Cards.end(); }
    bool IsUnlocked(std::string_view id) const override { return HasCard(id) && Cards.find(id)->second.Unlocked; }
    int32_t OwnedCopies(std::string_view id) const override { return HasCard(id) ? Cards.find(id)->second.Copies : 0; }
    int32_t MaxOwnedCards(std::string_view) const override { return Max; }
    ChestCardLook Look(std::string_view id) const override { return {std::string(id), std::string(id) + "Icon", 2}; }
    // Adding copies and unlocking both expect the id to be in Cards already; the queries above
    // accept unknown ids and answer false or 0.
    void AddOwnedCards(std::string_view id, int32_t count) override { Cards.find(id)->second.Copies += count; }
    void Unlock(std::string_view id) override { Cards.find(id)->second.Unlocked = true; }
};

// "Chest", "Gold 250", "Card Fire 3", "Card Ice Unlocked*" (* = yellow).
std::vector<std::string> Describe(const RewardList& rewards)
{
    std::vector<std::string> lines;
    for (const auto& reward : rewards) {
        switch (reward->GetRewardType()) {
        case Rewards::e_RewardType::Chest: lines.emplace_back("Chest"); break;
        case Rewards::e_RewardType::Card: {
            // The cast relies on the reward type, which has just been checked.
            const auto& card = static_cast<const Rewards::RewardDataCard&>(*reward);
            lines.push_back("Card " + card.CardName + " " + card.RewardValue + (card.Unlocked ? "*" : ""));
            break;
        }
        default: lines.push_back("Gold " + reward->RewardValue); break;
        }
    }
    return lines;
}

// The base chest has equal ends for its card and upgrade ranges, which fixes the counts at 2 cards
// and 4 upgrades, so a rolled chest gives four records: the chest, the gold and two cards. Which
// cards come and how much gold stay random, and tests narrow them through the unlocked set or a
// seed.
class ChestTest : public KavTest::EconomyFixture {
protected:
    FakeCards Cards;
    ChestSettings Chest;

    ChestTest()
    {
        Chest.AssetName = "TestChest";
        Chest.ChestName = "Test Chest";
        Chest.ChestType = e_ChestType::Small;
        Chest.GoldRange = {100, 200};
        Chest.CardsRange = {2, 2};
        Chest.CardUpgradesRange = {4, 4};
        for (const char* id : {"Fire", "Ice", "Stone", "Wind"}) {
            Chest.CardRollTable.emplace_back(id);
            // Gives the card its entry, locked and without copies; tests unlock what they need.
            Cards.Cards[id] = {};
        }
        // Comes after the roll table is filled, so that the rebuilt table takes in all four cards.
        Chest.RebuildTable();
    }

    void UnlockCards(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
            Cards.Cards[id].Unlocked = true;
    }
    static Kav::Metagame::MonetizationData& Saved() { return *PlayerCloudData::Monetization(); }
    static float Gold() { return PersistantData::GetPlayerData().Gold.Value; }
};

TEST_F(ChestTest, TheFirstChestGivesItsFixedLootWithoutDrawing)
{
    Start();
    // The fixed entry holds 100 gold, 3 copies of Fire and 1 of Ice. Fire is unlocked and gets its
    // copies, while Ice is locked, so its share becomes the unlock itself and its copies stay at
    // 0.
    Chest.PredifnedLoot = {{100, {"Fire", "Ice"}, {3, 1}}};
    UnlockCards({"Fire"});
    auto& random = Eng::Services::Random();
    // The first value after seeding with 777 is noted and the generator is seeded again. If the
    // chest drew even once, the next value taken below would be a later one of the sequence.
    random.InitState(777);
    const float expected = random.Value();
    random.InitState(777);
    const float goldBefore = Gold();

    const RewardList rewards = Chest.GetLoot(Cards);

    EXPECT_EQ(Describe(rewards), (std::vector<std::string>{"Chest", "Gold 100", "Card Fire 3", "Card Ice Unlocked*"}));
    EXPECT_EQ(random.Value(), expected) << "the fixed loot drew from the generator";
    EXPECT_FLOAT_EQ(Gold(), goldBefore + 100.0f);
    EXPECT_EQ(Cards.Cards["Fire"].Copies, 3);
    EXPECT_EQ(Cards.Cards["Ice"].Copies, 0);
    EXPECT_EQ(Saved().SmallChestsOpened, 1);
    // The second chest has no fixed entry: it rolls.
    EXPECT_NE(Describe(Chest.GetLoot(Cards))[1], "Gold 100");
}

TEST_F(ChestTest, AnEntryWithoutGoldIsIgnoredAndTheChestRolls)
{
    Start();
    Chest.PredifnedLoot = {{0, {"Fire"}, {5}}};
    UnlockCards({"Fire", "Ice", "Stone", "Wind"});
    const auto lines = Describe(Chest.GetLoot(Cards));
    // Ignoring the entry drops its card list too: the result has the usual two rolled cards, not
    // the single one named there.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[1], "Gold 0");
}

// Two devices: the same seed and count give the same chest, whatever was drawn before.
TEST_F(ChestTest, TheSameSeedAndCountGiveTheSameChestOnEveryDevice)
{
    UnlockCards({"Fire", "Ice"});
    std::vector<std::vector<std::string>> devices;
    // The two engine seeds stand for devices whose general random state differs.
    for (uint32_t engineSeed : {1u, 99u}) {
        Store.DeleteAll();
        // The chest of the first device added copies or unlocked cards, so the second one needs
        // the same collection to start from.
        Cards.Cards = {{"Fire", {true, 0}}, {"Ice", {true, 0}}, {"Stone", {}}, {"Wind", {}}};
        Start(engineSeed);
        Store.SetInt("SmallChestSeed", 4321);
        Store.SetInt("SmallChestsOpened_1", 7);
        // Started a second time so that the seed and count just written to the store are the ones
        // loaded; the check that follows confirms it.
        Start(engineSeed);
        ASSERT_EQ(Saved().SmallChestSeed, 4321);
        Eng::Services::Random().Range(0, 1000); // whatever the device drew before
        const float goldBefore = Gold();
        auto lines = Describe(Chest.GetLoot(Cards));
        // The gold really paid goes into the comparison too, so the devices must agree on the
        // balance and not just on the records.
        lines.push_back("Paid " + std::to_string(static_cast<int>(Gold() - goldBefore)));
        devices.push_back(lines);
        EXPECT_EQ(Saved().SmallChestsOpened, 8);
    }
    EXPECT_EQ(devices[0], devices[1]);
}

TEST_F(ChestTest, MissingCardsBecomeExtraGoldDraws)
{
    Start();
    // One unlocked card, every other one unknown to the collection: three cards asked, one given.
    Cards.Cards = {{"Fire", {true, 0}}};
    Chest.CardsRange = {3, 3};
    Chest.CardUpgradesRange = {3, 3};
    const float goldBefore = Gold();
    const auto rewards = Chest.GetLoot(Cards);
    const auto lines = Describe(rewards);
    // Chest, first gold, the Fire card, then one gold record for each of the two cards that could
    // not be given.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Chest");
    EXPECT_EQ(lines[2].rfind("Card Fire", 0), 0u);
    float paid = 0.0f;
    for (std::size_t i : {1u, 3u, 4u}) {
        ASSERT_EQ(lines[i].rfind("Gold ", 0), 0u) << lines[i];
        const float amount = std::stof(rewards[i]->RewardValue);
        // Every gold record is its own draw from the full range, with the upper end left out, and
        // all three are paid to the player.
        EXPECT_GE(amount, 100.0f);
        EXPECT_LT(amount, 200.0f);
        paid += amount;
    }
    EXPECT_FLOAT_EQ(Gold(), goldBefore + paid);
}

TEST_F(ChestTest, FullUnlockChanceSwapsOneDrawnCardForALockedOne)
{
    Start();
    UnlockCards({"Fire", "Ice"});
    Chest.CardUnlockChance = 1.0f;
    for (int chest = 0; chest < 3; ++chest) {
        // Locked again for every chest, since the previous one unlocked one of the two and they
        // would soon run out.
        Cards.Cards["Stone"].Unlocked = false;
        Cards.Cards["Wind"].Unlocked = false;
        const auto lines = Describe(Chest.GetLoot(Cards));
        ASSERT_EQ(lines.size(), 4u);
        int unlocked = 0;
        // The unlocked card may take either place, so both lines are counted; each comparison adds
        // 0 or 1.
        for (const std::string& line : {lines[2], lines[3]})
            unlocked += line.find("Unlocked*") != std::string::npos;
        EXPECT_EQ(unlocked, 1) << lines[2] << " / " << lines[3];
    }
    // Nothing locked left: the drawn cards stay.
    UnlockCards({"Stone", "Wind"});
    const auto lines = Describe(Chest.GetLoot(Cards));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].find("Unlocked"), std::string::npos);
    EXPECT_EQ(lines[3].find("Unlocked"), std::string::npos);
}

TEST_F(ChestTest, CardRecordsSayMaxedOrUnlockedInYellow)
{
    Start();
    Cards.Max = 10;
    Cards.Cards = {{"Fire", {true, 8}}, {"Ice", {true, 2}}, {"Stone", {false, 0}}};
    // 8 copies and 2 more reach the limit of 10, so the text says Maxed in place of the number.
    // Ice goes from 2 to 5, stays below the limit and shows the 3 copies received.
    EXPECT_EQ(Describe({GrantCard(Cards, "Fire", 2)}), std::vector<std::string>{"Card Fire Maxed*"});
    EXPECT_EQ(Describe({GrantCard(Cards, "Ice", 3)}), std::vector<std::string>{"Card Ice 3"});
    EXPECT_EQ(Describe({GrantCard(Cards, "Stone", 4)}), std::vector<std::string>{"Card Stone Unlocked*"});
    EXPECT_EQ(Cards.Cards["Fire"].Copies, 10);
    EXPECT_EQ(Cards.Cards["Ice"].Copies, 5);
    EXPECT_TRUE(Cards.Cards["Stone"].Unlocked);
    EXPECT_EQ(Cards.Cards["Stone"].Copies, 0) << "an unlock gives no copies";
}

TEST_F(ChestTest, CopiesAreSplitWithTheBaseOverCardsPlusOne)
{
    Start();
    struct Case {
        int32_t Cards, Upgrades, Base, Total;
    };
    // The base is upgrades / (cards + 1), rounded to the nearest whole number with halves to even:
    // 8 / 4 gives 2, 3 / 2 gives 2 and 2 / 4 gives 0. What remains is handed out on top, so 8 over
    // 3 cards is 6 plus 2. For 3 over 4 cards the base rounds 0.6 up to 1, and the total is 4,
    // more than was asked.
    for (const Case& c : {Case{3, 8, 2, 8}, Case{1, 3, 2, 3}, Case{3, 2, 0, 2}, Case{2, 1, 0, 1}, Case{4, 3, 1, 4},
                          Case{1, 0, 0, 0}}) {
        const auto split = ChestSettings::CalculateUpgradesPerEachCard(c.Cards, c.Upgrades);
        ASSERT_EQ(static_cast<int32_t>(split.size()), c.Cards);
        int32_t total = 0;
        for (int32_t share : split) {
            // Only the minimum is checked, as which card gets the remainder is left open.
            EXPECT_GE(share, c.Base) << c.Cards << " cards, " << c.Upgrades;
            total += share;
        }
        EXPECT_EQ(total, c.Total) << c.Cards << " cards, " << c.Upgrades;
    }
    EXPECT_TRUE(ChestSettings::CalculateUpgradesPerEachCard(0, 5).empty());
}

} // namespace
