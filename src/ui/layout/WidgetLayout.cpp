/*
 * Turns layout records in content into UI objects in two separate stages. The readers fill and
 * check the records, and the makers later build widgets from them without checking again. Both are
 * nested the same way: a button goes through its image and text, and those go through the
 * rectangle, so a rule set in ReadRect or CreateLayoutRect reaches every widget made here.
 */
#include "ui/layout/WidgetLayout.h"

#include "engine/ContentReader.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"

#include <cstddef>

namespace Kav::Gameplay::GUI {

namespace {

// The spellings that content may use for Alignment; changing one stops layouts that use it from
// being read.
constexpr Eng::ContentEnumName<Platform::e_TextAnchor> ALIGNMENT_NAMES[] = {
    {"UpperLeft", Platform::e_TextAnchor::UpperLeft},       {"UpperCenter", Platform::e_TextAnchor::UpperCenter},
    {"UpperRight", Platform::e_TextAnchor::UpperRight},     {"MiddleLeft", Platform::e_TextAnchor::MiddleLeft},
    {"MiddleCenter", Platform::e_TextAnchor::MiddleCenter}, {"MiddleRight", Platform::e_TextAnchor::MiddleRight},
    {"LowerLeft", Platform::e_TextAnchor::LowerLeft},       {"LowerCenter", Platform::e_TextAnchor::LowerCenter},
    {"LowerRight", Platform::e_TextAnchor::LowerRight},
};

void ReadNumbers(Eng::ContentReader reader, float* out, std::size_t count, const Eng::ContentRange& range,
                 std::string_view what)
{
    // The length must match exactly: a colour given as three numbers is reported with what, as a
    // fourth value is not assumed to be 1.
    if (reader.ArraySize() != count)
        reader.Fail(what);
    for (std::size_t i = 0; i < count; ++i)
        reader.Element(i).Get(out[i], range);
}

} // namespace

void ReadVector(Eng::ContentReader reader, Eng::Vector2& out)
{
    float values[2] = {};
    ReadNumbers(reader, values, 2, {}, "an array of 2 numbers");
    out = {values[0], values[1]};
}

void ReadFraction(Eng::ContentReader reader, Eng::Vector2& out)
{
    float values[2] = {};
    ReadNumbers(reader, values, 2, Eng::Between(0, 1), "an array of 2 numbers from 0 to 1");
    out = {values[0], values[1]};
}

void ReadColor(Eng::ContentReader reader, Eng::Color& out)
{
    float values[4] = {};
    ReadNumbers(reader, values, 4, Eng::Between(0, 1), "an array of 4 numbers from 0 to 1 (red, green, blue, alpha)");
    out = {values[0], values[1], values[2], values[3]};
}

void ReadRect(Eng::ContentReader& reader, WidgetRect& rect)
{
    ReadFraction(reader.Field("AnchorMin"), rect.AnchorMin);
    ReadFraction(reader.Field("AnchorMax"), rect.AnchorMax);
    // Tested per axis, and equal anchors pass. A minimum of (0.5, 0.5) with a maximum of (0.5,
    // 0.4) is reported on AnchorMax because of its y alone.
    if (rect.AnchorMax.x < rect.AnchorMin.x || rect.AnchorMax.y < rect.AnchorMin.y)
        reader.Field("AnchorMax").Fail("anchors at or above AnchorMin");
    ReadFraction(reader.Field("Pivot"), rect.Pivot);
    ReadVector(reader.Field("Position"), rect.Position);
    ReadVector(reader.Field("Size"), rect.Size);
}

void ReadImage(Eng::ContentReader& reader, ImageLayout& image)
{
    reader.Required("Rect", image.Rect, ReadRect);
    reader.Required("Sprite", image.Sprite);
    ReadColor(reader.Field("Color"), image.Color);
}

void ReadText(Eng::ContentReader& reader, TextLayout& text)
{
    reader.Required("Rect", text.Rect, ReadRect);
    // The bound is exclusive, so a size of 0 is refused as well.
    reader.Required("FontSize", text.FontSize, Eng::GreaterThan(0));
    ReadColor(reader.Field("Color"), text.Color);
    reader.Required("Alignment", text.Alignment, ALIGNMENT_NAMES);
}

Eng::RectTransform& CreateLayoutRect(Eng::Engine& engine, Eng::GameObject& parent, std::string name,
                                     const WidgetRect& layout)
{
    Eng::RectTransform& rect = Eng::CreateUiObject(engine, std::move(name), parent);
    rect.SetAnchors(layout.AnchorMin, layout.AnchorMax);
    rect.SetPivot(layout.Pivot);
    rect.SetAnchoredPosition(layout.Position);
    // The size delta adds to the span between the anchors. With anchors 0 and 1 on x in a parent
    // 1000 wide, a Size.x of -40 gives a width of 960; with equal anchors it is the width itself.
    rect.SetSizeDelta(layout.Size);
    return rect;
}

Eng::Image& CreateLayoutImage(Eng::Engine& engine, Eng::GameObject& parent, std::string name,
                              const ImageLayout& layout)
{
    Eng::RectTransform& rect = CreateLayoutRect(engine, parent, std::move(name), layout.Rect);
    // The image sits on the rectangle's own object, so moving that object moves the picture and
    // CreateLayoutButton can add its button there.
    auto* image = rect.GetGameObject().AddComponent<Eng::Image>();
    image->SetSprite(layout.Sprite);
    image->SetColor(layout.Color);
    return *image;
}

Eng::Text& CreateLayoutText(Eng::Engine& engine, Eng::GameObject& parent, std::string name, const TextLayout& layout,
                            std::string text)
{
    Eng::RectTransform& rect = CreateLayoutRect(engine, parent, std::move(name), layout.Rect);
    auto* label = rect.GetGameObject().AddComponent<Eng::Text>();
    label->SetFontSize(layout.FontSize);
    label->SetColor(layout.Color);
    label->SetAlignment(layout.Alignment);
    label->SetText(std::move(text));
    return *label;
}

// Builds the image first and puts the button on that same object, with the text as a child, so the
// label moves and hides with the button.
Eng::Button& CreateLayoutButton(Eng::Engine& engine, Eng::GameObject& parent, std::string name,
                                const ButtonLayout& layout, Eng::Text** label)
{
    Eng::Image& image = CreateLayoutImage(engine, parent, std::move(name), layout.Image);
    auto* button = image.GetGameObject().AddComponent<Eng::Button>();
    // A caller that passes label gets a text object even when the layout's words are empty, so it
    // can write them later. With empty words and no label pointer, no child is made.
    if (!layout.Text.empty() || label) {
        Eng::Text& text = CreateLayoutText(engine, image.GetGameObject(), "Label", layout.Label, layout.Text);
        text.SetRaycastTarget(false);
        if (label)
            *label = &text;
    }
    return *button;
}

void ReadButton(Eng::ContentReader& reader, ButtonLayout& button)
{
    reader.Required("Image", button.Image, ReadImage);
    reader.Required("Label", button.Label, ReadText);
    reader.Required("Text", button.Text);
}

void ReadBar(Eng::ContentReader& reader, BarLayout& bar)
{
    reader.Required("Background", bar.Background, ReadImage);
    reader.Required("Fill", bar.Fill, ReadImage);
}

} // namespace Kav::Gameplay::GUI
