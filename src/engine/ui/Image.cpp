/*
 * Keeps the fill amount within 0 to 1 and writes the image's settings into a draw item, with a
 * full amount while filling is off.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace Eng {

void Image::SetFillAmount(float amount) { m_FillAmount = std::isnan(amount) ? 0.0f : Clamp01(amount); }

void Image::DescribeTo(Platform::UiDrawItem& item, float /*scaleFactor*/) const
{
    item.Sprite = m_Sprite;
    item.Filled = m_Filled;
    item.FillMethod = m_FillMethod;
    item.FillAmount = m_Filled ? m_FillAmount : 1.0f;
}

} // namespace Eng
