#pragma once
// Shows, hides and locks a part of the widget tree as a whole. Alphas of nested groups multiply;
// interactable and blocks-raycasts are ANDed down the tree. A graphic under a group that does not
// block raycasts is transparent to the pointer; one under a group that is not interactable still
// takes the pointer but nothing fires. A switched-off group has no effect. Screens set it at any
// time (fades tween the alpha); the UI system reads it in the input phase and when drawing.

#include "engine/Behaviour.h"

namespace Eng {

class CanvasGroup : public Behaviour {
public:
    float Alpha() const { return m_Alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_BlocksRaycasts = blocks; }

    // The combined effect of every enabled group on the object and above it.
    struct Effect {
        float Alpha = 1.0f;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    static Effect EffectAt(const GameObject& object);

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
};

} // namespace Eng
