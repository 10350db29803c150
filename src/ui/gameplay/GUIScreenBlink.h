#pragma once
// A white full-screen flash the run tutorial uses to draw the eye. Transparent to the pointer; the
// flash runs on real time.

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace Eng {
class Image;
}

namespace Kav::Gameplay::GUI {

class GUIScreenBlink : public Eng::Behaviour {
public:
    static constexpr float BLINK_ALPHA = 0.6f;
    static constexpr float BLINK_SECONDS = 0.06f;

    explicit GUIScreenBlink(Eng::Image* image);

    // The image's alpha goes to 0.6 and back to 0.
    void ShowWhiteScreen();
    float Alpha() const;

private:
    Eng::Ref<Eng::Image> m_Image;
};

} // namespace Kav::Gameplay::GUI
