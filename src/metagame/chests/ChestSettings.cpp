/*
 * Opens chests: GetLoot counts the opening in the save, then gives either the fixed loot for that
 * opening or a rolled mix of gold and cards. Rolled chests reseed the shared random generator from
 * the saved seed and count, so the order of the draws is part of the result. Gold and cards are
 * credited while the reward list is built; the returned records only describe them. Cards are
 * rolled from a table that points into CardRollTable, with CanRoll deciding which entries are
 * open. Read fills a chest from content and builds that table.
 */
#include "metagame/chests/ChestSettings.h"

#include "core/systems/FormatNumber.h"
#include "core/systems/Rounding.h"
#include "engine/ContentReader.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/rewards/RewardData.h"
#include "metagame/state/PersistantData.h"

#include <algorithm>

namespace Kav::Metagame::Chests {

namespace {

constexpr const char* MAXED_TEXT = "Maxed";
constexpr const char* UNLOCKED_TEXT = "Unlocked";

// Range leaves out its upper bound, hence the + 1: the pair 2, 4 becomes Range(2, 5) and gives 2,
// 3 or 4. A reversed pair returns its lower bound without using up a draw.
int32_t RangeInclusive(std::pair<int32_t, int32_t> range)
{
    if (range.second < range.first)
        return range.first;
    return Eng::Services::Random().Range(range.first, range.second + 1);
}

} // namespace

ChestSettings::ChestSettings(const ChestSettings& other) { *this = other; }

ChestSettings& ChestSettings::operator=(const ChestSettings& other)
{
    if (this == &other)
        return *this;
    // Copied by hand because a member-wise copy would take m_Table with its pointers into the
    // other chest. A new field has to be added here too, or copies lose it.
    AssetName = other.AssetName;
    ChestName = other.ChestName;
    Icon = other.Icon;
    ChestType = other.ChestType;
    GoldRange = other.GoldRange;
    CardsRange = other.CardsRange;
    CardUpgradesRange = other.CardUpgradesRange;
    CardRollTable = other.CardRollTable;
    CardUnlockChance = other.CardUnlockChance;
    PredifnedLoot = other.PredifnedLoot;
    Description = other.Description;
    m_ChestCount = other.m_ChestCount;
    // The table points at this object's own entries, never at the copied ones.
    RebuildTable();
    return *this;
}

const char* ChestSettings::ChestTypeName(e_ChestType type) { return type == e_ChestType::Big ? "Big" : "Small"; }

// Stores the address of each CardRollTable entry, so it must run again after that vector is
// replaced or grows. The reserve is for speed only; the addresses come from CardRollTable, not
// from items.
void ChestSettings::RebuildTable()
{
    std::vector<Core::RollTables::RollableObject> items;
    items.reserve(CardRollTable.size());
    for (ChestCardEntry& entry : CardRollTable)
        items.emplace_back(&entry, entry.Frequency,
                           Eng::Vector2{static_cast<float>(entry.RankMin), static_cast<float>(entry.RankMax)});
    m_Table = Core::RollTables::RollTable(AssetName + "Cards", std::move(items));
}

void ChestSettings::LimitRoll(const IChestCards& cards, bool unlocked)
{
    // Cards drawn already stay out; cards the collection does not know never come.
    for (ChestCardEntry& entry : CardRollTable)
        entry.CanRoll = cards.HasCard(entry.CardId) && cards.IsUnlocked(entry.CardId) == unlocked;
}

// The cast holds because RebuildTable puts nothing but ChestCardEntry pointers in the table.
// Callers treat null as no card drawn.
ChestCardEntry* ChestSettings::RollCard()
{
    return static_cast<ChestCardEntry*>(m_Table.Roll(0, nullptr));
}

std::shared_ptr<const Rewards::RewardData> ChestSettings::GenerateGold()
{
    // Here the upper bound is left out: 10, 20 gives 10 to 19. Equal bounds use up no draw.
    const int32_t amount = GoldRange.second > GoldRange.first
                               ? Eng::Services::Random().Range(GoldRange.first, GoldRange.second)
                               : GoldRange.first;
    // Without the registry nothing is credited, but the reward record is still returned.
    if (PersistantData::Instance)
        PersistantData::GetPlayerData().AddGold(static_cast<float>(amount), e_GAItemType::Chest,
                                                ChestTypeName(ChestType));
    return std::make_shared<Rewards::RewardDataBasic>(Rewards::e_RewardBasicType::Gold,
                                                      Core::Systems::FormatNumber::NormalFormat(static_cast<float>(amount)));
}

std::vector<int32_t> ChestSettings::CalculateUpgradesPerEachCard(int32_t numberOfCards, int32_t numberOfUpgrades)
{
    if (numberOfCards <= 0)
        return {};
    // Dividing by one more than the number of cards holds some copies back for the random hand-out
    // below. With 3 cards and 10 copies, 10 / 4 = 2.5 rounds to the even 2; that gives out 6, and
    // the loop adds the other 4 one at a time to random cards.
    const auto base = static_cast<int32_t>(Core::Systems::RoundHalfEven(
        static_cast<double>(numberOfUpgrades) / static_cast<double>(numberOfCards + 1)));
    std::vector<int32_t> upgrades(static_cast<std::size_t>(numberOfCards), base);
    int64_t given = static_cast<int64_t>(base) * numberOfCards;
    while (given < numberOfUpgrades) {
        ++upgrades[static_cast<std::size_t>(Eng::Services::Random().Range(0, numberOfCards))];
        ++given;
    }
    return upgrades;
}

RewardList ChestSettings::GetLoot(IChestCards& cards)
{
    RewardList rewards;
    // 1.
    MonetizationData* saved = PlayerCloudData::Monetization();
    // Checked before anything changes, so a failed opening neither raises the count nor grants a
    // reward.
    if (!saved) {
        Eng::Log::Error("Chest " + AssetName + " opened before the save was loaded; nothing is given");
        return rewards;
    }
    const bool big = ChestType == e_ChestType::Big;
    // Read before the count is raised, so the first chest of a type sees 0 and matches
    // PredifnedLoot[0]. Big and small chests keep separate counts and seeds.
    m_ChestCount = big ? saved->BigChestsOpened : saved->SmallChestsOpened;
    const int32_t seed = big ? saved->BigChestSeed : saved->SmallChestSeed;
    if (big)
        saved->AddBigChestsOpenedCount();
    else
        saved->AddSmallChestsOpenedCount();

    rewards.push_back(std::make_shared<Rewards::RewardDataChest>(Icon, ChestName));

    // The first chests' fixed loot draws nothing, so it leaves the shared generator as it was.
    if (m_ChestCount < static_cast<int32_t>(PredifnedLoot.size()) &&
        PredifnedLoot[static_cast<std::size_t>(m_ChestCount)].Gold > 0) {
        // An entry with 0 gold never gets here; that opening is rolled like the later ones.
        const PredefinedLoot& loot = PredifnedLoot[static_cast<std::size_t>(m_ChestCount)];
        if (PersistantData::Instance)
            PersistantData::GetPlayerData().AddGold(static_cast<float>(loot.Gold), e_GAItemType::Chest,
                                                    ChestTypeName(ChestType));
        rewards.push_back(std::make_shared<Rewards::RewardDataBasic>(
            Rewards::e_RewardBasicType::Gold, Core::Systems::FormatNumber::NormalFormat(static_cast<float>(loot.Gold))));
        // Cards and counts pair up by index, and the shorter list ends the loop.
        for (std::size_t i = 0; i < loot.Cards.size() && i < loot.CardsCount.size(); ++i)
            if (auto card = GrantCard(cards, loot.Cards[i], loot.CardsCount[i]))
                rewards.push_back(std::move(card));
        return rewards;
    }

    // Same seed and count, same chest: nothing else may draw between here and the last roll.
    Eng::Services::Random().InitState(static_cast<uint32_t>(seed) + static_cast<uint32_t>(m_ChestCount));
    // The first draw after seeding: seed 1000 with count 4 starts the generator at 1004. The sum
    // is unsigned, so a large seed wraps round instead of overflowing.
    rewards.push_back(GenerateGold());

    // Cards: the draws in their fixed order.
    const float roll = Eng::Services::Random().Range(0.0f, 1.0f);
    // The unlock roll above is taken even if it goes unused, so the draws after it do not depend
    // on whether a swap happens.
    const int32_t numberOfCards = std::max(0, RangeInclusive(CardsRange));
    const int32_t totalUpgrades = std::max(0, RangeInclusive(CardUpgradesRange));
    const std::vector<int32_t> upgrades = CalculateUpgradesPerEachCard(numberOfCards, totalUpgrades);

    // CardRollTable can be changed from outside, so the pointers are renewed before rolling.
    RebuildTable();
    for (ChestCardEntry& entry : CardRollTable)
        entry.CanRoll = true;
    // Unlocked cards come first. Nothing is granted until the drawing is over, so a card's locked
    // state cannot change between rolls.
    LimitRoll(cards, true);
    std::vector<ChestCardEntry*> drawn;
    for (int32_t i = 0; i < numberOfCards; ++i)
        if (ChestCardEntry* card = RollCard()) {
            // Closes the entry for the remaining rolls, so it is not drawn twice.
            card->CanRoll = false;
            drawn.push_back(card);
        }

    const auto rollLocked = [&] {
        LimitRoll(cards, false);
        if (ChestCardEntry* card = RollCard()) {
            card->CanRoll = false;
            drawn.push_back(card);
        }
    };
    // Too few unlocked cards: locked ones fill the gap. LimitRoll reopens entries by locked state,
    // which keeps the unlocked cards already drawn out; it runs once before the loop, or it would
    // reopen the locked ones just drawn.
    if (static_cast<int32_t>(drawn.size()) < numberOfCards) {
        const int32_t missing = numberOfCards - static_cast<int32_t>(drawn.size());
        LimitRoll(cards, false);
        for (int32_t i = 0; i < missing; ++i)
            if (ChestCardEntry* card = RollCard()) {
                card->CanRoll = false;
                drawn.push_back(card);
            }
    } else if (numberOfCards > 0 && CardUnlockChance >= roll) {
        // The draw is full here, so its size equals numberOfCards and the range is not empty. With
        // a chance of 0.3, a roll of 0.25 swaps one card for a locked one and a roll of 0.5 does
        // not.
        const int32_t removed = Eng::Services::Random().Range(0, static_cast<int32_t>(drawn.size()));
        ChestCardEntry* swapped = drawn[static_cast<std::size_t>(removed)];
        // The locked card joins at the end, while copies go by position. With A, B, C and shares
        // 2, 3, 5, swapping out A leaves B with 2 and C with 3; the new card is unlocked and its 5
        // is not used. A card put back returns to its old place and share.
        drawn.erase(drawn.begin() + removed);
        rollLocked();
        // No locked card to give: the card drawn first stays.
        if (static_cast<int32_t>(drawn.size()) < numberOfCards)
            drawn.insert(drawn.begin() + removed, swapped);
    }

    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (auto card = GrantCard(cards, drawn[i]->CardId, i < upgrades.size() ? upgrades[i] : 0))
            rewards.push_back(std::move(card));
    // Each card that could not be drawn becomes its own gold reward: 3 wanted and 1 drawn gives 2
    // more. These draws still follow the chest's seed.
    for (auto i = static_cast<int32_t>(drawn.size()); i < numberOfCards; ++i)
        rewards.push_back(GenerateGold());
    for (ChestCardEntry& entry : CardRollTable)
        entry.CanRoll = true;
    return rewards;
}

// Applies the grant and returns its popup record, or null for an unknown card, which callers leave
// out of the list. A locked card is only unlocked, and count is ignored.
std::shared_ptr<const Rewards::RewardData> GrantCard(IChestCards& cards, const std::string& cardId, int32_t count)
{
    if (!cards.HasCard(cardId)) {
        Eng::Log::Warning("A chest gives the unknown card " + cardId + "; left out");
        return nullptr;
    }
    std::string value;
    bool yellow = false;
    if (cards.IsUnlocked(cardId)) {
        // Worked out before the copies are added, or they would count twice. With a cap of 50,
        // owning 48 and getting 5 shows the maxed text instead of 5.
        const bool maxed = cards.OwnedCopies(cardId) + count >= cards.MaxOwnedCards(cardId);
        value = maxed ? MAXED_TEXT : std::to_string(count);
        yellow = maxed;
        cards.AddOwnedCards(cardId, count);
    } else {
        cards.Unlock(cardId);
        value = UNLOCKED_TEXT;
        yellow = true;
    }
    auto record = std::make_shared<Rewards::RewardDataCard>(nullptr, std::move(value), yellow);
    const ChestCardLook look = cards.Look(cardId);
    record->CardName = look.Name;
    record->CardIcon = look.Icon;
    record->CardRarity = look.Rarity;
    return record;
}

namespace {

const Eng::ContentEnumName<e_ChestType> CHEST_TYPE_NAMES[] = {{"Small", e_ChestType::Small}, {"Big", e_ChestType::Big}};

// Reads a lower and an upper bound. With strictlyAbove, 5, 5 is refused; without it, equal bounds
// pass and fix the value.
void ReadPair(Eng::ContentReader reader, std::pair<int32_t, int32_t>& out, bool strictlyAbove)
{
    std::vector<int32_t> values;
    reader.Get(values, Eng::AtLeast(0));
    // The next check indexes both values, so it relies on Fail not returning.
    if (values.size() != 2)
        reader.Fail("an array of 2 whole numbers");
    if (strictlyAbove ? values[1] <= values[0] : values[1] < values[0])
        reader.Fail(strictlyAbove ? "an upper bound above the lower bound" : "an upper bound not below the lower bound");
    out = {values[0], values[1]};
}

void ReadEntry(Eng::ContentReader& reader, ChestCardEntry& entry)
{
    reader.Required("Card", entry.CardId);
    reader.Optional("Frequency", entry.Frequency, Eng::AtLeast(1));
    reader.Optional("RankMin", entry.RankMin);
    reader.Optional("RankMax", entry.RankMax, Eng::AtLeast(-1));
}

void ReadLoot(Eng::ContentReader& reader, PredefinedLoot& loot)
{
    reader.Required("Gold", loot.Gold, Eng::AtLeast(0));
    reader.Optional("Cards", loot.Cards);
    reader.Optional("CardsCount", loot.CardsCount, Eng::AtLeast(1));
    // GetLoot pairs the two lists by index, so uneven lengths are refused here rather than cut
    // short there.
    if (loot.Cards.size() != loot.CardsCount.size())
        reader.Field("CardsCount").Fail("as many counts as Cards");
}

} // namespace

// The bounds are checked here because rolling trusts them. A CardsRange of 0, 3 with copies up to
// 5 is refused, since a roll of 0 cards would leave the copies without a taker.
void Read(Eng::ContentReader& reader, ChestSettings& chest)
{
    reader.Required("AssetName", chest.AssetName);
    reader.Required("ChestName", chest.ChestName);
    reader.Required("Icon", chest.Icon);
    reader.Required("ChestType", chest.ChestType, CHEST_TYPE_NAMES);
    ReadPair(reader.Field("GoldRange"), chest.GoldRange, true);
    ReadPair(reader.Field("CardsRange"), chest.CardsRange, false);
    ReadPair(reader.Field("CardUpgradesRange"), chest.CardUpgradesRange, false);
    // Copies need a card to go to.
    if (chest.CardsRange.first == 0 && chest.CardUpgradesRange.second > 0)
        reader.Field("CardsRange").Fail("at least 1 card when the chest gives copies");
    reader.Optional("CardRollTable", chest.CardRollTable, [](Eng::ContentReader& r, ChestCardEntry& e) { ReadEntry(r, e); });
    reader.Required("CardUnlockChance", chest.CardUnlockChance, Eng::Between(0.0, 1.0));
    reader.Optional("PredifnedLoot", chest.PredifnedLoot, [](Eng::ContentReader& r, PredefinedLoot& l) { ReadLoot(r, l); });
    reader.Optional("Description", chest.Description);
    // Comes last, once AssetName and CardRollTable hold their final values, as the table is built
    // from both.
    chest.RebuildTable();
}

} // namespace Kav::Metagame::Chests
