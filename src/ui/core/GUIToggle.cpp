/*
 * Keeps the switch's state and redraws its widgets from it. Button presses and the initial setup
 * both go through SwitchToggle, which updates the state and the widgets, then calls the owner,
 * then pulses the height. SetWidgets must come before InitializeToggle, which reads the button and
 * the handle. An absent widget is skipped.
 */
#include "ui/core/GUIToggle.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/core/GUICore.h"

#include <cmath>

namespace Kav::Core::GUI {

void GUIToggle::SetWidgets(Eng::Image* toggle, Eng::Image* handle, Eng::Button* button, Eng::Text* text)
{
    m_Toggle = toggle;
    m_Handle = handle;
    m_Button = button;
    m_Text = text;
}

void GUIToggle::InitializeToggle(bool state, ToggleCallback onToggle)
{
    if (Eng::Button* button = m_Button.Get()) {
        // Without this, a second initialisation would leave two listeners, and one press would
        // flip the switch twice.
        button->OnClick().Clear();
        // Through a reference: the button may outlive this toggle.
        GUICore::AddOnClick(*button, [self = Eng::Ref<GUIToggle>(this)] {
            if (GUIToggle* toggle = self.Get())
                toggle->SwitchToggle(!toggle->State, true);
        });
    } else {
        Eng::Log::Warning("GUIToggle on " + GetGameObject().Name() + ": no button to press");
    }
    Eng::Image* handle = m_Handle.Get();
    m_HandleRect = handle ? handle->GetComponent<Eng::RectTransform>() : nullptr;
    // The absolute value makes this repeatable: a switch that is off has its handle at, say, -40,
    // and re-initialising still records 40.
    if (Eng::RectTransform* rect = m_HandleRect.Get())
        m_StartHandlePosX = std::fabs(rect->AnchoredPosition().x);
    // Stored before the switch below, so the owner hears the initial state too.
    m_OnToggle = std::move(onToggle);
    SwitchToggle(state, true);
}

void GUIToggle::SwitchToggle(bool state, bool animate)
{
    State = state;
    const std::size_t index = state ? 0 : 1;
    if (Eng::Image* toggle = m_Toggle.Get())
        toggle->SetColor(m_ToggleColors[index]);
    if (Eng::Image* handle = m_Handle.Get())
        handle->SetColor(m_HandleColors[index]);
    if (Eng::Text* text = m_Text.Get())
        text->SetText(m_HandleTexts[index]);
    if (Eng::RectTransform* rect = m_HandleRect.Get())
        rect->SetAnchoredPosition({state ? m_StartHandlePosX : -m_StartHandlePosX, rect->AnchoredPosition().y});
    // By now State and the widgets show the new state, so the owner can read either from the
    // callback.
    if (m_OnToggle) {
        // A copy: the callback may re-initialise this toggle.
        const ToggleCallback callback = m_OnToggle;
        callback(state);
    }
    if (animate) {
        // A new press restarts the pulse from the resting height.
        m_PressTween.Kill();
        Eng::Transform* transform = &GetTransform();
        Eng::Vector3 scale = transform->LocalScale();
        scale.y = 1.0f;
        transform->SetLocalScale(scale);
        m_PressTween = Eng::TweenSystem::Of(GetEngine())
                           .To([transform] { return transform->LocalScale().y; },
                               [transform](float y) {
                                   // Read afresh at each step, so x and z changes made elsewhere
                                   // during the pulse survive.
                                   Eng::Vector3 current = transform->LocalScale();
                                   current.y = y;
                                   transform->SetLocalScale(current);
                               },
                               PRESS_SCALE_Y, PRESS_SCALE_DURATION)
                           .SetTarget(transform)
                           .SetLoops(2, Eng::e_LoopType::Yoyo)
                           .SetEase(Eng::e_Ease::InOutQuad);
    }
}

} // namespace Kav::Core::GUI
