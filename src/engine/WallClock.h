#pragma once
// Wall clocks: the system's UTC clock for the desktop, and a manual clock that tests and the
// simulator set and advance (the engine can advance it with real time each frame).

#include "platform/Engine.h"

namespace Eng {

class SystemWallClock final : public Platform::IWallClock {
public:
    Platform::UtcTime UtcNow() const override { return std::chrono::system_clock::now(); }
};

class ManualWallClock final : public Platform::IWallClock {
public:
    explicit ManualWallClock(Platform::UtcTime start = {}) : m_Now(start) {}

    Platform::UtcTime UtcNow() const override { return m_Now; }
    void Set(Platform::UtcTime now) { m_Now = now; }
    void Advance(double seconds)
    {
        m_Now += std::chrono::duration_cast<Platform::UtcTime::duration>(std::chrono::duration<double>(seconds));
    }

private:
    Platform::UtcTime m_Now;
};

// A UTC time from calendar fields, for tests and settings.
Platform::UtcTime MakeUtcTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                              int second = 0);

} // namespace Eng
