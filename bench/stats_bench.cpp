// The stat model's hot paths: levelling a stat with effects and a listener (every upgrade, every
// enemy spawned per wave), and effects coming and going on a stat with listeners (cards, boosters,
// skills and super speed switching on and off).

#include "core/stats/AdvancedStat.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Kav::Core::Stats::AdvancedStat;
using Kav::Core::Stats::Effects::e_CalculationMethod;
using Kav::Core::Stats::Effects::StatEffect;

constexpr int LEVELS = 100;

AdvancedStat MakeStat()
{
    AdvancedStat stat;
    stat.BaseValue = 10.0f;
    stat.PerLevelValue = 0.15f;
    stat.Calculation = AdvancedStat::e_Calculation::Percentage;
    stat.MaxLevel = 200;
    return stat;
}

std::vector<StatEffect> MakeEffects(int count)
{
    std::vector<StatEffect> effects;
    for (int i = 0; i < count; ++i)
        effects.emplace_back(i % 2 == 0 ? 1.05f : 2.0f,
                             i % 2 == 0 ? e_CalculationMethod::Multiply : e_CalculationMethod::Add);
    return effects;
}

// CalculateLeveledValue over levels 1..100 with N effects and one listener; reported per call.
void BM_LevelStat(benchmark::State& state)
{
    AdvancedStat stat = MakeStat();
    std::vector<StatEffect> effects = MakeEffects(static_cast<int>(state.range(0)));
    for (StatEffect& effect : effects)
        stat.AddStatEffect(&effect);
    float observed = 0.0f;
    stat.AddValueChangedCallback([&observed, &stat] { observed = stat.Value(); });

    for (auto _ : state) {
        for (int level = 1; level <= LEVELS; ++level)
            stat.CalculateLeveledValue(level);
        benchmark::DoNotOptimize(observed);
    }
    state.SetItemsProcessed(state.iterations() * LEVELS);
}
BENCHMARK(BM_LevelStat)->Arg(0)->Arg(3)->Arg(10);

// Adding then removing one effect on a stat that already holds N effects and has L listeners;
// each iteration is one add and one remove (two re-processings, two notifications).
void BM_AddRemoveEffect(benchmark::State& state)
{
    AdvancedStat stat = MakeStat();
    stat.CalculateLeveledValue(25);
    std::vector<StatEffect> effects = MakeEffects(static_cast<int>(state.range(0)));
    for (StatEffect& effect : effects)
        stat.AddStatEffect(&effect);
    float observed = 0.0f;
    for (int i = 0; i < state.range(1); ++i)
        stat.AddValueChangedCallback([&observed, &stat] { observed += stat.Value(); });
    StatEffect booster(1.5f, e_CalculationMethod::Multiply);

    for (auto _ : state) {
        stat.AddStatEffect(&booster);
        stat.RemoveStatEffect(&booster);
        benchmark::DoNotOptimize(observed);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_AddRemoveEffect)->Args({0, 1})->Args({3, 1})->Args({10, 1})->Args({3, 4});

} // namespace
