/*
 * Animates a switch through one number, the slider alpha, which runs from 0 (off) to 1 (on).
 * SetValue changes only the target; Update moves alpha toward it and Apply derives the handle's
 * position and the fill's width from it, so a change of value in mid-slide turns back from where
 * the handle is.
 */
#include "kit/privacy/PrivacySwitchSlider.h"

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace KestrovaUi {

void PrivacySwitchSlider::SnapToValue()
{
    m_SliderAlpha = m_Value ? 1.0f : 0.0f;
    Apply();
}

void PrivacySwitchSlider::Update()
{
    const float target = m_Value ? 1.0f : 0.0f;
    // A zero or negative duration means no slide.
    const float step = m_SlideDuration > 0.0f ? GetEngine().RealDeltaTime() / m_SlideDuration : 1.0f;
    // The step is a share of the whole slide: at 0.25 s, a 0.05 s frame moves alpha by 0.2, so a
    // full slide takes five frames. Min and max stop it at the target, as 0.9 + 0.2 would
    // overshoot.
    if (m_SliderAlpha < target)
        m_SliderAlpha = std::min(target, m_SliderAlpha + step);
    else if (m_SliderAlpha > target)
        m_SliderAlpha = std::max(target, m_SliderAlpha - step);
    m_SliderAlpha = std::clamp(m_SliderAlpha, 0.0f, 1.0f);
    Apply();
}

// The offset counts in handle sizes: with x position -40, a handle 72 wide and offset 1.1, x runs
// from -40 to 39.2.
void PrivacySwitchSlider::Apply()
{
    m_CurrentFillAspect = m_FillAspectRatio + (m_FillRatio - m_FillAspectRatio) * m_SliderAlpha;
    if (Eng::RectTransform* handle = m_Handle.Get()) {
        const Eng::Vector2 size = handle->Size();
        handle->SetAnchoredPosition({m_SliderPosition.x + size.x * m_SliderOffset.x * m_SliderAlpha,
                                     m_SliderPosition.y + size.y * m_SliderOffset.y * m_SliderAlpha});
    }
    // The fill keeps its height and takes its width from the aspect ratio.
    if (Eng::RectTransform* fill = m_Fill.Get()) {
        const Eng::Vector2 size = fill->Size();
        // Width comes from the height, never from the old width, so repeated calls don't compound:
        // height 80 at aspect 1.25 always gives 100.
        fill->SetSizeWithCurrentAnchors(Eng::e_RectAxis::Horizontal, size.y * m_CurrentFillAspect);
    }
}

} // namespace KestrovaUi
