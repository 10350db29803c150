#pragma once
// One chest kind (the small and the big chest): its name, picture, gold and card ranges, the cards
// it may yield as a weighted roll table, the chance to swap a drawn card for a locked one, and the
// fixed loot of the first chests of the kind. Opening a chest (GetLoot) pays at once and returns
// the reward records in the order the reward popup shows them. The contents depend only on the
// player's seed of the kind and the count of chests of that kind opened before, so the n-th chest
// is the same on every device: every draw comes from the engine's shared generator, reseeded per
// chest, in a fixed order.
//
// Content (content/shop.json, "Chests"), copied into the registry's ShopSettings; the shop's chest
// items and the menu player call GetLoot on the main thread.

#include "core/rolltables/IRollable.h"
#include "core/rolltables/RollTable.h"
#include "metagame/chests/ChestCards.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Eng {
class ContentReader;
}
namespace Kav::Metagame::Rewards {
class RewardData;
}

namespace Kav::Metagame::Chests {

enum class e_ChestType : int32_t { Small = 0, Big = 1 };

using RewardList = std::vector<std::shared_ptr<const Rewards::RewardData>>;

// The fixed loot of one of the first chests; Cards and CardsCount have the same length.
struct PredefinedLoot {
    int32_t Gold = 0;
    std::vector<std::string> Cards;
    std::vector<int32_t> CardsCount;
};

// One card of a chest's roll table: a leaf that yields its card id while it may be rolled.
class ChestCardEntry final : public Core::RollTables::IRollable {
public:
    explicit ChestCardEntry(std::string cardId = {}) : CardId(std::move(cardId)) {}

    Core::RollTables::IRollable* Roll(int32_t, std::vector<int32_t>*) override { return this; }
    Core::RollTables::IRollable* RollWithSeed(int32_t, const std::vector<int32_t>&, int32_t) override { return this; }
    bool CanBeRolled() const override { return CanRoll; }

    std::string CardId;
    int32_t Frequency = 1;
    int32_t RankMin = 0;
    int32_t RankMax = -1;
    bool CanRoll = true;
};

class ChestSettings {
public:
    ChestSettings() = default;
    ChestSettings(const ChestSettings& other);
    ChestSettings& operator=(const ChestSettings& other);

    // The id the shop's analytics and the content's references use.
    std::string AssetName;
    std::string ChestName;
    std::string Icon;
    e_ChestType ChestType = e_ChestType::Small;
    // Gold from x to y - 1.
    std::pair<int32_t, int32_t> GoldRange{0, 1};
    // Cards and copies, both ends included.
    std::pair<int32_t, int32_t> CardsRange{0, 0};
    std::pair<int32_t, int32_t> CardUpgradesRange{0, 0};
    std::vector<ChestCardEntry> CardRollTable;
    float CardUnlockChance = 0.0f;
    std::vector<PredefinedLoot> PredifnedLoot;
    // A line of the chest information popup.
    std::string Description;

    // Opens one chest: counts it in the saved section, pays gold and cards, returns the records
    // (chest, gold, cards, extra gold). Nothing is queued on the popup here.
    RewardList GetLoot(IChestCards& cards);

    // The split of numberOfUpgrades copies over numberOfCards cards (draws from the generator).
    static std::vector<int32_t> CalculateUpgradesPerEachCard(int32_t numberOfCards, int32_t numberOfUpgrades);
    // "Small" or "Big": the analytics id of a chest's gold.
    static const char* ChestTypeName(e_ChestType type);

    // Chests of this kind opened before the current one (set by GetLoot).
    int32_t ChestCount() const { return m_ChestCount; }

    // Points the roll table at this object's entries (after content reading or a copy).
    void RebuildTable();

private:
    void LimitRoll(const IChestCards& cards, bool unlocked);
    std::shared_ptr<const Rewards::RewardData> GenerateGold();
    ChestCardEntry* RollCard();

    int32_t m_ChestCount = 0;
    Core::RollTables::RollTable m_Table;
};

// Grants count copies of a card, or unlocks a locked card, and returns its reward record: "Maxed"
// (yellow) when the copies reach the cap, "Unlocked" (yellow) for a new card, else the count.
std::shared_ptr<const Rewards::RewardData> GrantCard(IChestCards& cards, const std::string& cardId, int32_t count);

void Read(Eng::ContentReader& reader, ChestSettings& chest);

} // namespace Kav::Metagame::Chests
