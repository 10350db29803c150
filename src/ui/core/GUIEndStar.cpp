#include "ui/core/GUIEndStar.h"

#include "engine/GameObject.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/ui/Image.h"

namespace Kav::Core::GUI {

void GUIEndStar::ShowStar()
{
    if (Eng::Image* image = m_StarImage.Get())
        image->SetEnabled(true);
    if (Eng::ParticleEffect* particles = m_StarParticles.Get()) {
        particles->GetGameObject().SetActive(true);
        particles->SetEnabled(true);
        // An effect that does not start with its object still has to start when the star shows.
        if (!particles->IsPlaying())
            particles->Play();
    }
}

} // namespace Kav::Core::GUI
