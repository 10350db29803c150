/*
 * Works out where widgets land on the screen by composing affine maps down the tree. ComputeFrame
 * gathers the ancestors, starts from the screen's frame and lets ChildFrame step from parent to
 * child, each step placing a rectangle and multiplying its map onto the parent's. The walk must go
 * from the root down, because a placement needs the parent's finished rectangle.
 */
#include "engine/ui/UiFrame.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

namespace Eng {

std::optional<UiAffine> UiAffine::Inverse() const
{
    const float det = A * D - B * C;
    // Written as a negated comparison so that a NaN determinant is rejected along with those near
    // zero.
    if (!(std::fabs(det) > 1e-12f))
        return std::nullopt;
    UiAffine inverse;
    inverse.A = D / det;
    inverse.B = -B / det;
    inverse.C = -C / det;
    inverse.D = A / det;
    // Undoes the translation in the inverse's own scale: for scale 2 and Tx 10 this gives -5, so
    // 14 maps back to 0.5 * 14 - 5 = 2.
    inverse.Tx = -(inverse.A * Tx + inverse.C * Ty);
    inverse.Ty = -(inverse.B * Tx + inverse.D * Ty);
    return inverse;
}

// The product applies `inner` first and this map second, so the parent's map stands on the left.
UiAffine UiAffine::operator*(const UiAffine& inner) const
{
    UiAffine result;
    result.A = A * inner.A + C * inner.B;
    result.B = B * inner.A + D * inner.B;
    result.C = A * inner.C + C * inner.D;
    result.D = B * inner.C + D * inner.D;
    result.Tx = A * inner.Tx + C * inner.Ty + Tx;
    result.Ty = B * inner.Tx + D * inner.Ty + Ty;
    return result;
}

UiAffine UiAffine::Translation(Vector2 offset)
{
    UiAffine result;
    result.Tx = offset.x;
    result.Ty = offset.y;
    return result;
}

// Scales first, then rotates counter-clockwise, then moves: with scale 2 and 90 degrees, (1, 0)
// lands about (0, 2) away from the offset.
UiAffine UiAffine::TRS(Vector2 offset, float zDegrees, Vector2 scale)
{
    float cosine = 1.0f;
    float sine = 0.0f;
    if (zDegrees != 0.0f) {
        const float radians = zDegrees * DEG_TO_RAD_F;
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
    UiAffine result;
    result.A = cosine * scale.x;
    result.B = sine * scale.x;
    result.C = -sine * scale.y;
    result.D = cosine * scale.y;
    result.Tx = offset.x;
    result.Ty = offset.y;
    return result;
}

UiFrame ScreenFrame(float screenWidth, float screenHeight)
{
    UiFrame frame;
    frame.Local = {0.0f, 0.0f, screenWidth, screenHeight};
    return frame;
}

UiFrame ChildFrame(const UiFrame& parent, const GameObject& object, float screenWidth, float screenHeight)
{
    // Only the outermost canvas takes the screen; one nested in another is placed by its
    // RectTransform like any widget.
    if (!parent.InCanvas) {
        if (const Canvas* canvas = object.GetComponent<Canvas>()) {
            // A root canvas covers the screen whatever its RectTransform says.
            const float scale = canvas->ScaleFactorFor(screenWidth, screenHeight);
            const float width = screenWidth / scale;
            const float height = screenHeight / scale;
            UiFrame frame;
            frame.InCanvas = true;
            // The origin is the middle of the screen: 1920 x 1080 pixels at scale 2 give a 960 x
            // 540 rectangle starting at (-480, -270).
            frame.Local = {-width * 0.5f, -height * 0.5f, width, height};
            frame.ToScreen = UiAffine::TRS({screenWidth * 0.5f, screenHeight * 0.5f}, 0.0f, {scale, scale});
            return frame;
        }
    }
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect)
        return parent;
    const Platform::Rect inParent = RectTransform::PlaceInParent(parent.Local, rect->AnchorMin(), rect->AnchorMax(),
                                                                 rect->Pivot(), rect->AnchoredPosition(),
                                                                 rect->SizeDelta());
    const Vector2 pivot = rect->Pivot();
    // Scale and rotation act about this point, so it becomes the origin of the widget's own units.
    // A width of 100 with pivot x 0.25 then runs from -25 to 75.
    const Vector2 pivotInParent{inParent.X + inParent.Width * pivot.x, inParent.Y + inParent.Height * pivot.y};
    UiFrame frame;
    frame.InCanvas = parent.InCanvas;
    frame.Local = {-inParent.Width * pivot.x, -inParent.Height * pivot.y, inParent.Width, inParent.Height};
    frame.ToScreen = parent.ToScreen * UiAffine::TRS(pivotInParent, rect->ZRotation(), rect->LocalScale());
    return frame;
}

UiFrame ComputeFrame(const GameObject& object)
{
    // Filled from the object up to its root, hence the reverse iteration below.
    std::vector<const GameObject*> chain;
    for (const Transform* at = &object.GetTransform(); at; at = at->Parent())
        chain.push_back(&at->GetGameObject());
    const auto& input = object.GetEngine().Input();
    const float width = input.ScreenWidth();
    const float height = input.ScreenHeight();
    UiFrame frame = ScreenFrame(width, height);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        frame = ChildFrame(frame, **it, width, height);
    return frame;
}

} // namespace Eng
