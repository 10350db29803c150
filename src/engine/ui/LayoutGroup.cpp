/*
 * Decides when a layout is due and runs its steps for the derived groups. LateUpdate compares a
 * snapshot of the inputs with the one from the last layout; on a difference or a dirty mark,
 * ApplyLayout fits the object's own size, collects the children, has the derived Arrange place
 * them and then runs the nested groups. The derived PreferredSize feeds the fitters, so measuring
 * and placing depend on each other through ContentSizeFitter.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"

namespace Eng {

namespace {

// Accepts null, so a GetComponent result can be passed straight in.
bool SwitchedOn(const Behaviour* behaviour) { return behaviour && behaviour->Enabled() && !behaviour->IsDestroying(); }

} // namespace

void LayoutGroup::LateUpdate()
{
    // Layout walks the rectangles up to the canvas for every child; most frames change nothing.
    if (!m_Dirty && Inputs() == m_LastInputs)
        return;
    ApplyLayout();
}

// A 300 x 100 group with an active 50 x 20 child and an inactive one gives 300, 100, 1, 50, 20, 0.
// SizeDelta is enough for the children: PlaceChild puts both anchors on one point, where it equals
// the full size.
std::vector<float> LayoutGroup::Inputs() const
{
    std::vector<float> inputs;
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own)
        return inputs;
    const Vector2 size = own->Size();
    inputs.insert(inputs.end(), {size.x, size.y});
    for (const Transform* child : GetTransform().Children()) {
        const GameObject& object = child->GetGameObject();
        const auto* rect = object.GetComponent<RectTransform>();
        const bool takesPart = rect && object.ActiveSelf() && !object.IsDestroying();
        inputs.push_back(takesPart ? 1.0f : 0.0f);
        if (takesPart) {
            const Vector2 childSize = rect->SizeDelta();
            inputs.insert(inputs.end(), {childSize.x, childSize.y});
        }
    }
    return inputs;
}

void LayoutGroup::ApplyLayout()
{
    // Cleared before the work, so the early return below clears it too, and a MarkDirty made
    // during the layout still counts at the next LateUpdate.
    m_Dirty = false;
    // Must come before own->Size() is read, or the children would be arranged in the old
    // rectangle.
    if (auto* fitter = GetComponent<ContentSizeFitter>(); SwitchedOn(fitter))
        fitter->ApplyFit();
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own)
        return;
    const std::vector<RectTransform*> children = LayoutChildren();
    const Vector2 size = own->Size();
    const Platform::Rect inner{m_Padding.Left, m_Padding.Top, size.x - m_Padding.Left - m_Padding.Right,
                               size.y - m_Padding.Top - m_Padding.Bottom};
    Arrange(children, inner);
    // Sizes were settled bottom-up by the fitters; positions settle top-down.
    for (RectTransform* child : children)
        if (auto* nested = child->GetComponent<LayoutGroup>(); SwitchedOn(nested))
            nested->ApplyLayout();
    // After the fitters and the placing, so the next frame compares with what this layout made.
    m_LastInputs = Inputs();
}

// More than a query: it resizes children through their fitters. A fitter asks its group for
// PreferredSize, which in the linear and grid groups calls this again one level down, so the
// deepest sizes settle first.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const
{
    std::vector<RectTransform*> children;
    for (const Transform* child : GetTransform().Children()) {
        GameObject& object = child->GetGameObject();
        if (!object.ActiveSelf() || object.IsDestroying())
            continue;
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect)
            continue;
        if (auto* fitter = object.GetComponent<ContentSizeFitter>(); SwitchedOn(fitter))
            fitter->ApplyFit();
        children.push_back(rect);
    }
    return children;
}

Vector2 LayoutGroup::AlignmentFractions() const
{
    using Platform::e_TextAnchor;
    switch (m_ChildAlignment) {
    case e_TextAnchor::UpperLeft: return {0.0f, 0.0f};
    case e_TextAnchor::UpperCenter: return {0.5f, 0.0f};
    case e_TextAnchor::UpperRight: return {1.0f, 0.0f};
    case e_TextAnchor::MiddleLeft: return {0.0f, 0.5f};
    case e_TextAnchor::MiddleCenter: return {0.5f, 0.5f};
    case e_TextAnchor::MiddleRight: return {1.0f, 0.5f};
    case e_TextAnchor::LowerLeft: return {0.0f, 1.0f};
    case e_TextAnchor::LowerCenter: return {0.5f, 1.0f};
    case e_TextAnchor::LowerRight: return {1.0f, 1.0f};
    }
    return {0.0f, 0.0f};
}

void LayoutGroup::PlaceChild(RectTransform& child, Vector2 topLeft, Vector2 size)
{
    const Vector2 pivot = child.Pivot();
    // Both anchors sit on the parent's top-left corner, so the parent's size adds nothing and the
    // size delta is the child's whole size.
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSizeDelta(size);
    // The anchored position is that of the pivot, with y up, hence the negated y. A 100 x 40 child
    // with a centred pivot and topLeft (10, 20) gets (60, -40).
    child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -topLeft.y - (1.0f - pivot.y) * size.y});
}

Vector2 LayoutGroup::ChildSize(const RectTransform& child) { return child.Size(); }

} // namespace Eng
