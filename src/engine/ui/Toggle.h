#pragma once
// An on/off widget: a click flips it while it is interactable (as for a Button), and its checkmark
// graphic is switched on and off with it. Listeners hear every change, in the caller's phase
// (the input phase for clicks).

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

namespace Eng {

class Graphic;

class Toggle : public Behaviour, public IPointerClickHandler {
public:
    bool IsOn() const { return m_IsOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Event<bool>& OnValueChanged() { return m_OnValueChanged; }

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    bool IsInteractable() const;

    // Shown while on; not owned.
    void SetCheckmark(Graphic* checkmark);

    void OnPointerClick(const PointerEventData& data) override;

private:
    void Store(bool on, bool notify);

    bool m_IsOn = false;
    bool m_Interactable = true;
    Ref<Graphic> m_Checkmark;
    Event<bool> m_OnValueChanged;
};

} // namespace Eng
