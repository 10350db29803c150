#include "gameplay/towers/EnemyTargeting.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/run/IDamagable.h"

namespace Kav::Gameplay::Towers {

IDamagable* DamagableOf(const Eng::Collider& collider)
{
    return collider.GetGameObject().GetComponentInParent<IDamagable>();
}

bool CanBeAttacked(const IDamagable& target)
{
    if (const auto* enemy = dynamic_cast<const Enemies::Enemy*>(&target))
        return enemy->CanBeAttacked();
    return target.IsAlive();
}

void PushBack(IDamagable& target, float distance)
{
    if (auto* enemy = dynamic_cast<Enemies::Enemy*>(&target))
        enemy->PushBack(distance);
}

void ApplyFreezing(IDamagable& target)
{
    if (auto* enemy = dynamic_cast<Enemies::Enemy*>(&target))
        enemy->ApplyFreezing();
}

} // namespace Kav::Gameplay::Towers
