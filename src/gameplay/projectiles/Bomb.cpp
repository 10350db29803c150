/*
 * Throws a pooled bomb along an arc and damages what stands around its landing point. Three tweens
 * move the transform, one for the ground plane and two for the height, while a separate sequence
 * waits for the same flight time and then sets off the explosion. The collider plays no part in
 * the hit: the victims come from a sphere query made at the moment of the explosion. Build,
 * InitializeBomb, Explode and ReturnToPool switch the same parts on and off, so a change to one
 * usually concerns the others.
 */
#include "gameplay/projectiles/Bomb.h"

#include "engine/Engine.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/effects/TrailEffect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TweenSystem.h"
#include "gameplay/GameLayers.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/towers/EnemyTargeting.h"
#include "gameplay/towers/Tower.h"

#include <algorithm>
#include <vector>

namespace Kav::Gameplay::Towers {

namespace {

constexpr float EXPLOSION_PITCH_SPREAD_F = 0.3f;

} // namespace

Bomb::Bomb(const BombSettings& settings, Parts parts)
    : m_Settings(settings), m_Parts(std::move(parts)), m_CollisionMask(ENEMY_MASK)
{
}

// Leaves the bomb idle, with the visual hidden and the collider and trail off, until
// InitializeBomb switches them on. The Bomb component is added last because its constructor takes
// the finished parts.
Bomb* Bomb::Build(Eng::Engine& engine, const BombSettings& settings, Eng::Transform* parent, std::string name)
{
    Eng::GameObject* object = engine.CreateGameObject(std::move(name), parent);
    object->SetLayer(PROJECTILE_LAYER);
    Parts parts;
    auto* collider = object->AddComponent<Eng::SphereCollider>(settings.ColliderRadius);
    collider->SetIsTrigger(true);
    parts.Collider = collider;
    auto* trail = object->AddComponent<Eng::TrailEffect>();
    trail->SetEmitting(false);
    parts.Trail = trail;
    Eng::GameObject* visible = engine.CreateGameObject("Visual", &object->GetTransform());
    visible->SetActive(false);
    parts.BombObject = visible;
    Eng::ParticleEffectSettings smoke;
    smoke.Looping = true;
    parts.SmokeVFX = engine.CreateGameObject("Smoke", &object->GetTransform())->AddComponent<Eng::ParticleEffect>(smoke);
    Eng::ParticleEffectSettings explosion;
    explosion.Duration = settings.ExplosionDuration;
    explosion.Lifetime = settings.ExplosionLifetime;
    parts.ExplosionVFX =
        engine.CreateGameObject("Explosion", &object->GetTransform())->AddComponent<Eng::ParticleEffect>(explosion);
    collider->SetEnabled(false);
    return object->AddComponent<Bomb>(settings, std::move(parts));
}

// Makes the pool's next bomb with this one as the pattern: settings and collision mask carry over,
// so a mask set on the pattern must be set before the pool grows. The throw's own values come
// later, from InitializeBomb.
Core::Systems::IPoolable* Bomb::CreateObject(ReturnCallback onReturn, Parent parent)
{
    Bomb* created = Build(GetEngine(), m_Settings, parent);
    created->m_CollisionMask = m_CollisionMask;
    created->m_ReturnToPool = std::move(onReturn);
    return created;
}

void Bomb::InitializeBomb(IDamagable* owner, Eng::Vector3 targetPos, float damage, float range)
{
    m_Owner = owner;
    m_Damage = damage;
    m_Range = range;
    m_Thrown = true;
    // Drops a timer still waiting from an earlier throw, which would otherwise set off this one
    // too early.
    StopAllSequences();
    if (Eng::GameObject* visible = m_Parts.BombObject.Get())
        visible->SetActive(true);
    if (Eng::SphereCollider* collider = m_Parts.Collider.Get())
        collider->SetEnabled(true);
    if (Eng::ParticleEffect* smoke = m_Parts.SmokeVFX.Get())
        smoke->Play();
    if (Eng::ParticleEffect* explosion = m_Parts.ExplosionVFX.Get()) {
        explosion->Clear();
        // The effect is scaled by the blast radius, so what the player sees grows with the area
        // that is damaged.
        explosion->GetTransform().SetLocalScale(Eng::Vector3::One() * range);
    }
    if (Eng::TrailEffect* trail = m_Parts.Trail.Get()) {
        // Clears the points of the last flight, so that no streak is drawn from there to the new
        // start.
        trail->Clear();
        trail->SetEmitting(true);
    }

    Eng::Transform& transform = GetTransform();
    const Eng::Vector3 start = transform.Position();
    // The straight distance sets the time, not the longer arc: 12 units at a speed of 6 take 2
    // seconds, of which the rise gets 0.6 and the fall 1.4.
    const float duration = Eng::Vector3::Distance(start, targetPos) / m_Settings.BombSpeed;
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    // Tweens of an earlier throw would go on writing to the same transform and pull the bomb off
    // its new path.
    tweens.KillByTarget(&transform);
    Eng::Transform* moved = &transform;
    // The getters and setters run only while the transform (the tween's target) exists.
    tweens
        .To([moved] { return Eng::Vector3(moved->Position().x, 0.0f, moved->Position().z); },
            [moved](Eng::Vector3 value) {
                // Keeps the current y, as setHeight keeps x and z. That lets the ground and height
                // tweens run side by side without overwriting each other.
                moved->SetPosition(Eng::Vector3(value.x, moved->Position().y, value.z));
            },
            Eng::Vector3(targetPos.x, 0.0f, targetPos.z), duration)
        .SetEase(Eng::e_Ease::OutSine)
        .SetTarget(moved);
    const auto getHeight = [moved] { return moved->Position().y; };
    const auto setHeight = [moved](float y) {
        const Eng::Vector3 at = moved->Position();
        moved->SetPosition(Eng::Vector3(at.x, y, at.z));
    };
    // The top of the arc is measured from the start height, not from the target's. Easing out
    // slows the bomb towards the top, and the fall eases in from there.
    tweens.To(getHeight, setHeight, start.y + m_Settings.ArcHeight, RISE_SHARE_F * duration)
        .SetEase(Eng::e_Ease::OutSine)
        .SetTarget(moved);
    // Delayed by the length of the rise, so the two never write the height together. As the shares
    // add up to 1, the fall ends when the ground tween does.
    tweens.To(getHeight, setHeight, targetPos.y, FALL_SHARE_F * duration)
        .SetDelay(RISE_SHARE_F * duration)
        .SetEase(Eng::e_Ease::InSine)
        .SetTarget(moved);
    StartSequence(ExplodeAfter(duration), "Bomb.Explode");
}

Eng::Sequence Bomb::ExplodeAfter(float seconds)
{
    co_await Eng::Wait(seconds);
    Explode();
    // The explosion may emit for its whole duration, and the last particle then lives for its
    // lifetime. Returning earlier would let a new throw clear the effect while it is still
    // visible.
    co_await Eng::Wait(m_Settings.ExplosionDuration + m_Settings.ExplosionLifetime);
    ReturnToPool();
}

// Ends the flight's visuals, plays the blast and applies the damage. The bomb stays out of the
// pool until ExplodeAfter has waited for the effect.
void Bomb::Explode()
{
    if (Eng::GameObject* visible = m_Parts.BombObject.Get())
        visible->SetActive(false);
    if (Eng::ParticleEffect* smoke = m_Parts.SmokeVFX.Get())
        smoke->Stop();
    if (Eng::ParticleEffect* explosion = m_Parts.ExplosionVFX.Get())
        explosion->Play();
    if (Eng::TrailEffect* trail = m_Parts.Trail.Get())
        trail->SetEmitting(false);
    Audio::AudioManager::PlaySound(Audio::AudioClips::Explosion, EXPLOSION_PITCH_SPREAD_F);

    const std::vector<Eng::Collider*> found =
        Eng::PhysicsWorld::Of(GetEngine()).OverlapSphere(GetTransform().Position(), m_Range, m_CollisionMask);
    std::vector<IDamagable*> hit;
    for (const Eng::Collider* collider : found) {
        IDamagable* enemy = DamagableOf(*collider);
        // An enemy with several colliders turns up once for each of them; the list makes sure it
        // is damaged once.
        if (!enemy || std::find(hit.begin(), hit.end(), enemy) != hit.end())
            continue;
        hit.push_back(enemy);
        // A bomb learns whom it hits only now, so the accumulated damage is added right before the
        // damage itself, whereas a projectile can add it at launch.
        enemy->AddAcumulatedDamage(m_Damage);
        // Bomb damage is never critical. The owner is nullptr if its object has gone during the
        // flight.
        enemy->TakeDamage(m_Damage, false, m_Owner.Get());
    }
    if (Tower* tower = Tower::Instance)
        tower->TowerShakeNormal();
}

void Bomb::ReturnToPool()
{
    // Also cancels the pending explosion when the bomb is returned in mid-flight. When
    // ExplodeAfter calls this, it is that sequence's last step, so nothing is lost.
    StopAllSequences();
    m_Thrown = false;
    if (Eng::GameObject* visible = m_Parts.BombObject.Get())
        visible->SetActive(false);
    if (Eng::SphereCollider* collider = m_Parts.Collider.Get())
        collider->SetEnabled(false);
    if (Eng::ParticleEffect* smoke = m_Parts.SmokeVFX.Get())
        smoke->Stop();
    // Comes last, when the bomb is idle again, since the pool may hand it out from here on.
    if (m_ReturnToPool)
        m_ReturnToPool(this);
}

} // namespace Kav::Gameplay::Towers
