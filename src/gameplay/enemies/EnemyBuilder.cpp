/*
 * Assembles an enemy's object from its settings: components on the root, then child objects for
 * the aim point and the effects. The references are gathered in Enemy::Parts and handed over at
 * the end, so InitializeEnemy can use them afterwards. Enemies and dummies share one template and
 * differ only in the component added last.
 */
#include "gameplay/enemies/EnemyBuilder.h"

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/effects/MaterialProperties.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/GameLayers.h"
#include "gameplay/enemies/EnemyAnimations.h"
#include "gameplay/enemies/EnemyDummy.h"
#include "gameplay/enemies/EnemySettings.h"

namespace Kav::Gameplay::Enemies {

namespace {

template <class T>
T* Build(Eng::Engine& engine, const Metagame::Enemies::EnemySettings& kind, Eng::Transform* parent)
{
    Eng::GameObject* object = engine.CreateGameObject(kind.Name, parent);
    // The critical explosion searches the layer of the enemy it starts from, so enemies must share
    // one to be found.
    object->SetLayer(ENEMY_LAYER);
    Eng::Transform& root = object->GetTransform();

    Enemy::Parts parts;
    // Raising the centre by the radius rests the sphere on the object's origin: a radius of 0.5
    // spans heights 0 to 1.
    parts.Collider = object->AddComponent<Eng::SphereCollider>(kind.ColliderRadius,
                                                              Eng::Vector3(0.0f, kind.ColliderRadius, 0.0f));
    // Created first, because EnemyAnimations takes it in its constructor.
    auto* animator = object->AddComponent<Eng::Animator>(kind.Animator);
    parts.Animations = object->AddComponent<EnemyAnimations>(animator);
    parts.Material = object->AddComponent<Eng::MaterialProperties>();
    parts.HitSounds = kind.HitSounds;
    parts.AdditionalStopingDistance = kind.AdditionalStopingDistance;
    parts.RunCycleSpeed = kind.RunCycleSpeed;

    Eng::GameObject* target = engine.CreateGameObject("ProjectileTarget", &root);
    target->GetTransform().SetLocalPosition({0.0f, kind.ProjectileTargetHeight, 0.0f});
    parts.ProjectileTarget = &target->GetTransform();
    parts.ExpBurstPoint = &target->GetTransform();

    Eng::ParticleEffectSettings snowflake;
    // Loops because freezing lasts until the enemy stops the effect.
    snowflake.Looping = true;
    parts.FrozenVFX = engine.CreateGameObject("FrozenVFX", &root)->AddComponent<Eng::ParticleEffect>(snowflake);
    parts.SpawnVFX = engine.CreateGameObject("SpawnVFX", &root)->AddComponent<Eng::ParticleEffect>();

    T* enemy = object->AddComponent<T>();
    enemy->SetParts(std::move(parts));
    return enemy;
}

} // namespace

Enemy* BuildEnemyObject(Eng::Engine& engine, const Metagame::Enemies::EnemySettings& kind, Eng::Transform* parent)
{
    return Build<Enemy>(engine, kind, parent);
}

EnemyDummy* BuildEnemyDummyObject(Eng::Engine& engine, const Metagame::Enemies::EnemySettings& kind,
                                  Eng::Transform* parent)
{
    return Build<EnemyDummy>(engine, kind, parent);
}

} // namespace Kav::Gameplay::Enemies
