#pragma once
// The kinds of enemy as quests and statistics count them.

#include <cstdint>

namespace Kav::Metagame::Enemies {

enum class e_EnemyType : int32_t {
    Skeleton = 0,
    HellDog = 1,
    Spider = 2,
    Boss = 3,
};

} // namespace Kav::Metagame::Enemies
