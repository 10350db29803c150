#pragma once
// What the fuzzers share: a headless engine that lives for the whole fuzzing process (an in-memory
// preference store, a fixed clock), a log sink that drops every line (the readers log what they
// refuse, and printing would be most of the work), and a way to stop on a broken promise.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/WallClock.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace KavFuzz {

class QuietLogSink final : public Eng::ILogSink {
public:
    void Write(Eng::e_LogLevel, std::string_view) override {}
};

// Installs the quiet sink once; every fuzzer calls it before reading.
inline void QuietLog()
{
    static QuietLogSink sink;
    static const bool installed = (Eng::Log::SetSink(&sink), true);
    (void)installed;
}

// A running engine for readers that reach the kit's store or the preference store.
class FuzzEngine {
public:
    static FuzzEngine& Get()
    {
        static FuzzEngine engine;
        return engine;
    }
    Eng::MemoryPreferenceStore& Store() { return m_Store; }

private:
    FuzzEngine() : m_Clock(Eng::MakeUtcTime(2026, 1, 1, 12, 0, 0))
    {
        QuietLog();
        Eng::EngineConfig config;
        config.Preferences = &m_Store;
        config.WallClock = &m_Clock;
        config.Seed = 7;
        m_Engine = std::make_unique<Eng::Engine>(config);
    }
    Eng::MemoryPreferenceStore m_Store;
    Eng::ManualWallClock m_Clock;
    std::unique_ptr<Eng::Engine> m_Engine;
};

// A promise of the reader did not hold: say which, and crash so that libFuzzer keeps the input.
[[noreturn]] inline void Broken(const char* promise)
{
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

inline std::string_view Text(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace KavFuzz
