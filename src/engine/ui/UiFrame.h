#pragma once
// Where a widget is on the screen: the map from its own rectangle's units to screen pixels, and
// that rectangle. Computed from the widget tree on demand (RectTransform::WorldRect, the UI
// system's walk); nothing is cached, so a frame is valid only until the tree changes.

#include "engine/Math.h"
#include "platform/Ui.h"

#include <optional>

namespace Eng {

class GameObject;

// x' = A x + C y + Tx, y' = B x + D y + Ty.
struct UiAffine {
    float A = 1.0f;
    float B = 0.0f;
    float C = 0.0f;
    float D = 1.0f;
    float Tx = 0.0f;
    float Ty = 0.0f;

    Vector2 Apply(Vector2 p) const { return {A * p.x + C * p.y + Tx, B * p.x + D * p.y + Ty}; }
    // The linear part only (for offsets and deltas).
    Vector2 ApplyVector(Vector2 v) const { return {A * v.x + C * v.y, B * v.x + D * v.y}; }
    // nullopt when the map is degenerate (a scale of 0).
    std::optional<UiAffine> Inverse() const;
    UiAffine operator*(const UiAffine& inner) const;

    static UiAffine Translation(Vector2 offset);
    static UiAffine TRS(Vector2 offset, float zDegrees, Vector2 scale);
};

struct UiFrame {
    // Maps the widget's local units (origin at its pivot) to screen pixels.
    UiAffine ToScreen;
    // The widget's rectangle in its local units.
    Platform::Rect Local;
    // Whether a canvas above (or on) the widget gives its units; outside a canvas a unit is a pixel.
    bool InCanvas = false;
};

// The frame of the whole screen: local units are pixels, origin at the bottom-left corner.
UiFrame ScreenFrame(float screenWidth, float screenHeight);
// The frame of `object` given its parent's frame: a root canvas takes the whole screen at its scale;
// a RectTransform places itself in the parent's rectangle; any other object shares its parent's frame.
UiFrame ChildFrame(const UiFrame& parent, const GameObject& object, float screenWidth, float screenHeight);
// The frame of any object, walked from its root; the screen size is the engine's.
UiFrame ComputeFrame(const GameObject& object);

} // namespace Eng
