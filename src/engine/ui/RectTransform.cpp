/*
 * Keeps a widget's anchors, pivot and size delta, while its position, scale and rotation live in
 * the object's Transform. Most rectangle queries go through ComputeFrame: the frame's Local is the
 * rectangle in the widget's units, and ToScreen maps points from there to the screen.
 * PlaceInParent holds the anchor arithmetic, and SetSizeWithCurrentAnchors solves its size part
 * backwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UiFrame.h"

#include <algorithm>
#include <cmath>

namespace Eng {

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    m_AnchorMin = min;
    m_AnchorMax = max;
}

Vector2 RectTransform::AnchoredPosition() const
{
    const Vector3 local = GetTransform().LocalPosition();
    return {local.x, local.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position)
{
    Transform& transform = GetTransform();
    // Only x and y belong to the anchored position; the Transform's z is carried over.
    transform.SetLocalPosition({position.x, position.y, transform.LocalPosition().z});
}

Vector2 RectTransform::LocalScale() const
{
    const Vector3 scale = GetTransform().LocalScale();
    return {scale.x, scale.y};
}

void RectTransform::SetLocalScale(Vector2 scale)
{
    Transform& transform = GetTransform();
    transform.SetLocalScale({scale.x, scale.y, transform.LocalScale().z});
}

float RectTransform::ZRotation() const
{
    const Quaternion q = GetTransform().LocalRotation();
    if (q.z == 0.0f)
        return 0.0f;
    // The angle about z of a rotation about z only; other axes are not used by widgets.
    float degrees = 2.0f * std::atan2(q.z, q.w) * RAD_TO_DEG_F;
    // atan2 stays within 180 degrees either way, so the doubled angle stays within 360 and one
    // turn is enough to bring it above -180 and up to 180: 270 becomes -90.
    if (degrees > 180.0f)
        degrees -= 360.0f;
    else if (degrees <= -180.0f)
        degrees += 360.0f;
    return degrees;
}

// Replaces the whole rotation, so a turn about x or y is lost.
void RectTransform::SetZRotation(float degrees) { GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, degrees)); }

// Anchors on the parent's corners with no size delta and no offset make the rectangle equal the
// parent's, whatever the pivot. Scale and rotation stay as they are.
void RectTransform::StretchToParent()
{
    m_AnchorMin = {0.0f, 0.0f};
    m_AnchorMax = {1.0f, 1.0f};
    m_SizeDelta = {0.0f, 0.0f};
    SetAnchoredPosition({0.0f, 0.0f});
}

// Finds the size delta that yields the wanted size and leaves the anchors alone. In a parent 400
// wide, anchors at 0.25 and 0.75 span 200, so a size of 150 stores -50. The result holds for the
// parent's present size; with stretched anchors the widget still grows and shrinks with its
// parent.
void RectTransform::SetSizeWithCurrentAnchors(e_RectAxis axis, float size)
{
    const Transform* parent = GetTransform().Parent();
    const Platform::Rect parentRect = parent ? ComputeFrame(parent->GetGameObject()).Local : Platform::Rect{};
    if (axis == e_RectAxis::Horizontal)
        m_SizeDelta.x = size - parentRect.Width * (m_AnchorMax.x - m_AnchorMin.x);
    else
        m_SizeDelta.y = size - parentRect.Height * (m_AnchorMax.y - m_AnchorMin.y);
}

Platform::Rect RectTransform::LocalRect() const { return ComputeFrame(GetGameObject()).Local; }

Vector2 RectTransform::Size() const
{
    const Platform::Rect rect = LocalRect();
    return {rect.Width, rect.Height};
}

// Measured in the parent's units, and without the widget's own scale and rotation, which
// PlaceInParent does not receive.
Platform::Rect RectTransform::RectInParent() const
{
    const Transform* parent = GetTransform().Parent();
    const Platform::Rect parentRect = parent ? ComputeFrame(parent->GetGameObject()).Local : Platform::Rect{};
    return PlaceInParent(parentRect, m_AnchorMin, m_AnchorMax, m_Pivot, AnchoredPosition(), m_SizeDelta);
}

// Before any rotation, and with y up, the order is bottom-left, top-left, top-right, bottom-right.
std::array<Vector2, 4> RectTransform::WorldCorners() const
{
    const UiFrame frame = ComputeFrame(GetGameObject());
    const Platform::Rect& r = frame.Local;
    return {frame.ToScreen.Apply({r.X, r.Y}), frame.ToScreen.Apply({r.X, r.YMax()}),
            frame.ToScreen.Apply({r.XMax(), r.YMax()}), frame.ToScreen.Apply({r.XMax(), r.Y})};
}

// The upright box around the four corners, so a turned widget gets a box larger than itself: a 100
// x 100 square on screen turned by 45 degrees gives about 141 x 141.
Platform::Rect RectTransform::WorldRect() const
{
    const auto corners = WorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vector2 RectTransform::WorldCenter() const
{
    const UiFrame frame = ComputeFrame(GetGameObject());
    return frame.ToScreen.Apply({frame.Local.CenterX(), frame.Local.CenterY()});
}

std::optional<Vector2> RectTransform::ScreenToLocal(Vector2 screenPoint) const
{
    // A mapping that flattens the widget, as a scale of 0 does, cannot be reversed, so there is no
    // local point to return.
    const auto inverse = ComputeFrame(GetGameObject()).ToScreen.Inverse();
    if (!inverse)
        return std::nullopt;
    return inverse->Apply(screenPoint);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const
{
    const UiFrame frame = ComputeFrame(GetGameObject());
    const auto inverse = frame.ToScreen.Inverse();
    if (!inverse)
        return false;
    // Testing in the widget's own units follows its true shape when it is rotated, where the
    // WorldRect box would also accept points beside it.
    const Vector2 local = inverse->Apply(screenPoint);
    return frame.Local.Contains(local.x, local.y);
}

Platform::Rect RectTransform::PlaceInParent(const Platform::Rect& parent, Vector2 anchorMin, Vector2 anchorMax,
                                            Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta)
{
    const Vector2 spanMin{parent.X + parent.Width * anchorMin.x, parent.Y + parent.Height * anchorMin.y};
    const Vector2 spanMax{parent.X + parent.Width * anchorMax.x, parent.Y + parent.Height * anchorMax.y};
    // The size delta adds to the anchors' span: with both anchors on one point it is the whole
    // size, with stretched anchors a negative delta leaves a margin.
    const Vector2 size = spanMax - spanMin + sizeDelta;
    // The anchored position is the pivot's offset from the point of the anchors' span at the pivot.
    const Vector2 reference{spanMin.x + (spanMax.x - spanMin.x) * pivot.x, spanMin.y + (spanMax.y - spanMin.y) * pivot.y};
    const Vector2 pivotAt = reference + anchoredPosition;
    // Steps back from the pivot to the minimum corner. In a 400 x 200 parent at (0, 0), with both
    // anchors at (0.5, 0.5), pivot (0.5, 1), position (10, -20) and delta (100, 40), the pivot
    // lands on (210, 80) and the rectangle starts at (160, 40).
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

} // namespace Eng
