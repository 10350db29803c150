#pragma once
// A star of an end screen (results, chapter rewards): hidden until its screen shows it, then its
// image appears and its particle effect, when it has one, starts. Called by the owning screen,
// usually from a timed sequence.

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace Eng {
class Image;
class ParticleEffect;
} // namespace Eng

namespace Kav::Core::GUI {

class GUIEndStar : public Eng::Behaviour {
public:
    void ShowStar();

    void SetStarImage(Eng::Image* image) { m_StarImage = image; }
    // Optional.
    void SetStarParticles(Eng::ParticleEffect* particles) { m_StarParticles = particles; }

private:
    Eng::Ref<Eng::Image> m_StarImage;
    Eng::Ref<Eng::ParticleEffect> m_StarParticles;
};

} // namespace Kav::Core::GUI
