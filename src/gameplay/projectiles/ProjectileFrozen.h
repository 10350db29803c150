#pragma once
// The frozen arrow: a projectile that also freezes the enemy it hits. The tower sends it every few
// shots while the frozen-arrow passive is on, from a pool of its own.

#include "gameplay/projectiles/Projectile.h"

namespace Kav::Gameplay::Towers {

class ProjectileFrozen final : public Projectile {
public:
    using Projectile::Projectile;

    static ProjectileFrozen* Build(Eng::Engine& engine, const ProjectileSettings& settings, Eng::Transform* parent,
                                   std::string name = "ProjectileFrozen");

protected:
    void OnDealingDamage(IDamagable& target) override;
    Projectile* MakeSibling(Eng::Engine& engine, Eng::Transform* parent) const override;
};

} // namespace Kav::Gameplay::Towers
