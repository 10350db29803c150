#pragma once

#include <cstdint>

namespace Kav::Metagame {

// The kind of the active scene: the menu (scene 0) or a run (any other).
enum class e_GameState : int32_t {
    Menu = 0,
    Gameplay = 1,
};

} // namespace Kav::Metagame
