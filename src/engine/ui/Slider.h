#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle (and a handle) that the slider
// anchors to the value's fraction; used for bars (health, mana, progress). Screens set the value;
// the finger does not move it. Listeners hear every change of the value, in the caller's phase.

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/Object.h"

namespace Eng {

class RectTransform;

enum class e_SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour {
public:
    float MinValue() const { return m_MinValue; }
    float MaxValue() const { return m_MaxValue; }
    // Re-clamp the value (listeners hear it when that changes it).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    float Value() const { return m_Value; }
    // Clamped to the range; listeners are called when the stored value changes. A NaN is refused
    // with a warning and leaves the value as it was.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum; 0 for an empty range.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    Event<float>& OnValueChanged() { return m_OnValueChanged; }

    e_SliderDirection Direction() const { return m_Direction; }
    void SetDirection(e_SliderDirection direction);
    // The fill covers its parent from the start edge up to the value's fraction; the handle sits at it.
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

private:
    void Store(float value, bool notify);
    void UpdateVisuals();

    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    float m_Value = 0.0f;
    e_SliderDirection m_Direction = e_SliderDirection::LeftToRight;
    Ref<RectTransform> m_Fill;
    Ref<RectTransform> m_Handle;
    Event<float> m_OnValueChanged;
};

} // namespace Eng
