/*
 * Forwards play and stop calls to the listed effects, resolving each reference at the time of the
 * call.
 */
#include "gameplay/effects/VFXParticle.h"

#include "engine/effects/ParticleEffect.h"

namespace Kav::Gameplay::Effects {

void VFXParticle::PlayParticle()
{
    for (const auto& particle : m_Particles)
        if (auto* effect = particle.Get())
            effect->Play();
}

void VFXParticle::StopParticle()
{
    for (const auto& particle : m_Particles)
        if (auto* effect = particle.Get())
            effect->Stop();
}

} // namespace Kav::Gameplay::Effects
