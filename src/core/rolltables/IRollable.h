#pragma once
// Something a roll table can yield: a nested RollTable, or a leaf asset (enemy settings, a card, a
// quest) that returns itself from both roll operations. Rollables are assets owned by the content
// registry; tables and callers only point at them. Main thread only.

#include <cstdint>
#include <vector>

namespace Kav::Core::RollTables {

class IRollable {
public:
    virtual ~IRollable() = default;

    // Picks a result for the rank; a seed list, when given, gets the position of every choice made
    // appended. Null when nothing could be picked.
    virtual IRollable* Roll(int32_t currentRank, std::vector<int32_t>* seed) = 0;
    // Replays the choices recorded in seed from positionInSeed on.
    virtual IRollable* RollWithSeed(int32_t currentRank, const std::vector<int32_t>& seed, int32_t positionInSeed) = 0;
    virtual bool CanBeRolled() const = 0;
};

} // namespace Kav::Core::RollTables
