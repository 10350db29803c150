#pragma once
// Visual effects as state the game sets and a front end draws: particle effects that play for a
// duration, lines through points, trails behind moving objects, and named material properties.
// Values with vector or colour types (positions, colours) live on the engine classes, since this
// layer has no maths types. Implemented in src/engine/effects.

#include <cstddef>
#include <string_view>

namespace Platform {

class IParticleEffect {
public:
    virtual ~IParticleEffect() = default;
    // Starts emitting from the beginning, also when already playing.
    virtual void Play() = 0;
    // Stops emitting; particles already out stay visible for their lifetime.
    virtual void Stop() = 0;
    // Removes the particles already out; emission goes on if playing.
    virtual void Clear() = 0;
    virtual bool IsPlaying() const = 0;
    // Whether anything of the effect is visible (emitting, or particles still alive).
    virtual bool IsAlive() const = 0;
};

class ILineEffect {
public:
    virtual ~ILineEffect() = default;
    virtual std::size_t PositionCount() const = 0;
    virtual float Width() const = 0;
    virtual void SetWidth(float width) = 0;
};

class ITrailEffect {
public:
    virtual ~ITrailEffect() = default;
    virtual bool Emitting() const = 0;
    virtual void SetEmitting(bool emitting) = 0;
    // Removes the trail drawn so far.
    virtual void Clear() = 0;
};

class IMaterialProperties {
public:
    virtual ~IMaterialProperties() = default;
    virtual void SetFloat(std::string_view name, float value) = 0;
    // The value set last, or fallback for a property never set.
    virtual float GetFloat(std::string_view name, float fallback = 0.0f) const = 0;
    virtual bool HasFloat(std::string_view name) const = 0;
};

} // namespace Platform
