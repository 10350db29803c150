#pragma once
// The rectangle of a widget inside its parent's rectangle: anchors (fractions of the parent's
// rectangle), pivot (fraction of its own), anchored position (pivot relative to the anchors'
// reference point), size delta (size beyond the anchors' span), local scale and z rotation.
// The anchored position, scale and rotation live in the game object's Transform (local position
// x, y; local scale; local rotation about z), so transform tweens move and scale widgets too.
// Screens and layout set it at any time; the UI system reads it when it hit-tests and draws.
// Units are canvas units (the canvas scales them to pixels); screen results are in pixels with
// the origin at the bottom-left corner, y up.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "platform/Ui.h"

#include <array>
#include <optional>

namespace Eng {

enum class e_RectAxis { Horizontal, Vertical };

class RectTransform : public Behaviour {
public:
    // Anchors min = max = pivot = (0.5, 0.5), size 100 x 100, at the parent's centre.
    RectTransform() = default;

    Vector2 AnchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(Vector2 anchor) { m_AnchorMin = anchor; }
    Vector2 AnchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(Vector2 anchor) { m_AnchorMax = anchor; }
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return m_Pivot; }
    void SetPivot(Vector2 pivot) { m_Pivot = pivot; }
    Vector2 SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta) { m_SizeDelta = sizeDelta; }

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 LocalScale() const;
    void SetLocalScale(Vector2 scale);
    float ZRotation() const; // degrees, in (-180, 180]
    void SetZRotation(float degrees);

    // Anchors to the parent's corners with no margins: the widget covers its parent.
    void StretchToParent();
    // Makes the size along the axis `size` whatever the anchors span.
    void SetSizeWithCurrentAnchors(e_RectAxis axis, float size);

    // The rectangle in its own units, relative to its pivot (a root canvas: the screen in canvas units).
    Platform::Rect LocalRect() const;
    Vector2 Size() const;
    // The rectangle in the parent's units, before this widget's scale and rotation.
    Platform::Rect RectInParent() const;
    // Screen corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> WorldCorners() const;
    // The axis-aligned bounds of the corners, in screen pixels.
    Platform::Rect WorldRect() const;
    Vector2 WorldCenter() const;
    // A screen point in local units relative to the pivot; nullopt when the widget is scaled to nothing.
    std::optional<Vector2> ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The placement rule itself: the rectangle in the parent's units, given the parent's rectangle.
    static Platform::Rect PlaceInParent(const Platform::Rect& parent, Vector2 anchorMin, Vector2 anchorMax,
                                        Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);

private:
    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
};

} // namespace Eng
