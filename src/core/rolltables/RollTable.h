#pragma once
// A data asset that picks one entry at random by integer weights among the entries whose rank
// window holds the given rank; entries may be tables themselves, which then roll in turn. Draws go
// through the engine's one random generator (Eng::Services::Random). Tables are owned by the
// content registry; their items are other assets of it. Main thread only.

#include "core/rolltables/IRollable.h"
#include "core/rolltables/RollableObject.h"

#include <string>
#include <vector>

namespace Kav::Core::RollTables {

class RollTable final : public IRollable {
public:
    RollTable() = default;
    RollTable(std::string name, std::vector<RollableObject> items) : Name(std::move(name)), m_Items(std::move(items)) {}

    // The table's name, as content identifies it and as the log lines show it.
    std::string Name;

    // Rebuilds the candidates on every call: items that can be rolled and whose window holds the
    // rank. Appends the chosen candidate's position among the candidates (not in the item list) to
    // seed, then returns the chosen item's own Roll. Logs and returns null when nothing is eligible.
    IRollable* Roll(int32_t currentRank, std::vector<int32_t>* seed) override;
    // Replays seed[positionInSeed] among the items whose window holds the rank (CanBeRolled is not
    // consulted). A position past the seed or a choice past the candidates logs an error and
    // returns null.
    IRollable* RollWithSeed(int32_t currentRank, const std::vector<int32_t>& seed, int32_t positionInSeed) override;
    bool CanBeRolled() const override { return true; }

    // Whether currentRank lies in the item's window.
    bool CanRollItem(const RollableObject& item, int32_t currentRank) const;

    const std::vector<RollableObject>& GetItems() const { return m_Items; }
    // For content loading and tests.
    void SetItems(std::vector<RollableObject> items) { m_Items = std::move(items); }

private:
    std::vector<RollableObject> m_Items;
};

} // namespace Kav::Core::RollTables
