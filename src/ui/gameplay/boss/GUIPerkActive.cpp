/*
 * Keeps a perk's icon name for Icon() and shows it on the image, if any.
 */
#include "ui/gameplay/boss/GUIPerkActive.h"

#include "engine/ui/Image.h"

namespace Kav::Gameplay::GUI {

void GUIPerkActive::InitializePerkActive(const std::string& icon)
{
    m_Icon = icon;
    if (Eng::Image* image = m_Image.Get())
        image->SetSprite(icon);
}

} // namespace Kav::Gameplay::GUI
