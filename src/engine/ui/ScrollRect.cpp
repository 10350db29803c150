/*
 * Scrolls by measuring content and viewport in the viewport's own units and shifting the content's
 * anchored position. A drag delta or a requested fraction becomes an offset in those units;
 * MoveContent clamps it per axis, carries it through the screen into the units of the content's
 * parent and applies it. The bounds are computed afresh from the widget tree on each call, so no
 * scroll position is stored and moves made elsewhere are picked up by the next call.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFrame.h"

#include <algorithm>

namespace Eng {

// A snapshot for one call, with both rectangles in the same units. It goes stale as soon as the
// content or the viewport moves.
struct ScrollRect::Bounds {
    Platform::Rect View;    // in the viewport's units
    Platform::Rect Content; // its screen bounds in the viewport's units
    UiAffine ViewToScreen;
    UiAffine ScreenToView;
};

namespace {

// Returns the part of the offset that is allowed. Content from 0 to 300 in a view from 0 to 100
// may have its minimum edge between -200 and 0, so an offset of -250 gives -200 and one of 40
// gives 0. Content that fits ignores the offset and goes to one edge.
float ClampAxis(float contentMin, float contentSize, float viewMin, float viewSize, float offset, bool alignToMax)
{
    const float proposed = contentMin + offset;
    float target;
    // std::clamp needs a low bound that is not above the high one, which holds here because the
    // content is the larger.
    if (contentSize > viewSize)
        target = std::clamp(proposed, viewMin + viewSize - contentSize, viewMin);
    else
        target = alignToMax ? viewMin + viewSize - contentSize : viewMin;
    return target - contentMin;
}

float Fraction(float contentMin, float contentSize, float viewMin, float viewSize)
{
    // Content that fits has no travel, and leaving here also avoids dividing by zero.
    if (!(contentSize > viewSize))
        return 0.0f;
    // Content starting at -50 with size 300, behind a view from 0 to 100, gives 50 / 200 = 0.25.
    return Clamp01((viewMin - contentMin) / (contentSize - viewSize));
}

} // namespace

RectTransform* ScrollRect::Viewport() const
{
    if (RectTransform* viewport = m_Viewport.Get())
        return viewport;
    return GetComponent<RectTransform>();
}

bool ScrollRect::ContentBounds(Bounds& out) const
{
    const RectTransform* content = m_Content.Get();
    const RectTransform* viewport = Viewport();
    if (!content || !viewport)
        return false;
    const UiFrame view = ComputeFrame(viewport->GetGameObject());
    const auto inverse = view.ToScreen.Inverse();
    // A viewport scaled to nothing has no way back from the screen; `out` is then left untouched.
    if (!inverse)
        return false;
    out.View = view.Local;
    out.ViewToScreen = view.ToScreen;
    out.ScreenToView = *inverse;
    // Content rotated against the viewport is represented by the box around its mapped corners,
    // and clamping works on that box.
    const auto corners = content->WorldCorners();
    Vector2 low = inverse->Apply(corners[0]);
    Vector2 high = low;
    for (const Vector2& corner : corners) {
        const Vector2 p = inverse->Apply(corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    out.Content = {low.x, low.y, high.x - low.x, high.y - low.y};
    return true;
}

void ScrollRect::MoveContent(Vector2 viewportOffset, bool horizontal, bool vertical)
{
    RectTransform* content = m_Content.Get();
    Bounds bounds;
    if (!content || !ContentBounds(bounds))
        return;
    // Short content is aligned to the maximum on y because y points up, so the maximum is the top.
    // An axis that is switched off gets 0 and is not even realigned.
    const Vector2 offset{horizontal ? ClampAxis(bounds.Content.X, bounds.Content.Width, bounds.View.X,
                                                bounds.View.Width, viewportOffset.x, false)
                                    : 0.0f,
                         vertical ? ClampAxis(bounds.Content.Y, bounds.Content.Height, bounds.View.Y,
                                              bounds.View.Height, viewportOffset.y, true)
                                  : 0.0f};
    // The anchored position is in the parent's units, which may differ from the viewport's in
    // scale and rotation, hence the detour through the screen.
    const Vector2 screenOffset = bounds.ViewToScreen.ApplyVector(offset);
    const Transform* parent = content->GetTransform().Parent();
    const UiAffine parentToScreen = parent ? ComputeFrame(parent->GetGameObject()).ToScreen : UiAffine{};
    const auto screenToParent = parentToScreen.Inverse();
    if (!screenToParent)
        return;
    const Vector2 local = screenToParent->ApplyVector(screenOffset);
    // A drag against an edge is clamped to nothing, and listeners are not called for it.
    if (local.x == 0.0f && local.y == 0.0f)
        return;
    content->SetAnchoredPosition(content->AnchoredPosition() + local);
    m_OnValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const
{
    Bounds bounds;
    if (!ContentBounds(bounds))
        return {};
    return {Fraction(bounds.Content.X, bounds.Content.Width, bounds.View.X, bounds.View.Width),
            Fraction(bounds.Content.Y, bounds.Content.Height, bounds.View.Y, bounds.View.Height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position)
{
    Bounds bounds;
    if (!ContentBounds(bounds))
        return;
    // The reverse of Fraction: 0.25 for content from 0 to 300 in a view from 0 to 100 gives 0 -
    // 0.25 * 200 - 0 = -50.
    const auto offsetFor = [](float fraction, float contentMin, float contentSize, float viewMin, float viewSize) {
        if (!(contentSize > viewSize))
            return 0.0f;
        return viewMin - Clamp01(fraction) * (contentSize - viewSize) - contentMin;
    };
    // Both axes are passed as enabled, so code can scroll an axis that the finger may not drag.
    MoveContent({offsetFor(position.x, bounds.Content.X, bounds.Content.Width, bounds.View.X, bounds.View.Width),
                 offsetFor(position.y, bounds.Content.Y, bounds.Content.Height, bounds.View.Y, bounds.View.Height)},
                true, true);
}

void ScrollRect::OnBeginDrag(const PointerEventData&) { m_Dragging = m_Content.Get() != nullptr; }

void ScrollRect::OnDrag(const PointerEventData& data)
{
    if (!m_Dragging)
        return;
    Bounds bounds;
    if (!ContentBounds(bounds))
        return;
    // The delta arrives in screen pixels; in an unrotated viewport at scale 2, 10 pixels become 5
    // units.
    MoveContent(bounds.ScreenToView.ApplyVector(data.Delta), m_Horizontal, m_Vertical);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { m_Dragging = false; }

} // namespace Eng
