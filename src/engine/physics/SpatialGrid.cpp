#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Eng {

namespace {

// Cell coordinates are clamped well inside int32 so that ranges and counts never overflow.
constexpr double CELL_COORDINATE_LIMIT = 1.0e9;

// The cell of a coordinate given in cells: clamped first (a NaN to the lowest cell), then rounded
// down, which within the clamp needs no library floor.
int32_t CellCoordinate(float value, double inverseCellSize)
{
    double cell = double(value) * inverseCellSize;
    if (!(cell >= -CELL_COORDINATE_LIMIT))
        cell = -CELL_COORDINATE_LIMIT;
    else if (cell > CELL_COORDINATE_LIMIT)
        cell = CELL_COORDINATE_LIMIT;
    const auto whole = int32_t(cell);
    return double(whole) > cell ? whole - 1 : whole;
}

} // namespace

void SpatialGrid::Reset(float cellSize)
{
    m_InverseCellSize = 1.0 / double(cellSize);
    m_Entries.clear();
    m_LargeItems.clear();
    m_CellKeys.clear();
    m_CellStart.clear();
    m_CellItems.clear();
}

SpatialGrid::CellRange SpatialGrid::RangeOf(const Bounds& bounds) const
{
    return {CellCoordinate(bounds.Min.x, m_InverseCellSize), CellCoordinate(bounds.Min.z, m_InverseCellSize),
            CellCoordinate(bounds.Max.x, m_InverseCellSize), CellCoordinate(bounds.Max.z, m_InverseCellSize)};
}

void SpatialGrid::Insert(uint32_t item, const Bounds& bounds)
{
    const CellRange range = RangeOf(bounds);
    if (range.Count() > LARGE_ITEM_CELLS_COUNT) {
        m_LargeItems.push_back(item);
        return;
    }
    for (int32_t x = range.MinX; x <= range.MaxX; ++x)
        for (int32_t z = range.MinZ; z <= range.MaxZ; ++z)
            m_Entries.push_back({KeyOf(x, z), item, NO_CELL});
}

std::size_t SpatialGrid::SlotOf(uint64_t key) const
{
    // Fibonacci hashing spreads neighbouring cells over the table.
    return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & m_SlotMask;
}

uint32_t SpatialGrid::FindCell(uint64_t key) const
{
    for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & m_SlotMask) {
        const uint32_t cell = m_Slots[slot];
        if (cell == NO_CELL || m_CellKeys[cell] == key)
            return cell;
    }
}

void SpatialGrid::Build()
{
    std::size_t capacity = 16;
    while (capacity < m_Entries.size() * 2)
        capacity *= 2;
    m_Slots.assign(capacity, NO_CELL);
    m_SlotMask = capacity - 1;
    m_CellKeys.clear();

    std::vector<uint32_t>& counts = m_CellStart;
    counts.clear();
    for (Entry& entry : m_Entries) {
        std::size_t slot = SlotOf(entry.Key);
        while (m_Slots[slot] != NO_CELL && m_CellKeys[m_Slots[slot]] != entry.Key)
            slot = (slot + 1) & m_SlotMask;
        if (m_Slots[slot] == NO_CELL) {
            m_Slots[slot] = uint32_t(m_CellKeys.size());
            m_CellKeys.push_back(entry.Key);
            counts.push_back(0);
        }
        entry.Cell = m_Slots[slot];
        ++counts[entry.Cell];
    }

    // Counts become start offsets; each cell's items keep their insertion order.
    uint32_t offset = 0;
    for (uint32_t& start : counts) {
        const uint32_t count = start;
        start = offset;
        offset += count;
    }
    counts.push_back(offset);
    m_CellItems.resize(m_Entries.size());
    m_Cursor.assign(m_CellStart.begin(), m_CellStart.end() - 1);
    for (const Entry& entry : m_Entries)
        m_CellItems[m_Cursor[entry.Cell]++] = entry.Item;
}

} // namespace Eng
