#pragma once
// What can take damage: the tower and the enemies. Implementers are scene objects; callers hold
// them only for the current frame (or through the implementer's Ref).

namespace Eng {
class Transform;
struct Vector3;
} // namespace Eng

namespace Kav::Gameplay {

class IDamagable {
public:
    virtual ~IDamagable() = default;

    // attacker may be null (an effect without a source).
    virtual void TakeDamage(float damage, bool crit, IDamagable* attacker) = 0;
    virtual Eng::Transform& GetTransform() const = 0;
    // The world point projectiles aim at.
    virtual Eng::Vector3 GetProjectileTargetPosition() const = 0;
    // Damage already on its way, for targeting.
    virtual void AddAcumulatedDamage(float damage) = 0;
    virtual bool IsAlive() const = 0;
};

} // namespace Kav::Gameplay
