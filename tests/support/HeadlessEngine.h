#pragma once
// A headless engine for tests and benchmarks: an in-memory preference store, a manual wall clock
// that runs with the engine's real time, a seeded generator and a captured log. Time moves only
// when the test advances it.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/WallClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace KavTest {

// 2026-01-01 12:00:00 UTC: a fixed "now" for every test that does not set its own.
Platform::UtcTime DefaultTestTime();

class HeadlessEngine {
public:
    explicit HeadlessEngine(uint32_t seed = 12345, Platform::UtcTime start = DefaultTestTime());
    ~HeadlessEngine();

    Eng::Engine& Engine() { return *m_Engine; }
    Eng::MemoryPreferenceStore& Store() { return m_Store; }
    Eng::ManualWallClock& Clock() { return m_Clock; }
    Eng::CaptureLogSink& Log() { return m_Log; }

    // Runs frames of `step` real seconds until `seconds` have passed; a remainder becomes one
    // shorter last frame.
    void Advance(double seconds, double step = 1.0 / 60.0);
    void Frames(int count, double step = 1.0 / 60.0);

private:
    Eng::MemoryPreferenceStore m_Store;
    Eng::ManualWallClock m_Clock;
    Eng::CaptureLogSink m_Log;
    Eng::ScopedLogSink m_LogScope;
    std::unique_ptr<Eng::Engine> m_Engine;
};

class EngineFixture : public ::testing::Test {
protected:
    HeadlessEngine Headless;

    Eng::Engine& Engine() { return Headless.Engine(); }
    Eng::CaptureLogSink& Log() { return Headless.Log(); }
    void Advance(double seconds, double step = 1.0 / 60.0) { Headless.Advance(seconds, step); }
    void Frames(int count, double step = 1.0 / 60.0) { Headless.Frames(count, step); }
};

} // namespace KavTest
