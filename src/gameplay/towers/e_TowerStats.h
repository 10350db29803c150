#pragma once
// The identity of a tower stat; its number is also the save slot of the stat's level.

#include <cstdint>

namespace Kav::Metagame::Towers {

enum class e_TowerStats : int32_t {
    Damage = 0,
    AttackSpeed = 1,
    CriticalChance = 2,
    CriticalMultiplier = 3,
    Range = 4,
    DamageOverRange = 5,
    Health = 6,
    HealthRegen = 7,
    Mana = 8,
    ManaRegen = 9,
    GoldGain = 10,
    ExpGain = 11,
    ExpPerLevel = 12,
    GoldPerLevel = 13,
    RicochetChance = 14,
    RicochetCount = 15,
    ReflectDamage = 16,
    AbsorbDamage = 17,
};

// Stats 0 to 13 are upgradable and have a saved level; 14 to 17 change only through effects.
inline constexpr int32_t UPGRADABLE_TOWER_STAT_COUNT = 14;
inline constexpr int32_t TOWER_STAT_COUNT = 18;

} // namespace Kav::Metagame::Towers
