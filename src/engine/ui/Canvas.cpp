#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace Eng {

namespace {

const Canvas* ParentCanvas(const Canvas& canvas)
{
    const Transform* parent = canvas.GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
}

} // namespace

float Canvas::ScaleFactorFor(float screenWidth, float screenHeight) const
{
    const float reference = m_Match == e_CanvasMatch::Width ? m_ReferenceResolution.x : m_ReferenceResolution.y;
    const float screen = m_Match == e_CanvasMatch::Width ? screenWidth : screenHeight;
    if (!(reference > 0.0f) || !(screen > 0.0f))
        return 1.0f;
    return screen / reference;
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
