// Cost of timed sequences: starting one, and a frame with thousands of live sequences that are
// either all due (every one resumes) or all waiting (the frame only checks them).

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class Host : public Eng::Behaviour {};

struct HeadlessHost {
    Eng::MemoryPreferenceStore Store;
    Eng::ManualWallClock Clock;
    std::unique_ptr<Eng::Engine> Engine;
    Host* Owner = nullptr;

    HeadlessHost()
    {
        Eng::EngineConfig config;
        config.Preferences = &Store;
        config.WallClock = &Clock;
        Engine = std::make_unique<Eng::Engine>(config);
        Owner = Engine->CreateGameObject("host")->AddComponent<Host>();
    }
};

Eng::Sequence EveryFrame(int64_t& resumes)
{
    while (true) {
        co_await Eng::NextFrame();
        ++resumes;
    }
}

Eng::Sequence EveryGameSecond(int64_t& resumes)
{
    while (true) {
        co_await Eng::Wait(1.0);
        ++resumes;
    }
}

Eng::Sequence Brief()
{
    co_await Eng::NextFrame();
}

void BM_SequenceStart(benchmark::State& state)
{
    HeadlessHost host;
    int started = 0;
    for (auto _ : state) {
        (void)host.Owner->StartSequence(Brief());
        // Let them finish now and then so the live list stays small.
        if (++started % 1024 == 0) {
            state.PauseTiming();
            host.Engine->Tick(0.016);
            host.Engine->Tick(0.016);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SequenceStart);

// Every live sequence resumes in every frame: items are resumes.
void BM_FrameResumingAll(benchmark::State& state)
{
    HeadlessHost host;
    int64_t resumes = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        (void)host.Owner->StartSequence(EveryFrame(resumes));
    for (auto _ : state)
        host.Engine->Tick(0.016);
    state.SetItemsProcessed(resumes);
}
BENCHMARK(BM_FrameResumingAll)->Arg(1000)->Arg(10000)->Arg(100000);

// Live sequences wait for a whole game second at 60 frames per second: mostly checking.
void BM_FrameWithWaitingSequences(benchmark::State& state)
{
    HeadlessHost host;
    int64_t resumes = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        (void)host.Owner->StartSequence(EveryGameSecond(resumes));
    for (auto _ : state)
        host.Engine->Tick(1.0 / 60.0);
    state.counters["resumes"] = static_cast<double>(resumes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace
