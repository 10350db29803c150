/*
 * Flashes one image by tweening its alpha; the constructor first makes it transparent and lets
 * taps through.
 */
#include "ui/gameplay/GUIScreenBlink.h"

#include "engine/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"

namespace Kav::Gameplay::GUI {

GUIScreenBlink::GUIScreenBlink(Eng::Image* image) : m_Image(image)
{
    if (image) {
        Eng::Color color = image->GetColor();
        color.a = 0.0f;
        image->SetColor(color);
        image->SetRaycastTarget(false);
    }
}

float GUIScreenBlink::Alpha() const
{
    // An image that is gone counts as fully transparent.
    const Eng::Image* image = m_Image.Get();
    return image ? image->GetColor().a : 0.0f;
}

void GUIScreenBlink::ShowWhiteScreen()
{
    Eng::Image* image = m_Image.Get();
    if (!image)
        return;
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    tweens.KillByTarget(image, false);
    // The second, yoyo loop takes the alpha back down. Tagging the tween with the image is what
    // lets KillByTarget find it on the next call.
    tweens
        .To([image] { return image->GetColor().a; },
            [image](float alpha) {
                Eng::Color color = image->GetColor();
                color.a = alpha;
                image->SetColor(color);
            },
            BLINK_ALPHA, BLINK_SECONDS)
        .SetLoops(2, Eng::e_LoopType::Yoyo)
        .SetRealTime(true)
        .SetTarget(image);
}

} // namespace Kav::Gameplay::GUI
