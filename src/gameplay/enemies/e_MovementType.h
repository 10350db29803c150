#pragma once
// How an enemy reaches the tower: walking on the ground or flying just above it.

#include <cstdint>

namespace Kav::Metagame::Enemies {

enum class e_MovementType : int32_t {
    Ground = 0,
    Air = 1,
};

} // namespace Kav::Metagame::Enemies
