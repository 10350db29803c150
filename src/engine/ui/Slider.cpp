/*
 * Keeps a number inside a range and shows it through the anchors of a fill and a handle. Changes
 * of the value or the range go through Store, which clamps, updates the rectangles and then
 * notifies; a change of direction or rectangle only updates the visuals.
 */
#include "engine/ui/Slider.h"

#include "engine/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Eng {

void Slider::SetMinValue(float value)
{
    m_MinValue = value;
    Store(m_Value, true);
}

void Slider::SetMaxValue(float value)
{
    m_MaxValue = value;
    // Storing the present value again fits it to the new range: with a minimum of 0, a value of
    // 0.8 becomes 0.5 when the maximum drops to 0.5.
    Store(m_Value, true);
}

void Slider::SetValue(float value) { Store(value, true); }

void Slider::SetValueWithoutNotify(float value) { Store(value, false); }

float Slider::NormalizedValue() const
{
    if (m_MaxValue == m_MinValue)
        return 0.0f;
    return Clamp01((m_Value - m_MinValue) / (m_MaxValue - m_MinValue));
}

void Slider::SetNormalizedValue(float fraction)
{
    if (std::isnan(fraction)) {
        Store(fraction, true); // refused with the usual warning
        return;
    }
    Store(m_MinValue + (m_MaxValue - m_MinValue) * Clamp01(fraction), true);
}

void Slider::SetDirection(e_SliderDirection direction)
{
    m_Direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill)
{
    m_Fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle)
{
    m_Handle = handle;
    UpdateVisuals();
}

void Slider::Store(float value, bool notify)
{
    if (std::isnan(value)) {
        Log::Warning("Slider '" + GetGameObject().Name() + "': a value that is not a number was ignored");
        return;
    }
    // The range may run backwards: minimum 10 and maximum 0 still clamp to 0..10, and a value of 4
    // then reads as -6 / -10 = 0.6.
    const float low = std::min(m_MinValue, m_MaxValue);
    const float high = std::max(m_MinValue, m_MaxValue);
    const float clamped = Clamp(value, low, high);
    const bool changed = clamped != m_Value;
    m_Value = clamped;
    // Runs even when the value is unchanged, since the range may have moved around it, and before
    // the listeners, so they find the rectangles up to date.
    UpdateVisuals();
    if (changed && notify)
        m_OnValueChanged.Invoke(m_Value);
}

void Slider::UpdateVisuals()
{
    const float t = NormalizedValue();
    const bool horizontal = m_Direction == e_SliderDirection::LeftToRight || m_Direction == e_SliderDirection::RightToLeft;
    const bool reversed = m_Direction == e_SliderDirection::RightToLeft || m_Direction == e_SliderDirection::TopToBottom;
    if (RectTransform* fill = m_Fill.Get()) {
        Vector2 min{0.0f, 0.0f};
        Vector2 max{1.0f, 1.0f};
        float& start = horizontal ? min.x : min.y;
        float& end = horizontal ? max.x : max.y;
        // At t = 0.3 a reversed fill spans 0.7 to 1, a normal one 0 to 0.3.
        if (reversed)
            start = 1.0f - t;
        else
            end = t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = m_Handle.Get()) {
        const float at = reversed ? 1.0f - t : t;
        // The anchors coincide along the value's axis, so there the handle's size is its size
        // delta alone; across it the handle stretches with the parent.
        const Vector2 min = horizontal ? Vector2{at, 0.0f} : Vector2{0.0f, at};
        const Vector2 max = horizontal ? Vector2{at, 1.0f} : Vector2{1.0f, at};
        handle->SetAnchors(min, max);
    }
}

} // namespace Eng
