#pragma once
// A homing arrow: the tower's shots, the volley skill and ranged enemies launch it at a target it
// always reaches (its flight follows the target's aim point frame by frame and lands when its time
// is up; hits are by arrival, not by contact). On arrival it deals its damage and either bounces on
// to the nearest enemy not yet hit in this chain (a ricochet, at a share of the damage) or goes back
// to its pool. The flight is a sequence of the projectile, on game time.
//
// Built in code (Build): a trigger sphere on the projectile layer, a trail, a flight visual and an
// impact effect as children. Pooled projectiles live under the pool's parent for the whole scene; a
// projectile made without a pool (an enemy's shot) destroys its object when it is done.

#include "core/systems/IPoolable.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "gameplay/projectiles/DamagableRef.h"
#include "gameplay/towers/TowerSettings.h"
#include "platform/Physics.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Eng {
class Engine;
class ParticleEffect;
class SphereCollider;
class TrailEffect;
} // namespace Eng

namespace Kav::Gameplay::Towers {

class Projectile : public Eng::Behaviour, public Core::Systems::IPoolable {
public:
    // The flight takes distance ÷ (speed × this).
    static constexpr float FLIGHT_SPEED_FACTOR_F = 1.3f;

    struct Parts {
        Eng::Ref<Eng::SphereCollider> Collider;
        Eng::Ref<Eng::TrailEffect> Trail;
        Eng::Ref<Eng::GameObject> ProjectileVFX; // the flight visual, shown while in flight
        Eng::Ref<Eng::ParticleEffect> ImpactVFX;
    };

    Projectile(const ProjectileSettings& settings, Parts parts);

    // A new projectile object with its parts, under parent (nullptr: a root). Not pooled until a
    // pool makes it through CreateObject.
    static Projectile* Build(Eng::Engine& engine, const ProjectileSettings& settings, Eng::Transform* parent,
                             std::string name = "Projectile");

    // Starts a flight at target. owner is the attacker the target is told about (may be null).
    // addAccumulatedDamage: the damage is added to the target's damage in flight now (launchers
    // that added it earlier pass false). A target that is gone leaves the projectile idle.
    void InitializeProjectile(IDamagable* target, IDamagable* owner, float damage, bool crit, int32_t ricochet,
                              bool addAccumulatedDamage);
    // Uniform scale of the flight visual and the impact effect; back to 1 in the pool.
    void SetProjectileScale(float scale);
    void SetCollisionMask(Platform::LayerMask mask) { m_CollisionMask = mask; }

    // IPoolable: CreateObject is called on a template and builds a sibling of the same kind.
    IPoolable* CreateObject(ReturnCallback onReturn, Parent parent) override;
    void ReturnToPool() override;

    bool IsProjectileActive() const { return m_ProjectileActive; }
    float Damage() const { return m_Damage; }
    bool Crit() const { return m_Crit; }
    int32_t Ricochet() const { return m_Ricochet; }
    float Scale() const { return m_Scale; }
    const ProjectileSettings& Settings() const { return m_Settings; }

protected:
    // After every hit, before the chain goes on.
    virtual void OnDealingDamage(IDamagable& target);
    // The object of the same kind that CreateObject and Build make.
    virtual Projectile* MakeSibling(Eng::Engine& engine, Eng::Transform* parent) const;

    static Parts BuildParts(Eng::GameObject& object, const ProjectileSettings& settings);

private:
    Eng::Sequence Flight(uint64_t flight);
    void Impact(IDamagable& target);
    void EndFlight(IDamagable* target);
    void DoRicochet(IDamagable* target);
    void FaceTowards(Eng::Vector3 point);

    ProjectileSettings m_Settings;
    Parts m_Parts;
    Platform::LayerMask m_CollisionMask;
    DamagableRef m_Target;
    DamagableRef m_Owner;
    float m_Damage = 0.0f;
    float m_Scale = 1.0f;
    bool m_ProjectileActive = false;
    bool m_Crit = false;
    int32_t m_Ricochet = 0;
    uint64_t m_Flight = 0; // a new launch ends the flight loop of the previous one
    Eng::Vector3 m_Direction;
    Eng::Vector3 m_PreviousPosition;
    std::vector<DamagableRef> m_RicochetTargets;
    ReturnCallback m_ReturnToPool;
};

} // namespace Kav::Gameplay::Towers
