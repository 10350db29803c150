#pragma once
// Plays or stops a group of particle effects together (a hit burst made of sparks, smoke and a
// flash). The scene fills the list; the effects' owners call it at any time of the frame. Effects
// destroyed since are skipped.

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <vector>

namespace Eng {
class ParticleEffect;
}

namespace Kav::Gameplay::Effects {

class VFXParticle final : public Eng::Behaviour {
public:
    VFXParticle() = default;
    explicit VFXParticle(std::vector<Eng::Ref<Eng::ParticleEffect>> particles) : m_Particles(std::move(particles)) {}

    void AddParticle(Eng::ParticleEffect* particle) { m_Particles.emplace_back(particle); }
    const std::vector<Eng::Ref<Eng::ParticleEffect>>& Particles() const { return m_Particles; }

    void PlayParticle();
    void StopParticle();

private:
    std::vector<Eng::Ref<Eng::ParticleEffect>> m_Particles;
};

} // namespace Kav::Gameplay::Effects
