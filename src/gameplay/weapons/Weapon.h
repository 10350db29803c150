#pragma once
// One rotating weapon of the ring around the tower. An enemy touching it (a trigger notice from
// the physics step) is booked for a share of the tower's damage at once and hit a moment later, if
// it still exists. Made by WeaponManager; the tower is the attacker it reports.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/ITriggerListener.h"
#include "gameplay/projectiles/DamagableRef.h"

namespace Eng {
class ParticleEffect;
}

namespace Kav::Gameplay::Towers::Weapons {

class Weapon final : public Eng::Behaviour, public Eng::ITriggerListener {
public:
    // The graphics' resting tilt.
    static constexpr Eng::Quaternion MOVE_ROTATION{-0.7f, 0.0f, 0.0f, 0.7f};

    Weapon(Eng::Ref<Eng::Transform> graphics, Eng::Ref<Eng::ParticleEffect> impactVFX, float damageDelay);

    // damage: the share of the tower's Damage value each hit deals.
    void InitializeWeapon(float damage);
    float DamageShare() const { return m_Damage; }

    void OnTriggerEnter(Eng::Collider& other) override;

private:
    Eng::Sequence HitAfterDelay(DamagableRef target, float damage);

    Eng::Ref<Eng::Transform> m_WeaponGraphics;
    Eng::Ref<Eng::ParticleEffect> m_ImpactVFX;
    float m_Damage = 0.0f;
    float m_DamageDelay;
};

} // namespace Kav::Gameplay::Towers::Weapons
