#include "ui/core/GUISafeArea.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Kav::Core::GUI {

void GUISafeArea::ApplySafeArea()
{
    const auto& ui = GetEngine().GetModule<Eng::UiSystem>();
    const float width = ui.ScreenWidth();
    const float height = ui.ScreenHeight();
    if (!(width > 0.0f) || !(height > 0.0f)) {
        Eng::Log::Warning("GUISafeArea on " + GetGameObject().Name() + ": no screen size; anchors left as they are");
        return;
    }
    m_SafeArea = ui.SafeArea();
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

} // namespace Kav::Core::GUI
