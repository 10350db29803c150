#pragma once
// Hold-to-repeat buying on an upgrade row's button, on the real-time clock. It sits on the button's
// object and hears the finger's down and up from the UI system (input phase) even while the button
// is not interactable, so a row that a tap cannot buy can still be held. While the finger stays
// down it runs the hold action first HOLD_DELAY_SECONDS after the press, then every
// REPEAT_SECONDS (at most once per frame, in Update); the panel's scroll areas stay off meanwhile.
// The button's own click on release buys once more.

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/ui/PointerEvents.h"

namespace Kav::Gameplay::GUI {

class GUIStatUpgradePointerEvents : public Eng::Behaviour, public Eng::IPointerDownHandler, public Eng::IPointerUpHandler {
public:
    static constexpr double HOLD_DELAY_SECONDS = 0.5;
    static constexpr double REPEAT_SECONDS = 0.1;

    // Until this is called, presses do nothing.
    void Initialize(const Eng::Delegate<>& onHoldingButton);
    bool IsHolding() const { return m_HoldingButton; }

    void OnPointerDown(const Eng::PointerEventData& data) override;
    void OnPointerUp(const Eng::PointerEventData& data) override;

protected:
    void Update() override;
    void OnDisable() override { StopHolding(); }
    // Any change of focus ends the hold: the finger's release may never arrive.
    void OnApplicationFocus(bool) override { StopHolding(); }

private:
    void StopHolding();

    Eng::Delegate<> m_OnHoldingButton;
    bool m_HoldingButton = false;
    bool m_Initialized = false;
    // Real time of the next hold action.
    double m_HoldTime = 0.0;
};

} // namespace Kav::Gameplay::GUI
