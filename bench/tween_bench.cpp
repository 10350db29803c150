// Cost of a frame with thousands of live float tweens (endless yoyo loops, so none ends), and of
// making a tween that finishes at once.

#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct HeadlessHost {
    Eng::MemoryPreferenceStore Store;
    Eng::ManualWallClock Clock;
    std::unique_ptr<Eng::Engine> Engine;

    HeadlessHost()
    {
        Eng::EngineConfig config;
        config.Preferences = &Store;
        config.WallClock = &Clock;
        Engine = std::make_unique<Eng::Engine>(config);
    }
};

void BM_TweenFrame(benchmark::State& state)
{
    HeadlessHost host;
    auto& tweens = Eng::TweenSystem::Of(*host.Engine);
    std::vector<float> values(static_cast<std::size_t>(state.range(0)));
    for (float& value : values)
        tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f)
            .SetLoops(-1, Eng::e_LoopType::Yoyo)
            .SetEase(Eng::e_Ease::InOutSine);
    for (auto _ : state)
        host.Engine->Tick(1.0 / 60.0);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(1000)->Arg(10000);

void BM_TweenCreateAndFinish(benchmark::State& state)
{
    HeadlessHost host;
    auto& tweens = Eng::TweenSystem::Of(*host.Engine);
    float value = 0.0f;
    int made = 0;
    for (auto _ : state) {
        tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.0f);
        if (++made % 1024 == 0)
            host.Engine->Tick(1.0 / 60.0); // they end at their first step
    }
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_TweenCreateAndFinish);

} // namespace
