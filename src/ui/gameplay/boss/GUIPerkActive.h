#pragma once
// One perk's icon in the pause menu's grid of perks taken in this run. Made by the pause menu
// (GUIPauseMenuPopup::SpawPerkActive) when a perk is applied; lives with the run's screen.

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <string>

namespace Eng {
class Image;
}

namespace Kav::Gameplay::GUI {

class GUIPerkActive : public Eng::Behaviour {
public:
    explicit GUIPerkActive(Eng::Image* image) : m_Image(image) {}

    void InitializePerkActive(const std::string& icon);
    const std::string& Icon() const { return m_Icon; }

private:
    Eng::Ref<Eng::Image> m_Image;
    std::string m_Icon;
};

} // namespace Kav::Gameplay::GUI
