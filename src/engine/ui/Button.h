#pragma once
// A pressable widget. The UI system sends it the finger's down, up and click; a click fires the
// press listeners when the button is interactable: its own flag, its object active and enabled,
// and every canvas group above interactable. It tints the graphics on its own object with the
// colour of its state (normal, pressed, disabled) in the draw list; their own colours stay as set.

#include "engine/Color.h"
#include "engine/Delegate.h"
#include "engine/ui/PointerEvents.h"
#include "engine/Behaviour.h"

namespace Eng {

class Button : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    // While the finger that went down on it (while it was interactable) is not lifted.
    bool IsPressed() const { return m_Pressed; }

    // Called in the input phase, in order of addition; adding a listener twice does nothing.
    Event<>& OnClick() { return m_OnClick; }

    Color NormalColor() const { return m_NormalColor; }
    void SetNormalColor(Color color) { m_NormalColor = color; }
    Color PressedColor() const { return m_PressedColor; }
    void SetPressedColor(Color color) { m_PressedColor = color; }
    Color DisabledColor() const { return m_DisabledColor; }
    void SetDisabledColor(Color color) { m_DisabledColor = color; }
    Color CurrentTint() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnDisable() override { m_Pressed = false; }

private:
    Event<> m_OnClick;
    bool m_Interactable = true;
    bool m_Pressed = false;
    Color m_NormalColor = Color::White();
    Color m_PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color m_DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

} // namespace Eng
