/*
 * Combines one stored operand with the value passed in, so the order of several effects matters.
 */
#include "core/stats/effects/StatEffect.h"

namespace Kav::Core::Stats::Effects {

float StatEffect::ApplyStatEffect(float value) const
{
    switch (m_Method) {
    case e_CalculationMethod::Add: return m_Value + value;
    case e_CalculationMethod::Multiply: return m_Value * value;
    case e_CalculationMethod::Set: return m_Value;
    }
    // Reached only by a method value outside the enum.
    return value;
}

} // namespace Kav::Core::Stats::Effects
