#pragma once
// The inline sprites of the interface's rich text that the upgrade panel writes into its prices.

#include <cstdint>
#include <string>

namespace Kav::Gameplay::GUI {

inline constexpr int32_t EXP_SPRITE_INDEX = 0;
inline constexpr int32_t GOLD_SPRITE_INDEX = 1;

// "<sprite=N>"
inline std::string SpriteTag(int32_t index) { return "<sprite=" + std::to_string(index) + ">"; }

} // namespace Kav::Gameplay::GUI
