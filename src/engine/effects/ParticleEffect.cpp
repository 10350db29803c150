#include "engine/effects/ParticleEffect.h"

#include "engine/ContentReader.h"
#include "engine/Engine.h"

#include <algorithm>

namespace Eng {

namespace {

// Summed frame steps fall short of a round duration by float rounding; such a shortfall counts as
// reached.
constexpr double DURATION_TOLERANCE = 1e-6;

} // namespace

void Read(ContentReader& reader, ParticleEffectSettings& settings)
{
    reader.Optional("Duration", settings.Duration, AtLeast(0.0));
    reader.Optional("Looping", settings.Looping);
    reader.Optional("StartSize", settings.StartSize, AtLeast(0.0));
    reader.Optional("Lifetime", settings.Lifetime, AtLeast(0.0));
    reader.Optional("PlayOnEnable", settings.PlayOnEnable);
}

float ParticleEffect::ScaledStartSize() const
{
    const Vector3 scale = GetTransform().LossyScale();
    return m_Settings.StartSize * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

void ParticleEffect::Play()
{
    m_Emitting = true;
    m_Time = 0.0;
    m_ParticlesLeft = 0.0;
    m_PlayFrame = GetEngine().FrameCount();
    ++m_PlayCount;
    SetUpdateResting(false);
}

void ParticleEffect::Stop()
{
    if (m_Emitting)
        EndEmission(0.0);
}

void ParticleEffect::Clear() { m_ParticlesLeft = 0.0; }

void ParticleEffect::EndEmission(double overshoot)
{
    m_Emitting = false;
    m_ParticlesLeft = std::max(0.0, static_cast<double>(m_Settings.Lifetime) - overshoot);
}

void ParticleEffect::OnEnable()
{
    if (m_Settings.PlayOnEnable)
        Play();
}

void ParticleEffect::OnDisable()
{
    Stop();
    Clear();
}

void ParticleEffect::Update()
{
    // Idle (a pooled enemy's effects, mostly): nothing changes until the next Play.
    if (!m_Emitting && m_ParticlesLeft <= 0.0) {
        SetUpdateResting(true);
        return;
    }
    // The frame of Play ran before it; its step is not part of the emission.
    if (GetEngine().FrameCount() == m_PlayFrame)
        return;
    const double step = GetEngine().DeltaTime();
    if (m_Emitting) {
        m_Time += step;
        const double duration = m_Settings.Duration;
        if (!m_Settings.Looping && m_Time + DURATION_TOLERANCE >= duration)
            EndEmission(std::max(0.0, m_Time - duration));
        return;
    }
    if (m_ParticlesLeft > 0.0)
        m_ParticlesLeft = m_ParticlesLeft - step > DURATION_TOLERANCE ? m_ParticlesLeft - step : 0.0;
}

} // namespace Eng
