/*
 * Holds an on/off state and mirrors it in the checkmark's enabled flag; clicks and both setters
 * end in Store.
 */
#include "engine/ui/Toggle.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Eng {

void Toggle::SetIsOn(bool on) { Store(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Store(on, false); }

bool Toggle::IsInteractable() const
{
    return m_Interactable && IsActiveAndEnabled() && !IsDestroying() &&
           CanvasGroup::EffectAt(GetGameObject()).Interactable;
}

void Toggle::SetCheckmark(Graphic* checkmark)
{
    m_Checkmark = checkmark;
    // A new checkmark takes on the current state at once instead of waiting for the next change.
    if (checkmark)
        checkmark->SetEnabled(m_IsOn);
}

void Toggle::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable())
        SetIsOn(!m_IsOn);
}

void Toggle::Store(bool on, bool notify)
{
    const bool changed = on != m_IsOn;
    m_IsOn = on;
    // Set before the listeners run, so they find the checkmark matching the state.
    if (Graphic* checkmark = m_Checkmark.Get())
        checkmark->SetEnabled(on);
    if (changed && notify)
        m_OnValueChanged.Invoke(on);
}

} // namespace Eng
