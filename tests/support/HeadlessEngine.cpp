/*
 * Builds an engine on in-memory parts and moves its time by explicit ticks.
 */
#include "support/HeadlessEngine.h"

#include <cmath>

namespace KavTest {

Platform::UtcTime DefaultTestTime() { return Eng::MakeUtcTime(2026, 1, 1, 12, 0, 0); }

HeadlessEngine::HeadlessEngine(uint32_t seed, Platform::UtcTime start) : m_Clock(start), m_LogScope(m_Log)
{
    Eng::EngineConfig config;
    config.Preferences = &m_Store;
    config.WallClock = &m_Clock;
    config.ClockFollowingRealTime = &m_Clock;
    config.Seed = seed;
    m_Engine = std::make_unique<Eng::Engine>(config);
}

// The engine holds pointers to the store and the clock, so it goes first, while they and the log
// still exist.
HeadlessEngine::~HeadlessEngine() { m_Engine.reset(); }

void HeadlessEngine::Advance(double seconds, double step)
{
    if (step <= 0.0)
        step = seconds;
    // The small margin absorbs rounding: 0.3 / 0.1 comes out just under 3 and would otherwise lose
    // a whole frame.
    const auto whole = static_cast<long long>(std::floor(seconds / step + 1e-9));
    for (long long i = 0; i < whole; ++i)
        m_Engine->Tick(step);
    const double remainder = seconds - static_cast<double>(whole) * step;
    if (remainder > 1e-9)
        m_Engine->Tick(remainder);
}

void HeadlessEngine::Frames(int count, double step)
{
    for (int i = 0; i < count; ++i)
        m_Engine->Tick(step);
}

} // namespace KavTest
