/*
 * Gives the projectile a variant that freezes whatever it hits. It changes two things in the base
 * class: the hook run after each hit, and the factory for siblings, so that a pool growing through
 * CreateObject gets this type again.
 */
#include "gameplay/projectiles/ProjectileFrozen.h"

#include "engine/Engine.h"
#include "gameplay/towers/EnemyTargeting.h"

namespace Kav::Gameplay::Towers {

ProjectileFrozen* ProjectileFrozen::Build(Eng::Engine& engine, const ProjectileSettings& settings,
                                          Eng::Transform* parent, std::string name)
{
    Eng::GameObject* object = engine.CreateGameObject(std::move(name), parent);
    Parts parts = BuildParts(*object, settings);
    return object->AddComponent<ProjectileFrozen>(settings, std::move(parts));
}

Projectile* ProjectileFrozen::MakeSibling(Eng::Engine& engine, Eng::Transform* parent) const
{
    return Build(engine, Settings(), parent);
}

void ProjectileFrozen::OnDealingDamage(IDamagable& target) { ApplyFreezing(target); }

} // namespace Kav::Gameplay::Towers
