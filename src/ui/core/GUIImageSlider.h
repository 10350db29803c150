#pragma once
// A stepped progress bar: a slider and a row of images that switch to a "reached" sprite as the
// progress passes their step (chapter and quest progress). The owning screen sets its widgets and
// sprites when it builds, and the progress whenever it changes (any phase).

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace Eng {
class Image;
class Slider;
} // namespace Eng

namespace Kav::Core::GUI {

class GUIImageSlider : public Eng::Behaviour {
public:
    // progress 0..1: the slider's value; of n images, image i shows the reached sprite when
    // progress >= i / n (image 0 always), the default sprite otherwise.
    void SetSliderProgress(float progress);

    void SetSlider(Eng::Slider* slider) { m_Slider = slider; }
    void SetImages(const std::vector<Eng::Image*>& images);
    void SetDefaultSprite(std::string sprite) { m_DefaultSprite = std::move(sprite); }
    void SetReachedSprite(std::string sprite) { m_ReachedSprite = std::move(sprite); }
    const std::string& DefaultSprite() const { return m_DefaultSprite; }
    const std::string& ReachedSprite() const { return m_ReachedSprite; }

private:
    Eng::Ref<Eng::Slider> m_Slider;
    std::vector<Eng::Ref<Eng::Image>> m_Images;
    std::string m_DefaultSprite;
    std::string m_ReachedSprite;
};

} // namespace Kav::Core::GUI
