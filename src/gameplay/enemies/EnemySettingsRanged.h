#pragma once
// An enemy kind that shoots from afar: its attack distance is a share of the tower's range, and it
// launches a projectile instead of hitting. Owned like every EnemySettings.

#include "gameplay/enemies/EnemySettings.h"

namespace Kav::Metagame::Enemies {

class EnemySettingsRanged final : public EnemySettings {
public:
    // Attack distance as a fraction of the tower's Range value, taken at spawn.
    float RangePercentage = 0.8f;
    // Flight speed of its projectile, world units per second.
    float ProjectileSpeed = 10.0f;

    e_AttackType AttackType() const override { return e_AttackType::Ranged; }
};

} // namespace Kav::Metagame::Enemies
