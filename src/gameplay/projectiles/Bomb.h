#pragma once
// A bomb of the bomb skill: thrown from the tower's muzzle in an arc to a point, it explodes there
// and damages every enemy within its blast radius, then goes back to its pool once its explosion
// effect is over. The throw is tweened and the explosion timed on game time.
//
// Built in code (Build): a trigger sphere on the projectile layer, a trail, the visible bomb, a
// smoke and an explosion effect as children. Lives under the tower's projectile parent.

#include "core/systems/IPoolable.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "gameplay/projectiles/DamagableRef.h"
#include "gameplay/towers/TowerSettings.h"
#include "platform/Physics.h"

#include <string>

namespace Eng {
class Engine;
class ParticleEffect;
class SphereCollider;
class TrailEffect;
} // namespace Eng

namespace Kav::Gameplay::Towers {

class Bomb final : public Eng::Behaviour, public Core::Systems::IPoolable {
public:
    // Of the flight time: the rise, then the fall.
    static constexpr float RISE_SHARE_F = 0.3f;
    static constexpr float FALL_SHARE_F = 0.7f;

    struct Parts {
        Eng::Ref<Eng::SphereCollider> Collider;
        Eng::Ref<Eng::TrailEffect> Trail;
        Eng::Ref<Eng::GameObject> BombObject;
        Eng::Ref<Eng::ParticleEffect> SmokeVFX;
        Eng::Ref<Eng::ParticleEffect> ExplosionVFX;
    };

    Bomb(const BombSettings& settings, Parts parts);

    static Bomb* Build(Eng::Engine& engine, const BombSettings& settings, Eng::Transform* parent,
                       std::string name = "Bomb");

    // Throws the bomb from where it stands to targetPos; it explodes on arrival with damage for
    // every enemy within range (the blast radius). owner is the attacker the enemies are told about.
    void InitializeBomb(IDamagable* owner, Eng::Vector3 targetPos, float damage, float range);
    void SetCollisionMask(Platform::LayerMask mask) { m_CollisionMask = mask; }

    IPoolable* CreateObject(ReturnCallback onReturn, Parent parent) override;
    void ReturnToPool() override;

    bool IsThrown() const { return m_Thrown; }
    float Range() const { return m_Range; }

private:
    Eng::Sequence ExplodeAfter(float seconds);
    void Explode();

    BombSettings m_Settings;
    Parts m_Parts;
    Platform::LayerMask m_CollisionMask;
    DamagableRef m_Owner;
    float m_Damage = 0.0f;
    float m_Range = 0.0f;
    bool m_Thrown = false;
    ReturnCallback m_ReturnToPool;
};

} // namespace Kav::Gameplay::Towers
