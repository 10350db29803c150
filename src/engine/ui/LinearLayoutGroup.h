#pragma once
// Children in one row (HorizontalLayoutGroup, left to right) or one column (VerticalLayoutGroup,
// top to bottom) with a spacing between them; across the row or column each child is aligned on
// its own.

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Eng {

class LinearLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return m_Spacing; }
    void SetSpacing(float spacing)
    {
        m_Spacing = spacing;
        MarkDirty();
    }
    Vector2 PreferredSize() const override;

protected:
    explicit LinearLayoutGroup(e_RectAxis axis) : m_Axis(axis) {}
    void Arrange(const std::vector<RectTransform*>& children, const Platform::Rect& inner) override;

private:
    e_RectAxis m_Axis;
    float m_Spacing = 0.0f;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(e_RectAxis::Horizontal) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(e_RectAxis::Vertical) {}
};

} // namespace Eng
