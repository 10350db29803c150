/*
 * Lays children out along one axis; a horizontal flag picks which of x and y runs along it and
 * which across. PreferredSize adds up the sizes along the axis and takes the largest across it.
 * Arrange shifts the whole block along the axis by the alignment, then steps from child to child.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

namespace Eng {

Vector2 LinearLayoutGroup::PreferredSize() const
{
    const std::vector<RectTransform*> children = LayoutChildren();
    float along = 0.0f;
    float across = 0.0f;
    const bool horizontal = m_Axis == e_RectAxis::Horizontal;
    for (const RectTransform* child : children) {
        const Vector2 size = ChildSize(*child);
        along += horizontal ? size.x : size.y;
        across = std::max(across, horizontal ? size.y : size.x);
    }
    // The guard matters for an empty list: size() is unsigned, so size() - 1 would wrap to a huge
    // count.
    if (children.size() > 1)
        along += m_Spacing * static_cast<float>(children.size() - 1);
    const LayoutPadding padding = Padding();
    const float width = padding.Left + padding.Right + (horizontal ? along : across);
    const float height = padding.Top + padding.Bottom + (horizontal ? across : along);
    return {width, height};
}

void LinearLayoutGroup::Arrange(const std::vector<RectTransform*>& children, const Platform::Rect& inner)
{
    const bool horizontal = m_Axis == e_RectAxis::Horizontal;
    // The start position needs the total length, so all sizes are read before any child is moved,
    // and reused when placing.
    std::vector<Vector2> sizes;
    float block = 0.0f;
    for (const RectTransform* child : children) {
        sizes.push_back(ChildSize(*child));
        block += horizontal ? sizes.back().x : sizes.back().y;
    }
    if (children.size() > 1)
        block += m_Spacing * static_cast<float>(children.size() - 1);

    const Vector2 align = AlignmentFractions();
    const float innerAlong = horizontal ? inner.Width : inner.Height;
    const float innerAcross = horizontal ? inner.Height : inner.Width;
    // With inner.X 10, width 300, children of 100 and 50 and spacing 10, the block is 160;
    // centred, it starts at 10 + 0.5 * 140 = 80, and the second child at 190. A block that is too
    // long makes the difference negative, so a centred one sticks out equally at both ends.
    float at = (horizontal ? inner.X : inner.Y) + (horizontal ? align.x : align.y) * (innerAlong - block);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vector2 size = sizes[i];
        const float across = horizontal ? size.y : size.x;
        const float acrossAt =
            (horizontal ? inner.Y : inner.X) + (horizontal ? align.y : align.x) * (innerAcross - across);
        PlaceChild(*children[i], horizontal ? Vector2{at, acrossAt} : Vector2{acrossAt, at}, size);
        at += (horizontal ? size.x : size.y) + m_Spacing;
    }
}

} // namespace Eng
