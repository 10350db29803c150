/*
 * Measures and places children in equal cells. Columns turns the constraint into a column count
 * for both PreferredSize and Arrange, so the measured size and the placing agree as long as the
 * width is the same. The row count follows by rounding up, and Arrange aligns the block of cells
 * as a whole before it hands each child to PlaceChild.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Eng {

void GridLayoutGroup::SetConstraint(e_GridConstraint constraint, int count)
{
    m_Constraint = constraint;
    m_ConstraintCount = std::max(1, count);
    MarkDirty();
}

// The result lies between 1 and the child count (1 for no children), so callers can divide by it.
int GridLayoutGroup::Columns(std::size_t childCount, float innerWidth) const
{
    const int count = static_cast<int>(std::max<std::size_t>(childCount, 1));
    int columns = 1;
    switch (m_Constraint) {
    case e_GridConstraint::FixedColumnCount:
        columns = m_ConstraintCount;
        break;
    case e_GridConstraint::FixedRowCount:
        // Rounds up: 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
        columns = (count + m_ConstraintCount - 1) / m_ConstraintCount;
        break;
    case e_GridConstraint::Flexible: {
        const float pitch = m_CellSize.x + m_Spacing.x;
        // n cells have only n - 1 gaps, so one spacing is added to the width first: 320 wide with
        // cells of 100 and spacing 10 gives 330 / 110 = 3. The small addend keeps a quotient that
        // rounding left just under a whole number from losing a column. A pitch of zero or less
        // puts all children in one row.
        columns = pitch > 0.0f ? static_cast<int>(std::floor((innerWidth + m_Spacing.x) / pitch + 1e-4f)) : count;
        break;
    }
    }
    return std::clamp(columns, 1, count);
}

Vector2 GridLayoutGroup::PreferredSize() const
{
    const std::size_t count = LayoutChildren().size();
    const LayoutPadding padding = Padding();
    const RectTransform* own = GetComponent<RectTransform>();
    const float innerWidth = (own ? own->Size().x : 0.0f) - padding.Left - padding.Right;
    const int columns = Columns(count, innerWidth);
    const int rows = count == 0 ? 0 : static_cast<int>((count + columns - 1) / columns);
    const int usedColumns = count == 0 ? 0 : columns;
    // No cells give 0 here; the formula alone would give minus one spacing.
    const auto extent = [](int cells, float cell, float spacing) {
        return cells > 0 ? cells * cell + (cells - 1) * spacing : 0.0f;
    };
    return {padding.Left + padding.Right + extent(usedColumns, m_CellSize.x, m_Spacing.x),
            padding.Top + padding.Bottom + extent(rows, m_CellSize.y, m_Spacing.y)};
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, const Platform::Rect& inner)
{
    if (children.empty())
        return;
    const int columns = Columns(children.size(), inner.Width);
    const int rows = static_cast<int>((children.size() + columns - 1) / columns);
    const float blockWidth = columns * m_CellSize.x + (columns - 1) * m_Spacing.x;
    const float blockHeight = rows * m_CellSize.y + (rows - 1) * m_Spacing.y;
    const Vector2 align = AlignmentFractions();
    const float left = inner.X + align.x * (inner.Width - blockWidth);
    const float top = inner.Y + align.y * (inner.Height - blockHeight);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Child 4 of a three-column grid lands in column 1, row 1, both counted from 0.
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        PlaceChild(*children[i],
                   {left + column * (m_CellSize.x + m_Spacing.x), top + row * (m_CellSize.y + m_Spacing.y)},
                   m_CellSize);
    }
}

} // namespace Eng
