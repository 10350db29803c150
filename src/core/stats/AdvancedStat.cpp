/*
 * Computes a stat in two stages: CalculateLeveledValue derives m_Value from the level, and
 * ProcessStatEffects runs the effect list over it into m_AffectedValue and notifies the listeners.
 * Effect changes repeat only the second stage, so m_Value stays free of effects and removing one
 * needs no reverse calculation. Value picks between the two results by whether the list holds
 * anything.
 */
#include "core/stats/AdvancedStat.h"

#include "core/systems/Rounding.h"

#include <algorithm>
#include <cassert>
#include <math.h>

namespace Kav::Core::Stats {

using Effects::StatEffect;

float AdvancedStat::Value() const { return HasStatEffect() ? m_AffectedValue : m_Value; }

// With BaseValue 100, PerLevelValue 0.1 and level 3, steps is 2: Percentage gives 120, Add gives
// 100.2, and Exponentional with Exponent 2 gives 100 + 20 squared = 500. Levels below 1 count as
// 1. An unknown rule keeps the previous m_Value, yet effects and listeners still run.
void AdvancedStat::CalculateLeveledValue(int32_t level)
{
    const int32_t requested = level > 1 ? level : 1;
    m_Level = MaxLevel > 0 && requested > MaxLevel ? MaxLevel : requested;
    // The uncapped level drives the formula: a level above the cap yields the uncapped value.
    const float steps = static_cast<float>(requested - 1);

    bool computed = true;
    float result = 0.0f;
    switch (Calculation) {
    case e_Calculation::Percentage: result = BaseValue + BaseValue * PerLevelValue * steps; break;
    case e_Calculation::Add: result = BaseValue + PerLevelValue * steps; break;
    case e_Calculation::Exponentional:
        result = BaseValue + powf(BaseValue * PerLevelValue * steps, Exponent); // single precision
        break;
    default: computed = false; break;
    }
    if (computed) {
        const float rounded = RoundNumber(result);
        // The minimum applies after rounding, so MinValue itself is not rounded, and before the
        // effects, which may take the final value below it.
        m_Value = rounded > MinValue ? rounded : MinValue;
    }
    ProcessStatEffects();
}

AdvancedStat AdvancedStat::CopyFromStat(const AdvancedStat& copyFrom, float perLevelMultiplier,
                                        float baseValueMultiplier)
{
    AdvancedStat stat;
    stat.BaseValue = baseValueMultiplier == 1.0f ? copyFrom.BaseValue : copyFrom.BaseValue * baseValueMultiplier;
    stat.PerLevelValue =
        perLevelMultiplier == 1.0f ? copyFrom.PerLevelValue : copyFrom.PerLevelValue * perLevelMultiplier;
    stat.Exponent = copyFrom.Exponent;
    stat.Calculation = copyFrom.Calculation;
    stat.Rounded = copyFrom.Rounded;
    stat.MinValue = copyFrom.MinValue;
    stat.MaxLevel = copyFrom.MaxLevel;
    return stat;
}

void AdvancedStat::AddStatEffect(StatEffect* effect)
{
    assert(effect && "AdvancedStat::AddStatEffect: null effect");
    if (!effect)
        return;
    if (!m_StatEffects)
        m_StatEffects = std::make_shared<StatEffectList>();
    if (std::find(m_StatEffects->begin(), m_StatEffects->end(), effect) != m_StatEffects->end())
        return;
    m_StatEffects->push_back(effect);
    ProcessStatEffects();
}

void AdvancedStat::RemoveStatEffect(StatEffect* effect)
{
    if (!m_StatEffects)
        return;
    const auto found = std::find(m_StatEffects->begin(), m_StatEffects->end(), effect);
    // One erase is enough because AddStatEffect refuses duplicates.
    if (found != m_StatEffects->end())
        m_StatEffects->erase(found);
    ProcessStatEffects();
}

void AdvancedStat::UpdateStatEffect(StatEffect* effect)
{
    if (m_StatEffects && std::find(m_StatEffects->begin(), m_StatEffects->end(), effect) != m_StatEffects->end())
        ProcessStatEffects();
}

void AdvancedStat::ClearStatEffects()
{
    if (!m_StatEffects)
        return;
    m_StatEffects->clear();
    ProcessStatEffects();
}

// m_AffectedValue is not touched, so a newly shared list with effects shows in Value only after a
// recomputation such as CalculateLeveledValue. Later additions through either stat reach both
// lists, but only the stat that was called recomputes and notifies.
void AdvancedStat::CopyStatEffects(const AdvancedStat& copyFrom) { m_StatEffects = copyFrom.m_StatEffects; }

void AdvancedStat::AddValueChangedCallback(const ValueChangedCallback& callback)
{
    m_ValueChangedCallback.Add(callback);
    m_ValueChangedCallback.Invoke();
}

void AdvancedStat::SetValueChangedCallback(const ValueChangedCallback& callback)
{
    m_ValueChangedCallback.Clear();
    if (!callback)
        return;
    m_ValueChangedCallback.Add(callback);
    callback();
}

void AdvancedStat::RemoveValueChangedCallback(const ValueChangedCallback& callback)
{
    m_ValueChangedCallback.Remove(callback);
}

// Listeners are notified even when there is no list or the value came out unchanged.
void AdvancedStat::ProcessStatEffects()
{
    if (m_StatEffects) {
        // Strict insertion order: each effect sees the result of the ones before it.
        float affected = m_Value;
        // Order matters: from 10, adding 5 and then doubling gives 30, while doubling first gives
        // 25.
        for (const StatEffect* effect : *m_StatEffects)
            affected = effect->ApplyStatEffect(affected);
        // Rounding happens once, after the last effect, so fractions carry between effects. An
        // emptied list passes m_Value through as it is.
        m_AffectedValue = m_StatEffects->empty() ? affected : RoundNumber(affected);
    }
    m_ValueChangedCallback.Invoke();
}

float AdvancedStat::RoundNumber(float value) const
{
    const double rounded = Rounded ? Systems::RoundHalfEven(value) : Systems::RoundHalfEvenTwoDecimals(value);
    return static_cast<float>(rounded);
}

} // namespace Kav::Core::Stats
