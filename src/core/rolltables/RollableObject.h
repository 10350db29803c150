#pragma once
// One weighted entry of a roll table: an item, its weight and the window of ranks in which it may
// be picked (x <= rank <= y; y = -1 means no upper bound). The item is not owned.

#include "core/rolltables/IRollable.h"
#include "engine/Math.h"

#include <cstdint>

namespace Kav::Core::RollTables {

class RollableObject {
public:
    RollableObject() = default;
    RollableObject(IRollable* item, int32_t frequency, Eng::Vector2 rankRange)
        : m_Item(item), m_Frequency(frequency), m_RankRange(rankRange)
    {
    }

    IRollable* GetItem() const { return m_Item; }
    int32_t GetFrequency() const { return m_Frequency; }
    Eng::Vector2 GetRanks() const { return m_RankRange; }
    // The item's own CanBeRolled; an entry without an item cannot be rolled.
    bool CanBeRolled() const { return m_Item && m_Item->CanBeRolled(); }

private:
    IRollable* m_Item = nullptr;
    int32_t m_Frequency = 0;
    Eng::Vector2 m_RankRange;
};

} // namespace Kav::Core::RollTables
