#pragma once
// Children in cells of one size, filled left to right, then top to bottom. The number of columns
// fits the width (flexible), or is fixed, or follows from a fixed number of rows. Every child is
// given the cell size.

#include "engine/ui/LayoutGroup.h"

namespace Eng {

enum class e_GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 CellSize() const { return m_CellSize; }
    void SetCellSize(Vector2 size)
    {
        m_CellSize = size;
        MarkDirty();
    }
    Vector2 Spacing() const { return m_Spacing; }
    void SetSpacing(Vector2 spacing)
    {
        m_Spacing = spacing;
        MarkDirty();
    }
    e_GridConstraint Constraint() const { return m_Constraint; }
    // A count below 1 counts as 1.
    void SetConstraint(e_GridConstraint constraint, int count = 1);
    int ConstraintCount() const { return m_ConstraintCount; }

    Vector2 PreferredSize() const override;

protected:
    void Arrange(const std::vector<RectTransform*>& children, const Platform::Rect& inner) override;

private:
    int Columns(std::size_t childCount, float innerWidth) const;

    Vector2 m_CellSize{100.0f, 100.0f};
    Vector2 m_Spacing;
    e_GridConstraint m_Constraint = e_GridConstraint::Flexible;
    int m_ConstraintCount = 1;
};

} // namespace Eng
