#pragma once
// The engine services the game asks of its host engine: clocks and the global game-speed
// factor, scene loading, the application's life-cycle, the wall clock and the random generator.
// Implemented by Eng::Engine (src/engine); game code reaches it through Eng::Engine::Current().

#include <chrono>
#include <cstdint>

namespace Platform {

using UtcTime = std::chrono::system_clock::time_point;

// UTC "now". Settable implementations let tests and the simulator run on a clock of their own.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual UtcTime UtcNow() const = 0;
};

// One reseedable generator for the whole game.
class IRandom {
public:
    virtual ~IRandom() = default;
    virtual void InitState(uint32_t seed) = 0;
    // Uniform integer in [low, high); low when high <= low.
    virtual int32_t Range(int32_t low, int32_t high) = 0;
    // Uniform float in [low, high], both ends included.
    virtual float Range(float low, float high) = 0;
    // Uniform float in [0, 1].
    virtual float Value() = 0;
};

class IEngine {
public:
    virtual ~IEngine() = default;

    // Global game-speed factor applied to game time.
    virtual float TimeScale() const = 0;
    virtual void SetTimeScale(float scale) = 0;

    // Game time (scaled) and real time (unscaled) since start-up, in seconds, at the current frame.
    virtual double Time() const = 0;
    virtual double RealTime() const = 0;
    virtual float DeltaTime() const = 0;
    virtual float RealDeltaTime() const = 0;
    virtual int64_t FrameCount() const = 0;

    // Requests a scene change; inside a frame it happens at the frame's end.
    virtual void LoadScene(int index) = 0;
    virtual int ActiveScene() const = 0;

    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;

    virtual int TargetFrameRate() const = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual bool ScreenNeverSleeps() const = 0;
    virtual void SetScreenNeverSleeps(bool neverSleep) = 0;

    virtual const IWallClock& WallClock() const = 0;
    virtual IRandom& Random() = 0;
};

} // namespace Platform
