#pragma once
// The buff effects the tower shows while a temporary stat-buff skill runs.

#include <cstdint>

namespace Kav::Gameplay::Towers {

enum class e_VFXBuffType : int32_t {
    None = 0,
    AttackSpeed = 1,
    CriticalChance = 2,
    Ricochet = 3,
};

} // namespace Kav::Gameplay::Towers
