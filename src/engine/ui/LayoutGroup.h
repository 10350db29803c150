#pragma once
// Places the active children of its object (those with a RectTransform) inside its rectangle,
// within the padding, gathered at the child alignment. It runs in LateUpdate while it is switched
// on and something it depends on changed (its size, its settings, its children, their sizes or
// active flags), and at once on ApplyLayout; switched off it leaves the children where they are (screens
// switch layout off once it has settled). Children are re-anchored to the top-left corner and keep
// their size, unless the kind of group sets it (a grid's cells). A child's own content-size fitter
// is applied before the child is measured and its own layout group runs once it is placed, so
// nested layouts settle in one pass.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "platform/Ui.h"

#include <vector>

namespace Eng {

class RectTransform;

struct LayoutPadding {
    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;
};

class LayoutGroup : public Behaviour {
public:
    LayoutPadding Padding() const { return m_Padding; }
    void SetPadding(LayoutPadding padding)
    {
        m_Padding = padding;
        MarkDirty();
    }
    Platform::e_TextAnchor ChildAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(Platform::e_TextAnchor alignment)
    {
        m_ChildAlignment = alignment;
        MarkDirty();
    }
    // The next LateUpdate lays out even if nothing it watches changed.
    void MarkDirty() { m_Dirty = true; }

    // Positions the children now (after fitting this object's own content-size fitter).
    void ApplyLayout();
    // The size that holds every laid-out child with the padding.
    virtual Vector2 PreferredSize() const = 0;

protected:
    void OnEnable() override { MarkDirty(); }
    void LateUpdate() override;

    // The children that take part, each fitted first.
    std::vector<RectTransform*> LayoutChildren() const;
    // Places the children inside `inner` (the rectangle minus the padding, in this object's units).
    virtual void Arrange(const std::vector<RectTransform*>& children, const Platform::Rect& inner) = 0;
    // Fractions along x (0 left .. 1 right) and y (0 top .. 1 bottom) of the alignment.
    Vector2 AlignmentFractions() const;
    // Re-anchors `child` to this rectangle's top-left corner and puts its top-left corner at
    // `topLeft` (x right, y down from the corner) with the given size.
    static void PlaceChild(RectTransform& child, Vector2 topLeft, Vector2 size);
    static Vector2 ChildSize(const RectTransform& child);

private:
    // What the last layout depended on; a frame with the same inputs lays out nothing.
    std::vector<float> Inputs() const;

    LayoutPadding m_Padding;
    std::vector<float> m_LastInputs;
    bool m_Dirty = true;
    Platform::e_TextAnchor m_ChildAlignment = Platform::e_TextAnchor::UpperLeft;
};

} // namespace Eng
