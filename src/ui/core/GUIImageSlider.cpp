/*
 * Feeds one progress value to a slider and to a row of images, skipping widgets that are gone.
 */
#include "ui/core/GUIImageSlider.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace Kav::Core::GUI {

void GUIImageSlider::SetImages(const std::vector<Eng::Image*>& images)
{
    m_Images.assign(images.begin(), images.end());
}

void GUIImageSlider::SetSliderProgress(float progress)
{
    if (Eng::Slider* slider = m_Slider.Get())
        slider->SetValue(progress);
    const auto count = static_cast<float>(m_Images.size());
    for (std::size_t i = 0; i < m_Images.size(); ++i) {
        Eng::Image* image = m_Images[i].Get();
        if (!image)
            continue;
        // With 4 images the steps are 0, 0.25, 0.5 and 0.75, so 0.5 marks images 0 to 2.
        const bool reached = i == 0 || progress >= static_cast<float>(i) / count;
        image->SetSprite(reached ? m_ReachedSprite : m_DefaultSprite);
    }
}

} // namespace Kav::Core::GUI
