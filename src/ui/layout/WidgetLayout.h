#pragma once
// The records of a screen layout in content, shared by every screen built from one (the HUD, the
// upgrade panel): a widget's rectangle for the 1080 x 1920 portrait reference screen, and the look
// of an image and of a text. The readers name the field and what was expected on bad content; the
// makers build the widget a record describes.

#include "engine/Color.h"
#include "engine/Math.h"
#include "platform/Ui.h"

#include <string>

namespace Eng {
class Button;
class ContentReader;
class Engine;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Eng

namespace Kav::Gameplay::GUI {

// A widget's rectangle in its parent's (RectTransform terms); Size is the size delta.
struct WidgetRect {
    Eng::Vector2 AnchorMin{0.5f, 0.5f};
    Eng::Vector2 AnchorMax{0.5f, 0.5f};
    Eng::Vector2 Pivot{0.5f, 0.5f};
    Eng::Vector2 Position;
    Eng::Vector2 Size{100.0f, 100.0f};
};

struct ImageLayout {
    WidgetRect Rect;
    std::string Sprite;
    Eng::Color Color = Eng::Color::White();
};

struct TextLayout {
    WidgetRect Rect;
    float FontSize = 36.0f;
    Eng::Color Color = Eng::Color::White();
    Platform::e_TextAnchor Alignment = Platform::e_TextAnchor::MiddleCenter;
};

// An image that takes presses, with an optional label (an empty Text writes none).
struct ButtonLayout {
    ImageLayout Image;
    TextLayout Label;
    std::string Text;
};

// A horizontal bar: its background and the fill that the value stretches from the left.
struct BarLayout {
    ImageLayout Background;
    ImageLayout Fill;
};

// [x, y] of any numbers.
void ReadVector(Eng::ContentReader reader, Eng::Vector2& out);
// [x, y] of fractions of a rectangle.
void ReadFraction(Eng::ContentReader reader, Eng::Vector2& out);
// [red, green, blue, alpha], each from 0 to 1.
void ReadColor(Eng::ContentReader reader, Eng::Color& out);
// {"AnchorMin", "AnchorMax", "Pivot", "Position", "Size"}.
void ReadRect(Eng::ContentReader& reader, WidgetRect& rect);
// {"Rect", "Sprite", "Color"}.
void ReadImage(Eng::ContentReader& reader, ImageLayout& image);
// {"Rect", "FontSize", "Color", "Alignment"}.
void ReadText(Eng::ContentReader& reader, TextLayout& text);
// {"Image", "Label", "Text"}.
void ReadButton(Eng::ContentReader& reader, ButtonLayout& button);
// {"Background", "Fill"}.
void ReadBar(Eng::ContentReader& reader, BarLayout& bar);

// Widgets made from their records under parent (a UI object).
Eng::RectTransform& CreateLayoutRect(Eng::Engine& engine, Eng::GameObject& parent, std::string name,
                                     const WidgetRect& layout);
Eng::Image& CreateLayoutImage(Eng::Engine& engine, Eng::GameObject& parent, std::string name,
                              const ImageLayout& layout);
Eng::Text& CreateLayoutText(Eng::Engine& engine, Eng::GameObject& parent, std::string name, const TextLayout& layout,
                            std::string text = {});
// An image that takes presses with its button; its words, when the layout has some or label is
// asked for, are the child "Label" (which lets touches through).
Eng::Button& CreateLayoutButton(Eng::Engine& engine, Eng::GameObject& parent, std::string name,
                                const ButtonLayout& layout, Eng::Text** label = nullptr);

} // namespace Kav::Gameplay::GUI
