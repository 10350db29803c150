#pragma once
// The broad phase of the physics world: a uniform grid of square columns over the x-z plane (the
// field), rebuilt by the world at each step from the colliders' bounds. Items are indices chosen
// by the caller. An item whose bounds cover more than LARGE_ITEM_CELLS_COUNT cells (the ground, a
// wide range sphere) is kept on a separate list that every look-up visits, so that one huge
// collider costs one entry rather than thousands of cells. The storage is kept between rebuilds.

#include "engine/physics/ColliderShape.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Eng {

class SpatialGrid {
public:
    static constexpr int64_t LARGE_ITEM_CELLS_COUNT = 64;

    // Empties the grid and sets the side of a cell (> 0).
    void Reset(float cellSize);
    void Insert(uint32_t item, const Bounds& bounds);
    // Makes the inserted items findable; Insert after Build needs another Build.
    void Build();

    // Calls visit(item) for every item sharing a cell with the bounds and for every large item.
    // An item may be visited more than once; the caller tests the exact shapes.
    template <class Visit>
    void ForEachCandidate(const Bounds& bounds, Visit&& visit) const;

    std::size_t CellCount() const { return m_CellKeys.size(); }
    std::size_t LargeItemCount() const { return m_LargeItems.size(); }

private:
    struct CellRange {
        int32_t MinX = 0;
        int32_t MinZ = 0;
        int32_t MaxX = 0;
        int32_t MaxZ = 0;
        int64_t Count() const { return (int64_t(MaxX) - MinX + 1) * (int64_t(MaxZ) - MinZ + 1); }
        bool Contains(int32_t x, int32_t z) const { return x >= MinX && x <= MaxX && z >= MinZ && z <= MaxZ; }
    };
    struct Entry {
        uint64_t Key;
        uint32_t Item;
        uint32_t Cell;
    };

    static uint64_t KeyOf(int32_t x, int32_t z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }
    CellRange RangeOf(const Bounds& bounds) const;
    // The cell index of a key, or NO_CELL.
    uint32_t FindCell(uint64_t key) const;
    std::size_t SlotOf(uint64_t key) const;
    template <class Visit>
    void VisitCell(uint32_t cell, Visit& visit) const;

    static constexpr uint32_t NO_CELL = 0xFFFFFFFFu;

    double m_InverseCellSize = 1.0; // a product is cheaper than a quotient, per bound and step
    std::vector<Entry> m_Entries;
    std::vector<uint32_t> m_LargeItems;
    std::vector<uint32_t> m_Slots;     // open addressing: cell index or NO_CELL
    std::vector<uint64_t> m_CellKeys;  // per cell
    std::vector<uint32_t> m_CellStart; // per cell, plus one: offsets into m_CellItems
    std::vector<uint32_t> m_CellItems;
    std::vector<uint32_t> m_Cursor;    // Build's fill positions, kept to spare an allocation
    std::size_t m_SlotMask = 0;
};

template <class Visit>
void SpatialGrid::VisitCell(uint32_t cell, Visit& visit) const
{
    for (uint32_t at = m_CellStart[cell]; at < m_CellStart[cell + 1]; ++at)
        visit(m_CellItems[at]);
}

template <class Visit>
void SpatialGrid::ForEachCandidate(const Bounds& bounds, Visit&& visit) const
{
    for (uint32_t item : m_LargeItems)
        visit(item);
    if (m_CellKeys.empty())
        return;
    const CellRange range = RangeOf(bounds);
    if (range.Count() > int64_t(m_CellKeys.size())) {
        // A wide look-up: walking the occupied cells is cheaper than walking the range.
        for (uint32_t cell = 0; cell < m_CellKeys.size(); ++cell) {
            const uint64_t key = m_CellKeys[cell];
            if (range.Contains(int32_t(uint32_t(key >> 32)), int32_t(uint32_t(key))))
                VisitCell(cell, visit);
        }
        return;
    }
    for (int32_t x = range.MinX; x <= range.MaxX; ++x)
        for (int32_t z = range.MinZ; z <= range.MaxZ; ++z)
            if (const uint32_t cell = FindCell(KeyOf(x, z)); cell != NO_CELL)
                VisitCell(cell, visit);
}

} // namespace Eng
