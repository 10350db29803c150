/*
 * Paints a flat list of UI items into an ImGui draw list, in list order, so later items cover
 * earlier ones. Each item's corners are first flipped from a bottom-up to a top-down y axis. An
 * image is drawn from its atlas picture, whole, cut or sliced, and falls back to a shape built
 * from simple fills when there is no picture or when it is a partial radial fill. Text is parsed
 * into runs, cut into words, wrapped to the box, aligned and then drawn run by run. The atlas and
 * fonts are only borrowed for the length of a draw.
 */
#include "app/desktop/UiRenderer.h"

#include "app/desktop/ArtAtlas.h"
#include "app/desktop/RichText.h"
#include "app/desktop/SpriteLook.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace Kav::App::Desktop {

namespace {

// A share of the shorter side, capped in pixels: a 50 pixel box gets a radius of 9, a 100 pixel
// one gets 14 instead of 18.
constexpr float SPRITE_ROUNDING_SHARE_F = 0.18f;
constexpr float SPRITE_ROUNDING_MAX_F = 14.0f;
constexpr float ICON_SHARE_OF_LINE_F = 0.8f;
constexpr float ICON_GAP_F = 0.12f;
constexpr int RADIAL_SEGMENTS = 48;
constexpr float AXIS_TOLERANCE_F = 0.01f;
constexpr float TEXT_SHADOW_LIGHTNESS_F = 0.6f;
constexpr float TEXT_SHADOW_MIN_PIXELS_F = 10.0f;
constexpr float TEXT_SHADOW_SHARE_F = 0.07f;

// Channels outside 0 to 1 are clamped by ImGui when they are packed into bytes.
ImU32 Packed(const Platform::UiColor& color)
{
    return ImGui::ColorConvertFloat4ToU32({color.R, color.G, color.B, color.A});
}

ImVec2 Lerp(ImVec2 a, ImVec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

constexpr std::string_view BUTTON_SUFFIX = "Button";
constexpr float BUTTON_LIP_SHARE_F = 0.09f;
constexpr float PANEL_BORDER_SHARE_F = 0.03f;
constexpr float PRESSED_TINT_F = 0.85f;
constexpr float OPAQUE_ALPHA_F = 0.98f;
constexpr std::string_view DISABLED_BUTTON_SPRITE = "DisabledButton";
constexpr Platform::UiColor DISABLED_BUTTON_TINT{0.55f, 0.56f, 0.6f, 0.9f};

// The layers of a panel from the back to the front; each one is painted over the last, leaving
// only its margin visible.
struct Shades {
    ImU32 Outline, Lip, Face, Highlight;
};

Shades ShadesOf(ImVec4 c)
{
    auto scaled = [&](float k, float alpha) {
        return ImGui::ColorConvertFloat4ToU32({c.x * k, c.y * k, c.z * k, alpha});
    };
    // Each channel moves 18% of its way to white, so 0.5 becomes 0.59 and a full channel stays
    // put.
    const ImU32 highlight = ImGui::ColorConvertFloat4ToU32(
        {c.x + (1.0f - c.x) * 0.18f, c.y + (1.0f - c.y) * 0.18f, c.z + (1.0f - c.z) * 0.18f, c.w * 0.8f});
    return {scaled(0.35f, c.w), scaled(0.68f, c.w), scaled(1.0f, c.w), highlight};
}

// A game's panel: a dark rim, the face and a lighter band across its top; a button also stands on
// a darker lip, which it sinks onto while pressed. Translucent panels stay one flat rounded fill,
// so that their layers do not show through each other.
void DrawPanel(ImDrawList& list, ImVec2 min, ImVec2 max, const SpriteLook& look, const Platform::UiColor& tint,
               bool button)
{
    const Platform::UiColor color = Tinted(look, tint);
    const float width = max.x - min.x;
    const float height = max.y - min.y;
    // With the 1.4 the radius is about a quarter of the shorter side: 40 pixels give about 10, and
    // the cap is reached near 56.
    const float rounding = std::min(SPRITE_ROUNDING_MAX_F, std::min(width, height) * SPRITE_ROUNDING_SHARE_F * 1.4f);
    ImVec4 c{color.R, color.G, color.B, color.A};
    // A button's state comes as its tint: pressed darkens it evenly, disabled fades it.
    const bool greyTint = std::fabs(tint.R - tint.G) < 0.02f && std::fabs(tint.G - tint.B) < 0.02f;
    // A coloured tint is the widget's own colour and does not count as a press, however dark it
    // is; only an even grey below the limit does.
    const bool pressed = button && greyTint && c.w >= OPAQUE_ALPHA_F && tint.R < PRESSED_TINT_F;
    // The alpha range leaves out buttons that are almost invisible or almost solid, which may just
    // be fading in or out.
    const bool disabled = button && c.w < 0.7f && c.w > 0.3f;
    if (disabled) {
        const float grey = 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
        // The luminance is squeezed into 0.1 to 0.9, so black and white buttons both end up grey.
        // Alpha rises to 0.9, still under the opaque limit, which is why the flat fill below has
        // to exclude disabled buttons explicitly.
        c = {grey * 0.8f + 0.1f, grey * 0.8f + 0.1f, grey * 0.8f + 0.1f, 0.9f};
    }
    if (c.w < OPAQUE_ALPHA_F && !disabled) {
        list.AddRectFilled(min, max, ImGui::ColorConvertFloat4ToU32(c), rounding);
        return;
    }
    // Starts again from the base colour, because c already carries the darkening tint.
    if (pressed) // the face keeps nearly its own colour while it sinks in
        c = {look.Base.R * 0.92f, look.Base.G * 0.92f, look.Base.B * 0.92f, c.w};
    const Shades shades = ShadesOf(c);
    const float border = std::max(1.0f, std::min(width, height) * PANEL_BORDER_SHARE_F);
    const float lip = button ? std::max(2.0f, height * BUTTON_LIP_SHARE_F) : 0.0f;
    list.AddRectFilled(min, max, shades.Outline, rounding);
    const ImVec2 inMin{min.x + border, min.y + border};
    const ImVec2 inMax{max.x - border, max.y - border};
    // Taking the rim's width off the radius keeps the inner and outer curves concentric.
    const float inner = std::max(0.0f, rounding - border);
    if (button && !pressed)
        list.AddRectFilled(inMin, inMax, shades.Lip, inner);
    // Pressed or not, the face has the same height; the lip's height is taken from its top instead
    // of its bottom, which moves the face down.
    const ImVec2 faceMin{inMin.x, inMin.y + (pressed ? lip : 0.0f)};
    const ImVec2 faceMax{inMax.x, inMax.y - (pressed ? 0.0f : lip)};
    // In a very low box the rim and lip use up the height, and a face would be turned inside out.
    if (faceMax.y <= faceMin.y)
        return;
    list.AddRectFilled(faceMin, faceMax, shades.Face, inner);
    // The band ends at 42% of the face's height; the inset keeps it off the edges, and a face too
    // low to hold it goes without.
    const float band = (faceMax.y - faceMin.y) * 0.42f;
    const float pad = border * 1.5f;
    if (band > 2.0f * pad)
        list.AddRectFilled({faceMin.x + pad, faceMin.y + pad}, {faceMax.x - pad, faceMin.y + band}, shades.Highlight,
                           inner * 0.8f, ImDrawFlags_RoundCornersTop);
}

// A shape in the box min-max (ImGui's pixels); panels round their corners.
void DrawShape(ImDrawList& list, e_SpriteShape shape, ImVec2 min, ImVec2 max, ImU32 color)
{
    const ImVec2 centre{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    // Based on the shorter side, so the icon shapes below keep their proportions in the middle of
    // a stretched box.
    const float half = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    // The outline has three fifths of the fill's alpha, 153 for an opaque 255, so it fades along
    // with the shape.
    const ImU32 outline = (color & IM_COL32_A_MASK) ? IM_COL32(20, 20, 24, (color >> IM_COL32_A_SHIFT) * 3 / 5) : 0;
    switch (shape) {
    case e_SpriteShape::Plain:
        list.AddRectFilled(min, max, color);
        return;
    case e_SpriteShape::Panel:
        list.AddRectFilled(min, max, color, std::min(SPRITE_ROUNDING_MAX_F, half * 2.0f * SPRITE_ROUNDING_SHARE_F));
        return;
    case e_SpriteShape::Disc:
        list.AddCircleFilled(centre, half * 0.9f, color, 24);
        list.AddCircle(centre, half * 0.9f, outline, 24, std::max(1.0f, half * 0.08f));
        return;
    case e_SpriteShape::Diamond: {
        const float r = half * 0.95f;
        const ImVec2 top{centre.x, centre.y - r}, right{centre.x + r, centre.y}, bottom{centre.x, centre.y + r},
            left{centre.x - r, centre.y};
        list.AddQuadFilled(top, right, bottom, left, color);
        list.AddQuad(top, right, bottom, left, outline, std::max(1.0f, half * 0.08f));
        return;
    }
    case e_SpriteShape::Pause: {
        // Each bar's outer edge lies 0.45 of half from the centre and the bar grows inwards,
        // leaving a gap of 0.34 of half.
        const float w = half * 0.28f;
        const float h = half * 0.7f;
        list.AddRectFilled({centre.x - half * 0.45f, centre.y - h}, {centre.x - half * 0.45f + w, centre.y + h}, color);
        list.AddRectFilled({centre.x + half * 0.45f - w, centre.y - h}, {centre.x + half * 0.45f, centre.y + h}, color);
        return;
    }
    case e_SpriteShape::Faster:
    case e_SpriteShape::Slower: {
        // Slower is Faster mirrored about the centre.
        const float sign = shape == e_SpriteShape::Faster ? 1.0f : -1.0f;
        const float h = half * 0.6f;
        for (const float offset : {-0.5f, 0.3f}) {
            // In units of half, the two arrows run from -0.7 to 0 and from 0.1 to 0.8, so together
            // they are roughly centred.
            const float back = centre.x + sign * (offset * half - half * 0.2f);
            const float tip = centre.x + sign * (offset * half + half * 0.5f);
            list.AddTriangleFilled({back, centre.y - h}, {tip, centre.y}, {back, centre.y + h}, color);
        }
        return;
    }
    case e_SpriteShape::Chest: {
        // A box with a darker lid, a band and a lock, so chests read as chests without art.
        const float w = half * 0.9f;
        const ImVec2 bodyMin{centre.x - w, centre.y - half * 0.2f}, bodyMax{centre.x + w, centre.y + half * 0.7f};
        const ImVec2 lidMin{centre.x - w, centre.y - half * 0.65f}, lidMax{centre.x + w, centre.y - half * 0.2f};
        // Only the colour channels are darkened; alpha stays, so the lid fades together with the
        // body.
        const ImU32 lid = ImGui::ColorConvertFloat4ToU32(
            [&] { ImVec4 c = ImGui::ColorConvertU32ToFloat4(color); return ImVec4{c.x * 0.75f, c.y * 0.75f, c.z * 0.75f, c.w}; }());
        list.AddRectFilled(bodyMin, bodyMax, color, half * 0.1f);
        list.AddRectFilled(lidMin, lidMax, lid, half * 0.2f, ImDrawFlags_RoundCornersTop);
        // One frame goes round lid and body together; the line after it marks the seam where they
        // meet.
        list.AddRect(lidMin, bodyMax, outline, half * 0.1f, 0, std::max(1.0f, half * 0.08f));
        list.AddLine({lidMin.x, lidMax.y}, {lidMax.x, lidMax.y}, outline, std::max(1.0f, half * 0.08f));
        const float lock = half * 0.16f;
        // The lock straddles the seam, so it has to be drawn after the lid, the body and the band.
        list.AddRectFilled({centre.x - lock, centre.y - half * 0.3f}, {centre.x + lock, centre.y + half * 0.05f},
                           IM_COL32(240, 220, 120, (color >> IM_COL32_A_SHIFT)));
        return;
    }
    case e_SpriteShape::Close: {
        // A disc with a white cross, so that a close button reads as one.
        list.AddCircleFilled(centre, half * 0.9f, color, 24);
        const float arm = half * 0.4f;
        const float thickness = std::max(2.0f, half * 0.18f);
        // The cross takes the disc's alpha, or it would stay behind while the button fades out.
        const ImU32 cross = IM_COL32(255, 255, 255, (color >> IM_COL32_A_SHIFT));
        list.AddLine({centre.x - arm, centre.y - arm}, {centre.x + arm, centre.y + arm}, cross, thickness);
        list.AddLine({centre.x - arm, centre.y + arm}, {centre.x + arm, centre.y - arm}, cross, thickness);
        return;
    }
    case e_SpriteShape::Key: {
        // A ring, a shaft and two teeth, drawn diagonally.
        const float thickness = std::max(2.0f, half * 0.22f);
        const ImVec2 ring{centre.x - half * 0.45f, centre.y - half * 0.45f};
        const ImVec2 end{centre.x + half * 0.7f, centre.y + half * 0.7f};
        list.AddLine(ring, end, color, thickness);
        // Both teeth start on the shaft's diagonal and leave it at a right angle.
        list.AddLine({end.x - half * 0.25f, end.y - half * 0.25f}, {end.x, end.y - half * 0.5f}, color, thickness);
        list.AddLine({end.x - half * 0.5f, end.y - half * 0.5f}, {end.x - half * 0.25f, end.y - half * 0.75f}, color,
                     thickness);
        list.AddCircle(ring, half * 0.35f, color, 20, thickness);
        return;
    }
    }
}

// The corner order matters to all users of P: starting at the bottom-left, 0 to 1 is the left edge
// and 0 to 3 the bottom one. The y axis points down here, so the bottom has the larger y.
struct Quad {
    // Bottom-left, top-left, top-right, bottom-right in ImGui's pixels.
    std::array<ImVec2, 4> P;

    // Checking the left and bottom edges is enough as long as opposite sides are parallel. A
    // quarter turn does not count as aligned, since the left edge then lies flat.
    bool AxisAligned() const
    {
        return std::fabs(P[0].x - P[1].x) < AXIS_TOLERANCE_F && std::fabs(P[0].y - P[3].y) < AXIS_TOLERANCE_F;
    }
    // For a turned quad this is the upright box around it, which is larger than the quad itself.
    ImVec2 Min() const { return {std::min({P[0].x, P[1].x, P[2].x, P[3].x}), std::min({P[0].y, P[1].y, P[2].y, P[3].y})}; }
    ImVec2 Max() const { return {std::max({P[0].x, P[1].x, P[2].x, P[3].x}), std::max({P[0].y, P[1].y, P[2].y, P[3].y})}; }
    // A point by its share along the bottom edge (u) and up the left edge (v).
    ImVec2 At(float u, float v) const { return Lerp(Lerp(P[0], P[3], u), Lerp(P[1], P[2], u), v); }
};

Quad ToQuad(const Platform::UiDrawItem& item, float screenHeight)
{
    Quad quad;
    for (int i = 0; i < 4; ++i)
        quad.P[static_cast<std::size_t>(i)] = {item.Corners[i].X, screenHeight - item.Corners[i].Y};
    return quad;
}

// Holds borrowed pointers for one Draw call. Art may be null, and Fonts may be null or empty, but
// Default must be set, as it is the font used then.
struct Context {
    const ArtAtlas* Art = nullptr;
    const std::vector<ImFont*>* Fonts = nullptr;
    ImFont* Default = nullptr;

    const AtlasRegion* Picture(std::string_view sprite) const
    {
        // A null result sends the caller to the drawn shapes, so the UI stays usable without art.
        if (!Art || sprite.empty())
            return nullptr;
        const AtlasRegion& region = Art->Region(Art->Catalog().SpritePicture(sprite));
        return region.Valid() ? &region : nullptr;
    }
    // The sprite's picture entry (its slicing), null without one.
    const Desktop::Picture* Entry(std::string_view sprite) const
    {
        if (!Art)
            return nullptr;
        const PictureId id = Art->Catalog().SpritePicture(sprite);
        // NO_PICTURE has to be caught before the id is used as an index.
        return id == NO_PICTURE ? nullptr : &Art->Catalog().Pictures[static_cast<std::size_t>(id)];
    }
    // The smallest baked font not smaller than size, else the largest.
    ImFont& FontFor(float size) const
    {
        if (!Fonts || Fonts->empty())
            return *Default;
        // Takes the first font that is large enough, so the list must be sorted by rising size for
        // this to be the smallest one.
        for (ImFont* font : *Fonts)
            if (font->FontSize >= size)
                return *font;
        return *Fonts->back();
    }
};

// A picture in the quad, tinted; fills cut it along the fill's axis. An axis-aligned box of other
// proportions than the picture's gets the picture centred at its own proportions.
void DrawPicture(const Platform::UiDrawItem& item, const Quad& quad, const AtlasRegion& region, ImDrawList& list)
{
    const ImU32 color = Packed(item.Color);
    if ((color & IM_COL32_A_MASK) == 0)
        return;
    // FillAmount counts only for filled items; the others are drawn whole whatever it holds.
    const float fill = item.Filled ? std::clamp(item.FillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f)
        return;
    Quad box = quad;
    if (quad.AxisAligned()) {
        const ImVec2 min = quad.Min();
        const ImVec2 max = quad.Max();
        const float width = max.x - min.x;
        const float height = max.y - min.y;
        const float aspect = static_cast<float>(region.Width) / std::max(1, region.Height);
        // The logarithm treats too wide and too tall alike, and 0.15 allows a mismatch of about
        // 16%. A square picture in a 100 by 110 box is still stretched; in a 100 by 200 box it is
        // centred at 100 by 100.
        if (width > 0.0f && height > 0.0f && std::fabs(std::log(aspect * height / width)) > 0.15f) {
            // The largest width that fits both ways; the height follows from it, so the
            // proportions hold exactly.
            const float w = std::min(width, height * aspect);
            const float h = w / aspect;
            const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
            // Kept in Quad's corner order, because At and the cuts below depend on it.
            box.P = {ImVec2{c.x - w * 0.5f, c.y + h * 0.5f}, ImVec2{c.x - w * 0.5f, c.y - h * 0.5f},
                     ImVec2{c.x + w * 0.5f, c.y - h * 0.5f}, ImVec2{c.x + w * 0.5f, c.y + h * 0.5f}};
        }
    }
    float u1 = region.U1;
    float v0 = region.V0;
    ImVec2 topRight = box.P[2], bottomRight = box.P[3], topLeft = box.P[1];
    if (item.Filled && fill < 1.0f && item.FillMethod == Platform::e_FillMethod::Horizontal) {
        // The texture and the quad are cut at the same share, so the picture is cropped and not
        // squeezed: a fill of 0.25 shows its left quarter at normal scale.
        u1 = region.U0 + (region.U1 - region.U0) * fill;
        topRight = box.At(fill, 1.0f);
        bottomRight = box.At(fill, 0.0f);
    } else if (item.Filled && fill < 1.0f && item.FillMethod == Platform::e_FillMethod::Vertical) {
        // V1 is the picture's bottom, so moving v0 towards it removes the top and the bar fills
        // upwards.
        v0 = region.V1 - (region.V1 - region.V0) * fill;
        topLeft = box.At(0.0f, fill);
        topRight = box.At(1.0f, fill);
    }
    // Positions and texture corners must go round in the same order, here from the top-left to the
    // right.
    list.AddImageQuad(region.Texture, topLeft, topRight, bottomRight, box.P[0], {region.U0, v0}, {u1, v0},
                      {u1, region.V1}, {region.U0, region.V1}, color);
}

float Length(ImVec2 a, ImVec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// A sliced picture stretched over the quad: its corners at their rasterised size (shrunk where the
// box is smaller than two of them), its edges stretched along, its middle both ways. A fill
// shortens the box to the filled share, so that a bar's end stays rounded.
void DrawSlicedPicture(const Platform::UiDrawItem& item, const Quad& quad, const AtlasRegion& region, float slice,
                       ImDrawList& list)
{
    const ImU32 color = Packed(item.Color);
    if ((color & IM_COL32_A_MASK) == 0)
        return;
    const float fill = item.Filled ? std::clamp(item.FillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f)
        return;
    float uEnd = 1.0f, vEnd = 1.0f;
    if (item.Filled && item.FillMethod == Platform::e_FillMethod::Horizontal)
        uEnd = fill;
    else if (item.Filled && item.FillMethod == Platform::e_FillMethod::Vertical)
        vEnd = fill;
    // Measured along the edges rather than from the bounding box, so turned quads get their true
    // size.
    const float width = Length(quad.P[0], quad.P[3]) * uEnd;
    const float height = Length(quad.P[0], quad.P[1]) * vEnd;
    if (width <= 0.0f || height <= 0.0f)
        return;
    // The slice is a share of the picture's shorter side: 0.25 of a 64 by 64 region gives corners
    // of 16 pixels.
    const float corner = slice * static_cast<float>(std::min(region.Width, region.Height));
    // In a box 20 wide, 16 pixel corners shrink to 10 each and the middle column disappears.
    const float cornerX = std::min(corner, width * 0.5f);
    const float cornerY = std::min(corner, height * 0.5f);
    // Breaks along the quad (shares of its full edges) and across the texture.
    const float us[4] = {0.0f, uEnd * cornerX / width, uEnd * (1.0f - cornerX / width), uEnd};
    // The breaks are scaled back to the full edge: for a 200 pixel edge filled to 0.5 with 16
    // pixel corners, the horizontal ones are 0, 0.08, 0.42 and 0.5.
    const float vs[4] = {0.0f, vEnd * cornerY / height, vEnd * (1.0f - cornerY / height), vEnd};
    // Uses the corner before shrinking, so a small box shows the whole corner scaled down instead
    // of a cropped one.
    const float texU = corner / std::max(1, region.Width) * (region.U1 - region.U0);
    const float texV = corner / std::max(1, region.Height) * (region.V1 - region.V0);
    const float tu[4] = {region.U0, region.U0 + texU, region.U1 - texU, region.U1};
    const float tv[4] = {region.V1, region.V1 - texV, region.V0 + texV, region.V0}; // bottom to top
    // An upright box's pieces meet on whole pixels: the software renderer copies upright textured
    // quads as rectangles rounded to pixels, which would leave a seam between two pieces.
    const bool upright = quad.AxisAligned();
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        // In an upright box x does not depend on the height nor y on the width, so one row and one
        // column of points give the whole grid.
        xs[i] = std::round(quad.At(us[i], 0.0f).x);
        ys[i] = std::round(quad.At(0.0f, vs[i]).y);
    }
    const auto at = [&](int column, int row) {
        return upright ? ImVec2{xs[column], ys[row]} : quad.At(us[column], vs[row]);
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Drops the middle pieces when the corners already meet.
            if (us[column + 1] <= us[column] || vs[row + 1] <= vs[row])
                continue;
            // Rounding can also bring two breaks onto the same pixel, leaving nothing to draw
            // between them.
            if (upright && (xs[column + 1] == xs[column] || ys[row + 1] == ys[row]))
                continue;
            list.AddImageQuad(region.Texture, at(column, row + 1), at(column + 1, row + 1), at(column + 1, row),
                              at(column, row), {tu[column], tv[row + 1]}, {tu[column + 1], tv[row + 1]},
                              {tu[column + 1], tv[row]}, {tu[column], tv[row]}, color);
        }
}

void DrawImage(const Platform::UiDrawItem& item, const Quad& quad, ImDrawList& list, const Context& context)
{
    const AtlasRegion* picture = context.Picture(item.Sprite);
    // The picture code only makes straight cuts, so a partial radial fill goes to the fan below
    // even if there is a picture; a complete one uses the picture.
    const bool radial = item.Filled && item.FillAmount < 1.0f && item.FillMethod == Platform::e_FillMethod::Radial360;
    if (picture && !radial) {
        // A faded button is a disabled one: it turns grey, as the flat buttons do, from the
        // picture kept for that (a tint can darken a coloured picture but not take its colour).
        const bool fadedButton = std::string_view(item.Sprite).ends_with(BUTTON_SUFFIX) && item.Color.A > 0.3f &&
                                 item.Color.A < 0.7f;
        const Desktop::Picture* entry = context.Entry(item.Sprite);
        // Only a panel-like (sliced) button takes the grey panel; an icon button (pause, info)
        // keeps its icon, greyed, or it would turn into a blank square.
        const bool panelButton = entry && entry->Sliced;
        const Desktop::Picture* disabled =
            fadedButton && panelButton ? context.Entry(DISABLED_BUTTON_SPRITE) : nullptr;
        const AtlasRegion* disabledPicture = disabled ? context.Picture(DISABLED_BUTTON_SPRITE) : nullptr;
        // disabledPicture is only looked up when disabled is set, so testing it covers both
        // pointers.
        if (disabledPicture && disabled->Sliced) {
            // Works on a copy, as the item list is const; the copy keeps the fill and only the
            // tint changes.
            Platform::UiDrawItem grey = item;
            grey.Color = DISABLED_BUTTON_TINT;
            DrawSlicedPicture(grey, quad, *disabledPicture, disabled->Slice, list);
            return;
        }
        if (fadedButton && !panelButton) {
            Platform::UiDrawItem grey = item;
            grey.Color = DISABLED_BUTTON_TINT;
            DrawPicture(grey, quad, *picture, list);
            return;
        }
        if (entry && entry->Sliced)
            DrawSlicedPicture(item, quad, *picture, entry->Slice, list);
        else
            DrawPicture(item, quad, *picture, list);
        return;
    }
    ImU32 color = Packed(item.Color);
    // Without a picture the look's base colour stands in for it; an item with no sprite name keeps
    // just its own colour.
    if (!item.Sprite.empty())
        color = Packed(Tinted(LookOfSprite(item.Sprite), item.Color));
    const float fill = item.Filled ? std::clamp(item.FillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f)
        return;
    // Partial fills are flat quads with no rim or rounding, and go through At so that they also
    // follow a turned quad.
    if (item.Filled && fill < 1.0f) {
        switch (item.FillMethod) {
        case Platform::e_FillMethod::Horizontal:
            list.AddQuadFilled(quad.At(0, 0), quad.At(0, 1), quad.At(fill, 1), quad.At(fill, 0), color);
            return;
        case Platform::e_FillMethod::Vertical:
            list.AddQuadFilled(quad.At(0, 0), quad.At(0, fill), quad.At(1, fill), quad.At(1, 0), color);
            return;
        case Platform::e_FillMethod::Radial360: {
            // Clockwise from the top, as a fan from the centre to the rectangle's edge.
            const int segments = std::max(1, static_cast<int>(std::ceil(RADIAL_SEGMENTS * fill)));
            const ImVec2 centre = quad.At(0.5f, 0.5f);
            for (int s = 0; s < segments; ++s) {
                auto edge = [&](float share) {
                    const float angle = share * 2.0f * 3.14159265f;
                    const float dx = std::sin(angle);
                    const float dy = std::cos(angle);
                    // Stretches the direction until its longer component is 0.5, which puts the
                    // point on the rectangle's edge. At 45 degrees both components are 0.707,
                    // reach is 0.707 and the point is the corner (1, 1).
                    const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
                    return quad.At(0.5f + dx * reach, 0.5f + dy * reach);
                };
                const float from = fill * static_cast<float>(s) / segments;
                const float to = fill * static_cast<float>(s + 1) / segments;
                list.AddTriangleFilled(centre, edge(from), edge(to), color);
            }
            return;
        }
        }
    }
    if (!item.Sprite.empty()) {
        const SpriteLook look = LookOfSprite(item.Sprite);
        const ImU32 tinted = Packed(Tinted(look, item.Color));
        // DrawPanel knows only upright boxes, so a turned panel ends as the plain quad further
        // down.
        if (look.Shape == e_SpriteShape::Panel && quad.AxisAligned()) {
            DrawPanel(list, quad.Min(), quad.Max(), look, item.Color, std::string_view(item.Sprite).ends_with(BUTTON_SUFFIX));
            return;
        }
        // Icon shapes are drawn upright in the bounding box even when the quad is turned; Panel
        // and Plain would lose their turn that way.
        const bool box = look.Shape != e_SpriteShape::Panel && look.Shape != e_SpriteShape::Plain;
        if (quad.AxisAligned() || box) {
            DrawShape(list, look.Shape, quad.Min(), quad.Max(), tinted);
            return;
        }
        list.AddQuadFilled(quad.P[0], quad.P[1], quad.P[2], quad.P[3], tinted);
        return;
    }
    list.AddQuadFilled(quad.P[0], quad.P[1], quad.P[2], quad.P[3], color);
}

// Runs points into the word list built in DrawText, which must stay alive and unchanged while
// lines are in use.
struct Line {
    std::vector<const TextRun*> Runs;
    float Width = 0.0f;
    float Height = 0.0f;
};

// Used both for wrapping and for moving along the line while drawing; the two must agree, or
// aligned text would drift from its measured place.
float RunWidth(const TextRun& run, ImFont& font, float size)
{
    const float runSize = size * run.SizeScale;
    if (run.IsSprite())
        return runSize * (ICON_SHARE_OF_LINE_F + 2.0f * ICON_GAP_F);
    return font.CalcTextSizeA(runSize, FLT_MAX, 0.0f, run.Text.c_str()).x;
}

// A text run cut after each space, so that lines can break between words.
std::vector<TextRun> SplitIntoWords(const std::vector<TextRun>& runs)
{
    std::vector<TextRun> words;
    for (const TextRun& run : runs) {
        // An empty run is kept, since it may carry a line break.
        if (run.IsSprite() || run.Text.empty()) {
            words.push_back(run);
            continue;
        }
        std::size_t start = 0;
        while (start < run.Text.size()) {
            std::size_t end = run.Text.find(' ', start);
            // The end moves past all the spaces after a word, so they stay with it: "go  on" gives
            // "go  " and "on". With nothing but spaces left, the piece runs to the end of the
            // text.
            end = end == std::string::npos ? run.Text.size() : run.Text.find_first_not_of(' ', end);
            if (end == std::string::npos)
                end = run.Text.size();
            TextRun word = run;
            word.Text = run.Text.substr(start, end - start);
            // Only the first piece inherits the break, or each word of the run would start a new
            // line.
            word.NewLine = run.NewLine && start == 0;
            words.push_back(std::move(word));
            start = end;
        }
    }
    return words;
}

void DrawText(const Platform::UiDrawItem& item, const Quad& quad, ImDrawList& list, const Context& context)
{
    ImFont& font = context.FontFor(item.FontSize);
    if (item.Text.empty() || item.FontSize <= 0.0f || item.Color.A <= 0.0f)
        return;
    const ImVec2 min = quad.Min();
    const ImVec2 max = quad.Max();
    // Labels wrap at their rectangle's width; a single word wider than it stands alone on its line.
    const float boxWidth = max.x - min.x;
    const std::vector<TextRun> runs = SplitIntoWords(ParseRichText(item.Text));
    // Starts with one line so that back() is valid from the first run on.
    std::vector<Line> lines(1);
    for (const TextRun& run : runs) {
        const float width = RunWidth(run, font, item.FontSize);
        // In a box 100 wide, a word of 50 after one of 60 wraps. The test for an empty line stops
        // a too wide word from leaving a blank line before it. Trailing spaces count towards the
        // width.
        if (run.NewLine || (!lines.back().Runs.empty() && lines.back().Width + width > boxWidth))
            lines.emplace_back();
        Line& line = lines.back();
        line.Runs.push_back(&run);
        line.Width += width;
        line.Height = std::max(line.Height, item.FontSize * run.SizeScale);
    }
    float total = 0.0f;
    for (Line& line : lines) {
        // A line without runs, such as the first when the text opens with a break, still takes up
        // one line of height.
        if (line.Height <= 0.0f)
            line.Height = item.FontSize;
        total += line.Height;
    }

    // The alignment's values must run row by row from the upper left: 4 gives column 1 and row 1,
    // the centre.
    const int anchor = static_cast<int>(item.Alignment);
    const int column = anchor % 3; // left, centre, right
    const int row = anchor / 3;    // upper, middle, lower
    // Text taller than its box is not cut here; when centred it sticks out equally above and
    // below.
    float y = row == 0 ? min.y : (row == 1 ? (min.y + max.y - total) * 0.5f : max.y - total);
    for (const Line& line : lines) {
        float x = column == 0 ? min.x : (column == 1 ? (min.x + max.x - line.Width) * 0.5f : max.x - line.Width);
        for (const TextRun* run : line.Runs) {
            const float size = item.FontSize * run->SizeScale;
            // Runs of one line share its baseline.
            const float top = y + (line.Height - size);
            if (run->IsSprite()) {
                const float icon = size * ICON_SHARE_OF_LINE_F;
                const ImVec2 min{x + size * ICON_GAP_F, top + (size - icon) * 0.5f};
                // The picture is tinted white with the label's alpha, so an icon keeps its own
                // colours and still fades with the text.
                if (const AtlasRegion* picture = context.Picture(run->Sprite)) {
                    list.AddImage(picture->Texture, min, {min.x + icon, min.y + icon}, {picture->U0, picture->V0},
                                  {picture->U1, picture->V1}, Packed({1.0f, 1.0f, 1.0f, item.Color.A}));
                } else {
                    const SpriteLook look = LookOfSprite(run->Sprite);
                    Platform::UiColor color = look.Base;
                    color.A *= item.Color.A;
                    // A panel look, the default shape, becomes a disc here, so that it reads as an
                    // icon inside a line of text.
                    DrawShape(list, look.Shape == e_SpriteShape::Panel ? e_SpriteShape::Disc : look.Shape, min,
                              {min.x + icon, min.y + icon}, Packed(color));
                }
            } else if (!run->Text.empty()) {
                Platform::UiColor color = run->Color.value_or(item.Color);
                // A run's own colour must be faded by the label's alpha; the label's colour
                // already contains it, and multiplying again would fade it twice.
                if (run->Color)
                    color.A *= item.Color.A;
                // Light text gets a soft dark drop under it, to stay readable over the field.
                const float light = 0.3f * color.R + 0.59f * color.G + 0.11f * color.B;
                if (light > TEXT_SHADOW_LIGHTNESS_F && size >= TEXT_SHADOW_MIN_PIXELS_F) {
                    // At size 30 the shadow lies 2.1 pixels down and about 1 to the right. It is
                    // drawn before the text so that the text covers it.
                    const float drop = std::max(1.0f, size * TEXT_SHADOW_SHARE_F);
                    list.AddText(&font, size, {x + drop * 0.5f, top + drop}, Packed({0.0f, 0.0f, 0.0f, 0.5f * color.A}),
                                 run->Text.c_str());
                }
                list.AddText(&font, size, {x, top}, Packed(color), run->Text.c_str());
            }
            x += RunWidth(*run, font, item.FontSize);
        }
        y += line.Height;
    }
}

} // namespace

// font is used when the renderer has no fonts of its own, and screenHeight must be in the same
// units as the items' corners, since the y flip subtracts from it.
void UiRenderer::Draw(const std::vector<Platform::UiDrawItem>& items, ImDrawList& list, ImFont& font,
                      float screenHeight)
{
    const Context context{m_Art, &m_Fonts, &font};
    for (const Platform::UiDrawItem& item : items) {
        if (item.Clipped) {
            // The flip swaps the vertical ends: the clip's highest y becomes the top edge.
            const ImVec2 clipMin{item.Clip.X, screenHeight - item.Clip.YMax()};
            const ImVec2 clipMax{item.Clip.XMax(), screenHeight - item.Clip.Y};
            // The last argument intersects this with the clip already in force, so an item cannot
            // draw outside the surrounding area.
            list.PushClipRect(clipMin, clipMax, true);
        }
        const Quad quad = ToQuad(item, screenHeight);
        if (item.Kind == Platform::e_GraphicKind::Image)
            DrawImage(item, quad, list, context);
        else
            DrawText(item, quad, list, context);
        // Has to mirror the push above, or this clip would also apply to the items that follow.
        if (item.Clipped)
            list.PopClipRect();
    }
}

} // namespace Kav::App::Desktop
