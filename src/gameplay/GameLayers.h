#pragma once
// The physics layers of the run scene, shared by everything that puts colliders in it or queries
// them: the ground, the enemies, the tower, the projectiles and the dropped coins. A game object's
// layer is its colliders' layer (Eng::GameObject::SetLayer); queries take masks of these.
//
// Enemy colliders are solid (not triggers): the tower's range sphere and the projectiles are the
// triggers that notice them, and enemies crowding each other make no trigger pairs.

#include "platform/Physics.h"

namespace Kav::Gameplay {

// Bit 3 is the gameplay settings' GroundLayer mask (8) in content/gameplay.json.
inline constexpr int GROUND_LAYER = 3;
inline constexpr int ENEMY_LAYER = 9;
inline constexpr int TOWER_LAYER = 10;
inline constexpr int PROJECTILE_LAYER = 11;
inline constexpr int COIN_LAYER = 12;

inline constexpr Platform::LayerMask GROUND_MASK = Platform::LayerMask::Of(GROUND_LAYER);
inline constexpr Platform::LayerMask ENEMY_MASK = Platform::LayerMask::Of(ENEMY_LAYER);
inline constexpr Platform::LayerMask TOWER_MASK = Platform::LayerMask::Of(TOWER_LAYER);
inline constexpr Platform::LayerMask PROJECTILE_MASK = Platform::LayerMask::Of(PROJECTILE_LAYER);
inline constexpr Platform::LayerMask COIN_MASK = Platform::LayerMask::Of(COIN_LAYER);

} // namespace Kav::Gameplay
