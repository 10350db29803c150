/*
 * Builds the tower's object tree under one root: trigger sphere, camera anchors, bodies, launcher,
 * projectile templates, range ring, weapons and effects. Small helpers each create a child under a
 * given parent, while the settings supply offsets, sizes and colours. As parts are made, their
 * pointers are collected in one SceneReferences. That structure is moved into the Tower component,
 * which is added last because it needs the finished set.
 */
#include "gameplay/towers/TowerBuilder.h"

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/effects/LineEffect.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/GameLayers.h"
#include "gameplay/projectiles/Bomb.h"
#include "gameplay/projectiles/Projectile.h"
#include "gameplay/projectiles/ProjectileFrozen.h"
#include "gameplay/run/RunContent.h"
#include "gameplay/towers/RangeCircle2D.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerAnimations.h"
#include "gameplay/towers/TowerGraphics.h"
#include "gameplay/towers/TowerSettings.h"
#include "gameplay/weapons/WeaponManager.h"

#include <string>

namespace Kav::Gameplay::Towers {

namespace {

// The offset is in the parent's space; leaving it out puts the child on the parent's origin.
Eng::Transform* Child(Eng::Engine& engine, const char* name, Eng::Transform& parent, Eng::Vector3 local = {})
{
    Eng::Transform& transform = engine.CreateGameObject(name, &parent)->GetTransform();
    transform.SetLocalPosition(local);
    return &transform;
}

// Looping is the one setting changed from the effect's defaults. The bubble and the three buffs
// pass true because they last for a while; the others play once.
Eng::ParticleEffect* Effect(Eng::Engine& engine, const char* name, Eng::Transform& parent, bool looping = false)
{
    Eng::ParticleEffectSettings settings;
    settings.Looping = looping;
    return engine.CreateGameObject(name, &parent)->AddComponent<Eng::ParticleEffect>(settings);
}

TowerGraphics* Body(Eng::Engine& engine, const std::string& name, Eng::Transform& parent, const TowerBodySettings& body)
{
    Eng::GameObject* object = engine.CreateGameObject(name, &parent);
    // The seat is a child of the body, so it follows the body: a LauncherHeight of 3 puts it 3
    // units above the body's origin.
    Eng::Transform* seat = Child(engine, "LauncherSeat", object->GetTransform(), {0.0f, body.LauncherHeight, 0.0f});
    auto* graphics = object->AddComponent<TowerGraphics>(seat);
    // Bodies start hidden, and TowerGraphics::Show(true) has to be called on the one that is
    // wanted.
    object->SetActive(false);
    return graphics;
}

} // namespace

// Passes on a reference into content rather than a copy, so the pointer the tower gets stays good
// for as long as content does.
Tower* BuildTower(Eng::Engine& engine, const RunContent& content) { return BuildTower(engine, content.Tower); }

Tower* BuildTower(Eng::Engine& engine, const TowerSettings& settings)
{
    Eng::GameObject* object = engine.CreateGameObject("Tower");
    object->SetLayer(TOWER_LAYER);
    Eng::Transform& root = object->GetTransform();
    Tower::SceneReferences parts;

    // The radius starts at 0 because the settings hold no range for it; the range is a tower stat.
    auto* range = object->AddComponent<Eng::SphereCollider>(0.0f);
    range->SetIsTrigger(true);
    parts.RangeCollider = range;

    // The anchor carries the configured offset and the target sits at its origin, so moving the
    // anchor takes the target along.
    Eng::Transform* anchor = Child(engine, "CameraTargets", root, settings.CameraTargetPosition);
    parts.CameraTargets = anchor;
    parts.CameraTarget = Child(engine, "CameraTarget", *anchor);
    parts.PlayerObjects = Child(engine, "PlayerObjects", root);
    parts.ProjectilePosition = Child(engine, "ProjectilePosition", root, settings.ProjectilePosition);

    Eng::Transform* bodies = Child(engine, "Bodies", root);
    // Bodies keep the order of the settings, so index 0 is "Tower0" in both lists.
    for (std::size_t i = 0; i < settings.TowerBodies.size(); ++i)
        parts.TowersGraphics.emplace_back(Body(engine, "Tower" + std::to_string(i), *bodies, settings.TowerBodies[i]));
    parts.CartGraphics = Body(engine, "Cart", *bodies, settings.CartBody);
    parts.ShipGraphics = Body(engine, "Ship", *bodies, settings.ShipBody);

    Eng::GameObject* launcher = engine.CreateGameObject("Launcher", &root);
    parts.LauncherBody = &launcher->GetTransform();
    // The animator has to exist first, since TowerAnimations takes it in its constructor.
    auto* animator = launcher->AddComponent<Eng::Animator>(TowerAnimations::BuildController(settings));
    parts.Animations = launcher->AddComponent<TowerAnimations>(animator);
    // The muzzle hangs on the launcher, so the spawn point and the flash turn with it.
    Eng::Transform* muzzle = Child(engine, "Muzzle", launcher->GetTransform(), settings.MuzzleOffset);
    parts.ProjectileSpawn = muzzle;
    parts.WeaponMuzzleFlashVFX = Effect(engine, "MuzzleFlash", *muzzle);
    parts.ShellCasingEjectVFX = Effect(engine, "ShellCasingEject", launcher->GetTransform());

    Eng::Transform* projectiles = Child(engine, "Projectiles", root);
    parts.ProjectileParent = projectiles;
    // The templates only make pool objects; they never fly, so they stay inactive.
    Eng::Transform* templates = Child(engine, "Templates", root);
    // Switched off before the Build calls below, so each template is made under a parent that is
    // already inactive.
    templates->GetGameObject().SetActive(false);
    parts.ProjectileTemplate = Projectile::Build(engine, settings.Projectile, templates, "ProjectileTemplate");
    parts.FrozenProjectileTemplate =
        ProjectileFrozen::Build(engine, settings.FrozenProjectile, templates, "ProjectileFrozenTemplate");
    parts.BombTemplate = Bomb::Build(engine, settings.Bomb, templates, "BombTemplate");

    Eng::GameObject* ring = engine.CreateGameObject("RangeCircle", &root);
    // The ring's local plane lies on the ground.
    ring->GetTransform().SetLocalRotation(Eng::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    // The line is made before RangeCircle2D, which receives it as its constructor argument.
    auto* line = ring->AddComponent<Eng::LineEffect>();
    line->SetColor(settings.RangeRingColor);
    line->SetWidth(settings.RangeRingWidth);
    parts.RangeCircle = ring->AddComponent<RangeCircle2D>(line);

    parts.WeaponManager =
        engine.CreateGameObject("Weapons", &root)->AddComponent<Weapons::WeaponManager>(settings.Weapons);

    // These effects hang on the root and not on the launcher, so they do not turn when it aims.
    Eng::Transform* effects = Child(engine, "Effects", root);
    parts.PushBackVFX = Effect(engine, "PushBack", *effects);
    parts.BubbleVFX = Effect(engine, "Bubble", *effects, true);
    parts.LevelUpVFX = Effect(engine, "LevelUp", *effects);
    parts.TowerDestroyedVFX = Effect(engine, "TowerDestroyed", *effects);
    parts.BuffAttackSpeedVFX.emplace_back(Effect(engine, "BuffAttackSpeed", *effects, true));
    parts.BuffCriticalChanceVFX.emplace_back(Effect(engine, "BuffCriticalChance", *effects, true));
    parts.BuffRicochetVFX.emplace_back(Effect(engine, "BuffRicochet", *effects, true));

    // The parts are moved out and must not be used after this. The settings go in by address, so
    // the caller's object has to outlive the tower.
    return object->AddComponent<Tower>(std::move(parts), &settings);
}

} // namespace Kav::Gameplay::Towers
