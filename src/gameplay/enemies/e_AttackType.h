#pragma once
// How an enemy hurts the tower: a hit from close by, or a projectile from its attack distance.

#include <cstdint>

namespace Kav::Metagame::Enemies {

enum class e_AttackType : int32_t {
    Melee = 0,
    Ranged = 1,
};

} // namespace Kav::Metagame::Enemies
