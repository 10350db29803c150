#pragma once
// The names by which content files write the tower's stats and the ways an effect combines with a
// stat, for every loader that reads stat effects (cards, boosters).

#include "core/stats/effects/StatEffect.h"
#include "engine/ContentReader.h"
#include "gameplay/towers/e_TowerStats.h"

namespace Kav::Metagame::Towers {

inline constexpr Eng::ContentEnumName<e_TowerStats> TOWER_STAT_NAMES[] = {
    {"Damage", e_TowerStats::Damage},
    {"AttackSpeed", e_TowerStats::AttackSpeed},
    {"CriticalChance", e_TowerStats::CriticalChance},
    {"CriticalMultiplier", e_TowerStats::CriticalMultiplier},
    {"Range", e_TowerStats::Range},
    {"DamageOverRange", e_TowerStats::DamageOverRange},
    {"Health", e_TowerStats::Health},
    {"HealthRegen", e_TowerStats::HealthRegen},
    {"Mana", e_TowerStats::Mana},
    {"ManaRegen", e_TowerStats::ManaRegen},
    {"GoldGain", e_TowerStats::GoldGain},
    {"ExpGain", e_TowerStats::ExpGain},
    {"ExpPerLevel", e_TowerStats::ExpPerLevel},
    {"GoldPerLevel", e_TowerStats::GoldPerLevel},
    {"RicochetChance", e_TowerStats::RicochetChance},
    {"RicochetCount", e_TowerStats::RicochetCount},
    {"ReflectDamage", e_TowerStats::ReflectDamage},
    {"AbsorbDamage", e_TowerStats::AbsorbDamage},
};

inline constexpr Eng::ContentEnumName<Core::Stats::Effects::e_CalculationMethod> CALCULATION_METHOD_NAMES[] = {
    {"Add", Core::Stats::Effects::e_CalculationMethod::Add},
    {"Multiply", Core::Stats::Effects::e_CalculationMethod::Multiply},
    {"Set", Core::Stats::Effects::e_CalculationMethod::Set},
};

} // namespace Kav::Metagame::Towers
