#pragma once
// A particle effect as state: whether it emits, for how long, and whether particles are still
// visible after the emission ended. Game code plays and stops it at any time of the frame; the
// effect keeps its own clock in Update with the frame's game time, counting from the frame after
// Play. A non-looping effect stops emitting by itself once it has emitted for Duration; its
// particles stay visible for Lifetime more seconds unless cleared. Deactivating the effect's game
// object (or disabling it) stops and clears it.

#include "engine/Behaviour.h"
#include "platform/Effects.h"

#include <cstdint>

namespace Eng {

class ContentReader;

struct ParticleEffectSettings {
    float Duration = 1.0f;  // seconds of emission of a non-looping effect
    bool Looping = false;   // emits until stopped
    float StartSize = 1.0f; // size of a particle at scale 1
    float Lifetime = 0.0f;  // seconds particles stay visible after the emission ended
    bool PlayOnEnable = false;
};

void Read(ContentReader& reader, ParticleEffectSettings& settings);

class ParticleEffect final : public Behaviour, public Platform::IParticleEffect {
public:
    ParticleEffect() = default;
    explicit ParticleEffect(const ParticleEffectSettings& settings) : m_Settings(settings) {}

    const ParticleEffectSettings& Settings() const { return m_Settings; }
    // Takes effect at the next Play, except Looping, which the running emission follows at once.
    void SetSettings(const ParticleEffectSettings& settings) { m_Settings = settings; }
    float StartSize() const { return m_Settings.StartSize; }
    void SetStartSize(float size) { m_Settings.StartSize = size; }
    // StartSize times the largest component of the game object's world scale: the size drawn.
    float ScaledStartSize() const;

    // Platform::IParticleEffect
    void Play() override;
    void Stop() override;
    void Clear() override;
    bool IsPlaying() const override { return m_Emitting; }
    bool IsAlive() const override { return m_Emitting || m_ParticlesLeft > 0.0; }

    // Seconds of emission since the last Play.
    double Time() const { return m_Time; }
    int PlayCount() const { return m_PlayCount; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EndEmission(double overshoot);

    ParticleEffectSettings m_Settings;
    bool m_Emitting = false;
    double m_Time = 0.0;
    double m_ParticlesLeft = 0.0; // seconds particles stay visible once the emission has ended
    int64_t m_PlayFrame = -1;
    int m_PlayCount = 0;
};

} // namespace Eng
