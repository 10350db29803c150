/*
 * Answers two questions by climbing the chain of enclosing canvases: how many pixels a canvas unit
 * covers, and whether a canvas is shown. Awake registers the canvas with the UiSystem module.
 */
#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Eng {

namespace {

// Starts from the parent object, so the canvas itself is not found and the loops that climb with
// it come to an end.
const Canvas* ParentCanvas(const Canvas& canvas)
{
    const Transform* parent = canvas.GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
}

} // namespace

float Canvas::ScaleFactorFor(float screenWidth, float screenHeight) const
{
    // An extent of zero or less on either side gives 1, which also keeps the division away from
    // zero.
    const auto factor = [](float reference, float screen) {
        return reference > 0.0f && screen > 0.0f ? screen / reference : 1.0f;
    };
    const float byWidth = factor(m_ReferenceResolution.x, screenWidth);
    const float byHeight = factor(m_ReferenceResolution.y, screenHeight);
    switch (m_Match) {
    case e_CanvasMatch::Width: return byWidth;
    case e_CanvasMatch::Height: return byHeight;
    // With the default 1080 x 1920 reference, a 1080 x 1600 screen gives min(1, 0.833) = 0.833.
    case e_CanvasMatch::Fit: return std::min(byWidth, byHeight);
    }
    return byWidth;
}

float Canvas::ScaleFactor() const
{
    const Canvas* root = this;
    while (const Canvas* above = ParentCanvas(*root))
        root = above;
    const auto& input = GetEngine().Input();
    return root->ScaleFactorFor(input.ScreenWidth(), input.ScreenHeight());
}

bool Canvas::IsRootCanvas() const { return ParentCanvas(*this) == nullptr; }

bool Canvas::IsShown() const
{
    for (const Canvas* at = this; at; at = ParentCanvas(*at))
        if (!at->IsActiveAndEnabled())
            return false;
    return true;
}

void Canvas::Awake() { GetEngine().GetModule<UiSystem>().RegisterCanvas(*this); }

} // namespace Eng
