/*
 * Makes weighted random picks and can repeat a pick from recorded positions. Roll filters the
 * items, draws one number against their total weight and walks the candidates to find whose share
 * it falls in. The seed list is then handed to the chosen item, so nested tables append their
 * choices after the outer one. RollWithSeed reads one position per table and passes the next index
 * down. Positions count filtered candidates, so a recorded seed depends on the rank and the item
 * list.
 */
#include "core/rolltables/RollTable.h"

#include "engine/Log.h"
#include "engine/Services.h"

#include <algorithm>
#include <limits>

namespace Kav::Core::RollTables {

namespace {

constexpr const char* SEED_ERROR_TEXT = "[RollTable] Something went wrong with the seeds: Position out of range";

} // namespace

bool RollTable::CanRollItem(const RollableObject& item, int32_t currentRank) const
{
    const Eng::Vector2 ranks = item.GetRanks();
    const float rank = static_cast<float>(currentRank);
    return ranks.x <= rank && (ranks.y == -1.0f || rank <= ranks.y);
}

IRollable* RollTable::Roll(int32_t currentRank, std::vector<int32_t>* seed)
{
    std::vector<const RollableObject*> candidates;
    // Summed in 64 bits so that large weights cannot overflow; the sum is capped below to the
    // int32 range for the draw.
    int64_t total = 0;
    for (const RollableObject& item : m_Items) {
        if (item.CanBeRolled() && CanRollItem(item, currentRank)) {
            candidates.push_back(&item);
            total += item.GetFrequency();
        }
    }
    if (total <= 0)
        Eng::Log::Warning("No items suitable in RollTable " + Name + " on rank " + std::to_string(currentRank));

    const int32_t upper = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    int64_t roll = Eng::Services::Random().Range(0, upper < 0 ? 0 : upper);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const int32_t weight = candidates[i]->GetFrequency();
        // With weights 3, 0 and 2, a roll of 3 fails 3 < 3 and drops to 0, fails 0 < 0, then
        // passes 0 < 2, so position 2 is recorded. A zero weight is never picked but still takes
        // up a position.
        if (roll < weight) {
            if (seed)
                seed->push_back(static_cast<int32_t>(i));
            return candidates[i]->GetItem()->Roll(currentRank, seed);
        }
        roll -= weight;
    }

    Eng::Log::Info("Nothing was returned from RollTable " + Name);
    return nullptr;
}

IRollable* RollTable::RollWithSeed(int32_t currentRank, const std::vector<int32_t>& seed, int32_t positionInSeed)
{
    if (positionInSeed < 0 || static_cast<std::size_t>(positionInSeed) >= seed.size()) {
        Eng::Log::Error(SEED_ERROR_TEXT);
        return nullptr;
    }
    std::vector<const RollableObject*> candidates;
    for (const RollableObject& item : m_Items)
        if (CanRollItem(item, currentRank))
            candidates.push_back(&item);

    const int32_t choice = seed[positionInSeed];
    // The filter above tests only the rank, so an entry without an item can get this far and its
    // pointer is checked before the call.
    if (choice < 0 || static_cast<std::size_t>(choice) >= candidates.size() || !candidates[choice]->GetItem()) {
        Eng::Log::Error(SEED_ERROR_TEXT);
        return nullptr;
    }
    return candidates[choice]->GetItem()->RollWithSeed(currentRank, seed, positionInSeed + 1);
}

} // namespace Kav::Core::RollTables
