#pragma once
// An on/off switch of the privacy screen drawn as a handle sliding along a fill. Each frame (Update,
// on real time so a paused game still animates it) the handle moves toward its end for Value and
// the fill stretches with it. Tapping it fires OnSwitch; the screen decides the new Value. Built by
// PrivacyScreen; main thread.

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Eng {
class RectTransform;
}

namespace KestrovaUi {

class PrivacySwitchSlider final : public Eng::Behaviour {
public:
    static constexpr float DEFAULT_SLIDE_DURATION = 0.25f;

    bool Value() const { return m_Value; }
    void SetValue(bool value) { m_Value = value; }
    // Moves the handle straight to Value's end (no slide).
    void SnapToValue();

    float SliderAlpha() const { return m_SliderAlpha; }
    float SlideDuration() const { return m_SlideDuration; }
    void SetSlideDuration(float seconds) { m_SlideDuration = seconds; }
    Eng::Vector2 SliderPosition() const { return m_SliderPosition; }
    void SetSliderPosition(Eng::Vector2 position) { m_SliderPosition = position; }
    Eng::Vector2 SliderOffset() const { return m_SliderOffset; }
    void SetSliderOffset(Eng::Vector2 offset) { m_SliderOffset = offset; }
    float FillRatio() const { return m_FillRatio; }
    void SetFillRatio(float ratio) { m_FillRatio = ratio; }
    float FillAspectRatio() const { return m_FillAspectRatio; }
    void SetFillAspectRatio(float ratio) { m_FillAspectRatio = ratio; }
    // The fill's current width / height.
    float CurrentFillAspect() const { return m_CurrentFillAspect; }

    void SetHandle(Eng::RectTransform* handle) { m_Handle = handle; }
    void SetFill(Eng::RectTransform* fill) { m_Fill = fill; }
    Eng::RectTransform* Handle() const { return m_Handle.Get(); }
    Eng::RectTransform* Fill() const { return m_Fill.Get(); }

    Eng::Event<>& OnSwitch() { return m_OnSwitch; }
    // The tap handler the switch's button calls.
    void Switch() { m_OnSwitch.Invoke(); }

protected:
    void Update() override;

private:
    void Apply();

    bool m_Value = false;
    float m_SliderAlpha = 0.0f;
    float m_SlideDuration = DEFAULT_SLIDE_DURATION;
    Eng::Vector2 m_SliderPosition{0.0f, 0.0f};
    Eng::Vector2 m_SliderOffset{0.0f, 0.0f};
    float m_FillRatio = 1.0f;
    float m_FillAspectRatio = 0.0f;
    float m_CurrentFillAspect = 0.0f;
    Eng::Ref<Eng::RectTransform> m_Handle;
    Eng::Ref<Eng::RectTransform> m_Fill;
    Eng::Event<> m_OnSwitch;
};

} // namespace KestrovaUi
