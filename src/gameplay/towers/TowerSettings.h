#pragma once
// The tower's scene values (content/tower.json): how fast the launcher turns, when a shot leaves
// the bow, how many projectiles and bombs are pooled, how projectiles, bombs and the rotating
// weapons fly and hit, and where the parts of the tower's object sit. Loaded once by the host with
// the rest of the run content; BuildTower copies what each part needs when it builds the scene.

#include "engine/Color.h"
#include "engine/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Gameplay::Towers {

inline constexpr std::string_view TOWER_FILE = "tower.json";

struct ProjectileSettings {
    // Units per second before the flight factor.
    float ProjectileSpeed = 25.0f;
    // Search radius for the next ricochet target.
    float RicochetRange = 5.0f;
    // Share of the damage a ricochet carries on, rounded to a whole number.
    float RicochetDamageFactor = 0.5f;
    float ColliderRadius = 0.2f;
    float TrailTime = 0.2f;
    float ImpactDuration = 0.3f;
};

struct BombSettings {
    float BombSpeed = 12.0f;
    // How high the throw rises above its start.
    float ArcHeight = 2.0f;
    float ColliderRadius = 0.3f;
    // Emission and fade of the explosion; the bomb goes back to its pool when both are over.
    float ExplosionDuration = 0.6f;
    float ExplosionLifetime = 0.4f;
};

struct WeaponSettings {
    float Radius = 5.0f;
    float WeaponHeight = 0.9f;
    // Degrees per second until the passive sets its own.
    float RotationSpeed = 100.0f;
    float DamageDelay = 0.1f;
    float ColliderRadius = 0.6f;
    float ImpactDuration = 0.3f;
};

// One interchangeable tower body: where its launcher sits above the tower's origin.
struct TowerBodySettings {
    float LauncherHeight = 3.0f;
};

struct TowerSettings {
    // Launcher turn rate (interpolation factor per second).
    float RotationSpeed = 15.0f;
    // Share of the shot interval between the start of a shot and the release of its projectile.
    float AnimationShootOffset = 0.3f;
    // Length of the shoot clip at speed 1, and its sound moments.
    float ShootAnimationDuration = 1.008f;
    float BowDrawEventTime = 0.1f;
    float ShellCasingEventTime = 0.7f;

    int32_t ProjectilePoolSize = 10;
    int32_t FrozenProjectilePoolSize = 1;
    int32_t BombPoolSize = 3;

    // The muzzle in the launcher's space, and the point enemies aim at in the tower's space.
    Eng::Vector3 MuzzleOffset{0.0f, 0.4f, 0.8f};
    Eng::Vector3 ProjectilePosition{0.0f, 1.5f, 0.0f};
    // Where the camera anchor stands until the scenery supplies its own.
    Eng::Vector3 CameraTargetPosition{0.0f, 0.0f, 0.0f};

    std::vector<TowerBodySettings> TowerBodies{TowerBodySettings{}};
    TowerBodySettings CartBody;
    TowerBodySettings ShipBody;

    Eng::Color RangeRingColor{1.0f, 1.0f, 1.0f, 0.5f};
    float RangeRingWidth = 0.08f;

    ProjectileSettings Projectile;
    ProjectileSettings FrozenProjectile;
    BombSettings Bomb;
    WeaponSettings Weapons;
};

void Read(Eng::ContentReader& reader, ProjectileSettings& settings);
void Read(Eng::ContentReader& reader, BombSettings& settings);
void Read(Eng::ContentReader& reader, WeaponSettings& settings);
void Read(Eng::ContentReader& reader, TowerBodySettings& settings);
// Every field is required except the vectors and the ring's look; "TowerBodies" is not empty.
void Read(Eng::ContentReader& reader, TowerSettings& settings);

} // namespace Kav::Gameplay::Towers
