#pragma once
// The 2D user-interface toolkit as the game and the front ends see it: the screen and the device's
// safe area, and the list of widgets to draw, fully resolved by the UI model (visibility, order,
// final colour with group alpha and button tint, rectangle, fill, text). A front end draws the list
// as given and decides nothing. Implemented by Eng::UiSystem (src/engine/ui).
//
// Screen space: pixels, origin at the bottom-left corner of the screen, y up — the same as touches
// (Platform::Touch). A front end with a top-left origin flips y once when it draws.

#include <string>
#include <vector>

namespace Platform {

// An axis-aligned rectangle; X, Y is its bottom-left corner.
struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    float XMax() const { return X + Width; }
    float YMax() const { return Y + Height; }
    float CenterX() const { return X + Width * 0.5f; }
    float CenterY() const { return Y + Height * 0.5f; }
    // Edges included.
    bool Contains(float x, float y) const { return x >= X && x <= XMax() && y >= Y && y <= YMax(); }
    bool operator==(const Rect&) const = default;
};

// Where a text sits in its rectangle, and where a layout group gathers its children.
enum class e_TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// How a filled image shows its fill amount: horizontal from the left, vertical from the bottom,
// radial clockwise from the top.
enum class e_FillMethod { Horizontal, Vertical, Radial360 };

// The drawable widget kinds; every other widget (buttons, sliders, toggles, scroll areas, layout)
// shows itself through images and texts.
enum class e_GraphicKind { Image, Text };

struct UiColor {
    float R = 1.0f;
    float G = 1.0f;
    float B = 1.0f;
    float A = 1.0f;
};

struct UiPoint {
    float X = 0.0f;
    float Y = 0.0f;
};

// One graphic to draw, in drawing order (later items on top).
struct UiDrawItem {
    e_GraphicKind Kind = e_GraphicKind::Image;
    // Screen corners: bottom-left, top-left, top-right, bottom-right of the widget's own rectangle
    // (scale and rotation applied, so they need not be axis-aligned).
    UiPoint Corners[4];
    // Pixels outside the clip rectangle are not drawn (scroll areas' viewports).
    bool Clipped = false;
    Rect Clip;
    UiColor Color;
    // Image
    std::string Sprite;
    bool Filled = false;
    e_FillMethod FillMethod = e_FillMethod::Horizontal;
    float FillAmount = 1.0f;
    // Text, as written, rich-text tags included; the font size is in screen pixels.
    std::string Text;
    float FontSize = 0.0f;
    e_TextAnchor Alignment = e_TextAnchor::MiddleCenter;
};

class IUserInterface {
public:
    virtual ~IUserInterface() = default;
    virtual float ScreenWidth() const = 0;
    virtual float ScreenHeight() const = 0;
    // The part of the screen not covered by notches and rounded corners, in screen space.
    virtual Rect SafeArea() const = 0;
    // Every visible graphic of every enabled canvas, bottom first.
    virtual std::vector<UiDrawItem> DrawList() const = 0;
};

} // namespace Platform
