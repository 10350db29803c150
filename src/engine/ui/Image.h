#pragma once
// A sprite (by name) tinted with a colour, optionally filled partly (health bars, cool-downs).
// Screens set it at any time; the front end draws it from the UI system's draw list.

#include "engine/Math.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <utility>

namespace Eng {

class Image : public Graphic {
public:
    const std::string& Sprite() const { return m_Sprite; }
    void SetSprite(std::string sprite) { m_Sprite = std::move(sprite); }
    bool Filled() const { return m_Filled; }
    void SetFilled(bool filled) { m_Filled = filled; }
    Platform::e_FillMethod FillMethod() const { return m_FillMethod; }
    void SetFillMethod(Platform::e_FillMethod method) { m_FillMethod = method; }
    float FillAmount() const { return m_FillAmount; }
    // Clamped to 0..1 (a NaN counts as 0).
    void SetFillAmount(float amount);

    Platform::e_GraphicKind Kind() const override { return Platform::e_GraphicKind::Image; }
    void DescribeTo(Platform::UiDrawItem& item, float scaleFactor) const override;

private:
    std::string m_Sprite;
    bool m_Filled = false;
    Platform::e_FillMethod m_FillMethod = Platform::e_FillMethod::Horizontal;
    float m_FillAmount = 1.0f;
};

} // namespace Eng
