/*
 * Converts the safe area to screen fractions for use as anchors, and scales a stretched popup down
 * until its window fits its parent. Both write to the RectTransform on their own object and leave
 * it alone when a size or rectangle they need is absent.
 */
#include "ui/core/GUISafeArea.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/Transform.h"

#include <algorithm>

namespace Kav::Core::GUI {

void GUISafeArea::ApplySafeArea()
{
    const auto& ui = GetEngine().GetModule<Eng::UiSystem>();
    const float width = ui.ScreenWidth();
    const float height = ui.ScreenHeight();
    // Negated so that NaN is refused along with zero and negatives; the sizes are divisors below.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        Eng::Log::Warning("GUISafeArea on " + GetGameObject().Name() + ": no screen size; anchors left as they are");
        return;
    }
    m_SafeArea = ui.SafeArea();
    // On a screen 1000 wide, X = 50 gives a minimum anchor of 0.05.
    m_AnchorMin = {m_SafeArea.X / width, m_SafeArea.Y / height};
    m_AnchorMax = {m_SafeArea.XMax() / width, m_SafeArea.YMax() / height};
    auto* rect = GetComponent<Eng::RectTransform>();
    if (!rect) {
        Eng::Log::Warning("GUISafeArea on " + GetGameObject().Name() + ": no RectTransform to fit");
        return;
    }
    if (m_FixBottom)
        rect->SetAnchorMin(m_AnchorMin);
    if (m_FixTop)
        rect->SetAnchorMax(m_AnchorMax);
}

void GUIFitInside::Fit()
{
    auto* rect = GetGameObject().GetComponent<Eng::RectTransform>();
    Eng::Transform* parentTransform = GetTransform().Parent();
    auto* parent = parentTransform ? parentTransform->GetGameObject().GetComponent<Eng::RectTransform>() : nullptr;
    if (!rect || !parent || !(m_FitSize.x > 0.0f) || !(m_FitSize.y > 0.0f))
        return;
    const Eng::Vector2 room = parent->Size();
    // Room 800x600 with FitSize 1000x1200 gives min(1, 0.8, 0.5) = 0.5. The delta becomes 800x600,
    // so the 1600x1200 rectangle covers 800x600 once scaled.
    const float scale = std::min({1.0f, room.x / m_FitSize.x, room.y / m_FitSize.y});
    // An empty parent gives scale 0, which would be divided by below.
    if (!(scale > 0.0f))
        return;
    rect->SetLocalScale({scale, scale});
    // Stretched over the parent, its size is the parent's plus the delta: make it the parent's / scale.
    rect->SetSizeDelta({room.x / scale - room.x, room.y / scale - room.y});
}

} // namespace Kav::Core::GUI
