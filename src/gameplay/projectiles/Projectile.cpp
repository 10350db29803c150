/*
 * Flies a pooled projectile to a target that may move, applies the damage on arrival and, while
 * ricochets are left, sends the same object on to the next enemy. InitializeProjectile starts a
 * Flight sequence, which leads through Impact and EndFlight either to DoRicochet, and so back to
 * InitializeProjectile, or to ReturnToPool. The hit is decided by time and not by the collider.
 * m_ProjectileActive and the flight number m_Flight tell a sequence left over from an earlier
 * launch that it must stop.
 */
#include "gameplay/projectiles/Projectile.h"

#include "core/systems/Rounding.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/effects/TrailEffect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/GameLayers.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/towers/EnemyTargeting.h"

#include <algorithm>

namespace Kav::Gameplay::Towers {

using Audio::AudioClips;
using Audio::AudioManager;

namespace {

constexpr float IMPACT_PITCH_SPREAD_F = 0.2f;

} // namespace

Projectile::Projectile(const ProjectileSettings& settings, Parts parts)
    : m_Settings(settings), m_Parts(std::move(parts)), m_CollisionMask(ENEMY_MASK)
{
}

// Makes the parts without adding a Projectile, so the component can be added afterwards with the
// finished parts. All of them start switched off until InitializeProjectile.
Projectile::Parts Projectile::BuildParts(Eng::GameObject& object, const ProjectileSettings& settings)
{
    Eng::Engine& engine = object.GetEngine();
    object.SetLayer(PROJECTILE_LAYER);
    Parts parts;
    auto* collider = object.AddComponent<Eng::SphereCollider>(settings.ColliderRadius);
    collider->SetIsTrigger(true);
    collider->SetEnabled(false);
    parts.Collider = collider;
    auto* trail = object.AddComponent<Eng::TrailEffect>();
    trail->SetTime(settings.TrailTime);
    trail->SetEmitting(false);
    parts.Trail = trail;

    Eng::GameObject* visual = engine.CreateGameObject("Visual", &object.GetTransform());
    visual->SetActive(false);
    parts.ProjectileVFX = visual;

    Eng::ParticleEffectSettings impact;
    impact.Duration = settings.ImpactDuration;
    parts.ImpactVFX = engine.CreateGameObject("Impact", &object.GetTransform())->AddComponent<Eng::ParticleEffect>(impact);
    return parts;
}

Projectile* Projectile::Build(Eng::Engine& engine, const ProjectileSettings& settings, Eng::Transform* parent,
                              std::string name)
{
    Eng::GameObject* object = engine.CreateGameObject(std::move(name), parent);
    Parts parts = BuildParts(*object, settings);
    return object->AddComponent<Projectile>(settings, std::move(parts));
}

Projectile* Projectile::MakeSibling(Eng::Engine& engine, Eng::Transform* parent) const
{
    return Build(engine, m_Settings, parent);
}

// Copies settings and collision mask from this projectile, which acts as the pool's pattern.
// Target, owner and damage are set by each launch.
Core::Systems::IPoolable* Projectile::CreateObject(ReturnCallback onReturn, Parent parent)
{
    Projectile* created = MakeSibling(GetEngine(), parent);
    created->m_CollisionMask = m_CollisionMask;
    created->m_ReturnToPool = std::move(onReturn);
    return created;
}

// Starts a flight from wherever the object stands, both for a fresh shot and for each ricochet. It
// must therefore set again everything that EndFlight or ReturnToPool switched off, and it leaves
// m_RicochetTargets alone, because a ricochet still needs the list.
void Projectile::InitializeProjectile(IDamagable* target, IDamagable* owner, float damage, bool crit,
                                      int32_t ricochet, bool addAccumulatedDamage)
{
    if (Eng::GameObject* visual = m_Parts.ProjectileVFX.Get())
        visual->SetActive(true);
    if (Eng::SphereCollider* collider = m_Parts.Collider.Get())
        collider->SetEnabled(true);
    m_Target = target;
    m_Owner = owner;
    m_Damage = damage;
    m_Crit = crit;
    m_Ricochet = ricochet;
    m_ProjectileActive = true;
    m_PreviousPosition = GetTransform().Position();
    m_Direction = GetTransform().Forward().Normalized();
    if (Eng::TrailEffect* trail = m_Parts.Trail.Get()) {
        trail->Clear();
        trail->SetEmitting(true);
    }
    if (!target) {
        Eng::Log::Warning("Projectile launched without a target; returned");
        // The parts are already on at this point; ReturnToPool switches them off again. Without a
        // pool it destroys the object, so the caller cannot count on it after a launch with no
        // target.
        m_ProjectileActive = false;
        ReturnToPool();
        return;
    }
    FaceTowards(target->GetProjectileTargetPosition());
    // Added at launch, before the hit lands. The flag lets a caller leave it out, while ricochets
    // always ask for it.
    if (addAccumulatedDamage)
        target->AddAcumulatedDamage(damage);
    // The new number outdates any older Flight. Without it, a sequence from before a quick return
    // and relaunch would see m_ProjectileActive set again and move the projectile too.
    StartSequence(Flight(++m_Flight), "Projectile.Flight");
}

// Scales the visual and the impact effect, not the object itself, so the collider keeps its
// radius. The scale lasts until ReturnToPool sets it back to 1.
void Projectile::SetProjectileScale(float scale)
{
    m_Scale = scale;
    const Eng::Vector3 uniform = Eng::Vector3::One() * scale;
    if (Eng::GameObject* visual = m_Parts.ProjectileVFX.Get())
        visual->GetTransform().SetLocalScale(uniform);
    if (Eng::ParticleEffect* impact = m_Parts.ImpactVFX.Get())
        impact->GetTransform().SetLocalScale(uniform);
}

Eng::Sequence Projectile::Flight(uint64_t flight)
{
    Eng::Transform& transform = GetTransform();
    m_PreviousPosition = transform.Position();
    // If the target is already gone, the aim is the start itself: the duration is 0 and the flight
    // ends on the next frame.
    Eng::Vector3 aim = m_Target.Get() ? m_Target.Get()->GetProjectileTargetPosition() : m_PreviousPosition;
    const Eng::Vector3 start = transform.Position();
    // Fixed once from the distance at launch. A target that runs away does not delay the hit; the
    // projectile covers the extra way in the same time.
    const float duration = Eng::Vector3::Distance(start, aim) / (m_Settings.ProjectileSpeed * FLIGHT_SPEED_FACTOR_F);
    float elapsed = 0.0f;
    while (true) {
        co_await Eng::NextFrame();
        // During the wait the projectile may have been returned or launched again, so this check
        // has to come before anything is moved.
        if (m_Flight != flight || !m_ProjectileActive)
            co_return;
        elapsed += GetEngine().DeltaTime();
        // A target that is gone leaves its last aim point as the landing place.
        if (IDamagable* target = m_Target.Get())
            aim = target->GetProjectileTargetPosition();
        if (elapsed >= duration)
            break;
        // Interpolates from the fixed start to the present aim, not from the last position.
        // Halfway in time, an aim 10 units away puts it at 5; if the aim has moved to 12 by then,
        // it is at 6.
        const Eng::Vector3 position = start + (aim - start) * Eng::Clamp01(elapsed / duration);
        // Turned before the move, so the direction is taken from the previous position to the new
        // aim.
        FaceTowards(aim);
        transform.SetPosition(position);
        m_PreviousPosition = position;
    }
    // The loop breaks without placing the last step, so the projectile is put exactly on the aim.
    // DoRicochet searches around this point.
    transform.SetPosition(aim);
    if (IDamagable* target = m_Target.Get()) {
        Impact(*target);
        co_return;
    }
    // With no target left the impact effect still plays, but no damage is dealt and no ricochet
    // follows.
    EndFlight(nullptr);
}

void Projectile::Impact(IDamagable& target)
{
    // The damage comes before OnDealingDamage, so the hook sees a target that has already been
    // hit.
    target.TakeDamage(m_Damage, m_Crit, m_Owner.Get());
    OnDealingDamage(target);
    AudioManager::PlaySound(AudioClips::ArrowImpact, IMPACT_PITCH_SPREAD_F);
    if (m_Crit)
        AudioManager::PlaySound(AudioClips::CriticalHit, IMPACT_PITCH_SPREAD_F);
    // The hit may have destroyed the target's object this frame; it still exists until the frame
    // ends, so the chain can tell it apart from the others.
    EndFlight(&target);
}

// Does nothing here; Impact calls it between the damage and the end of the flight.
void Projectile::OnDealingDamage(IDamagable& /*target*/) {}

void Projectile::EndFlight(IDamagable* target)
{
    // The damage or the hook in Impact may already have returned the projectile; going on would
    // return it to the pool twice.
    if (!m_ProjectileActive)
        return;
    if (Eng::GameObject* visual = m_Parts.ProjectileVFX.Get())
        visual->SetActive(false);
    m_ProjectileActive = false;
    if (Eng::ParticleEffect* impact = m_Parts.ImpactVFX.Get())
        impact->Play();
    if (m_Ricochet <= 0 || !target) {
        ReturnToPool();
        return;
    }
    DoRicochet(target);
}

// Picks the nearest enemy in range that this chain has not hit yet and relaunches towards it with
// less damage. It runs inside the old Flight, which ends as soon as the call returns.
void Projectile::DoRicochet(IDamagable* target)
{
    // A dead target is not recorded; the search below leaves it out by comparing with target. A
    // living one must be remembered, or a later bounce could come back to it.
    if (target->IsAlive() && std::find(m_RicochetTargets.begin(), m_RicochetTargets.end(), target) == m_RicochetTargets.end())
        m_RicochetTargets.emplace_back(target);

    const Eng::Vector3 here = GetTransform().Position();
    std::vector<Eng::Collider*> found =
        Eng::PhysicsWorld::Of(GetEngine()).OverlapSphere(here, m_Settings.RicochetRange, m_CollisionMask);
    // Squared distances sort in the same order as real ones and save the square root. Being
    // stable, the sort keeps the query's order for enemies at equal distance.
    std::stable_sort(found.begin(), found.end(), [here](const Eng::Collider* a, const Eng::Collider* b) {
        return (a->GetTransform().Position() - here).SqrMagnitude() < (b->GetTransform().Position() - here).SqrMagnitude();
    });
    IDamagable* next = nullptr;
    for (const Eng::Collider* collider : found) {
        IDamagable* candidate = DamagableOf(*collider);
        if (candidate && candidate != target &&
            std::find(m_RicochetTargets.begin(), m_RicochetTargets.end(), candidate) == m_RicochetTargets.end()) {
            next = candidate;
            break;
        }
    }

    --m_Ricochet;
    // Halves round to the even neighbour. With a factor of 0.5, a damage of 5 gives 2.5 and so 2,
    // while 1 gives 0.5 and so 0, which ends the chain even if an enemy is near.
    const float damage =
        static_cast<float>(Core::Systems::RoundHalfEven(m_Damage * m_Settings.RicochetDamageFactor));
    if (next && damage > 0.0f) {
        // The reduced damage becomes m_Damage, so the factor applies again at each bounce. The
        // critical flag carries over unchanged.
        InitializeProjectile(next, m_Owner.Get(), damage, m_Crit, m_Ricochet, true);
        return;
    }
    m_Ricochet = 0;
    ReturnToPool();
}

void Projectile::FaceTowards(Eng::Vector3 point)
{
    const Eng::Vector3 direction = point - GetTransform().Position();
    // Closer than 0.0001 units (the square of that is 1e-8) there is no usable direction, so the
    // rotation is kept.
    if (direction.SqrMagnitude() > 1e-8f)
        GetTransform().SetRotation(Eng::Quaternion::LookRotation(direction.Normalized()));
}

// Puts the projectile back to its idle state from any point of its flight. A running Flight is not
// stopped here but sees m_ProjectileActive cleared on its next frame and ends.
void Projectile::ReturnToPool()
{
    SetProjectileScale(1.0f);
    m_ProjectileActive = false;
    m_Target.Reset();
    // The list belongs to one chain of ricochets; if kept, the next shot could not bounce to these
    // enemies.
    m_RicochetTargets.clear();
    if (Eng::GameObject* visual = m_Parts.ProjectileVFX.Get())
        visual->SetActive(false);
    if (Eng::SphereCollider* collider = m_Parts.Collider.Get())
        collider->SetEnabled(false);
    if (Eng::TrailEffect* trail = m_Parts.Trail.Get())
        trail->SetEmitting(false);
    // Reached only after the reset is complete, because the pool may launch the projectile again
    // from here on.
    if (m_ReturnToPool) {
        m_ReturnToPool(this);
        return;
    }
    // Nobody reuses a projectile made without a pool.
    GetEngine().Destroy(&GetGameObject());
}

} // namespace Kav::Gameplay::Towers
