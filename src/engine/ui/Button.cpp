/*
 * Tracks whether the button is held, and lets one interactable check decide its tint, its presses
 * and its clicks.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Eng {

void Button::SetInteractable(bool interactable)
{
    m_Interactable = interactable;
    // Otherwise the pressed tint could return on re-enabling.
    if (!interactable)
        m_Pressed = false;
}

bool Button::IsInteractable() const
{
    return m_Interactable && IsActiveAndEnabled() && !IsDestroying() &&
           CanvasGroup::EffectAt(GetGameObject()).Interactable;
}

Color Button::CurrentTint() const
{
    if (!IsInteractable())
        return m_DisabledColor;
    return m_Pressed ? m_PressedColor : m_NormalColor;
}

void Button::OnPointerDown(const PointerEventData&) { m_Pressed = IsInteractable(); }

void Button::OnPointerUp(const PointerEventData&) { m_Pressed = false; }

void Button::OnPointerClick(const PointerEventData&)
{
    // Checked again, since the button may have been disabled after the finger went down.
    if (IsInteractable())
        m_OnClick.Invoke();
}

} // namespace Eng
