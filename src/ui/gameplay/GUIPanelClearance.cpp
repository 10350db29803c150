/*
 * Sizes a panel so that its top edge stays a margin below a world point, within a minimum and a
 * full height.
 */
#include "ui/gameplay/GUIPanelClearance.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/FieldView.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Kav::Gameplay::GUI {

void GUIPanelClearance::Fit()
{
    auto* panel = GetGameObject().GetComponent<Eng::RectTransform>();
    Eng::Transform* parent = GetTransform().Parent();
    auto* canvas = parent ? parent->GetGameObject().GetComponent<Eng::RectTransform>() : nullptr;
    if (!panel || !canvas)
        return;
    // Stays the result when there is no point or it can't be mapped onto the canvas.
    float height = m_Settings.FullHeight;
    if (const std::optional<Eng::Vector3> point = m_Point ? m_Point() : std::nullopt) {
        const Eng::Vector2 screen = Eng::FieldView::Of(GetEngine()).WorldToScreen(*point);
        if (const std::optional<Eng::Vector2> local = canvas->ScreenToLocal(screen)) {
            // The bottom edge where the slide has the panel now, in the canvas's units.
            const float bottom = panel->RectInParent().Y;
            // With the point at 300, margin 20 and bottom -100 the height is 380. The inner max
            // keeps the bounds ordered, as std::clamp requires, if FullHeight is below MinHeight.
            height = std::clamp(local->y - m_Settings.Margin - bottom, m_Settings.MinHeight,
                                std::max(m_Settings.MinHeight, m_Settings.FullHeight));
        }
    }
    const Eng::Vector2 size = panel->SizeDelta();
    if (size.y != height)
        panel->SetSizeDelta({size.x, height});
}

} // namespace Kav::Gameplay::GUI
