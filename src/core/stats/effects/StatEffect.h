#pragma once
// One modifier of a stat's value: an operand and how it is applied. Effects are owned by whoever
// created them (a card, booster, item, super-speed setting); stats only point at them, and the same
// effect may sit in the lists of several stats. Identity matters: stats compare effects by address.
// The owner must remove an effect from every stat that holds it before destroying it.

#include <cstdint>

namespace Kav::Core::Stats::Effects {

enum class e_CalculationMethod : int32_t {
    Add = 0,
    Multiply = 1,
    Set = 2,
};

class StatEffect {
public:
    StatEffect(float value, e_CalculationMethod method) : m_Value(value), m_Method(method) {}

    // Add: operand + value; Multiply: operand × value; Set: operand; any other method: value unchanged.
    float ApplyStatEffect(float value) const;

    // Changes the operand only; the owner then calls AdvancedStat::UpdateStatEffect on each stat
    // that holds this effect.
    void UpdateStatEffect(float newValue) { m_Value = newValue; }

    float GetValue() const { return m_Value; }
    e_CalculationMethod GetMethod() const { return m_Method; }

private:
    float m_Value;
    e_CalculationMethod m_Method;
};

} // namespace Kav::Core::Stats::Effects
