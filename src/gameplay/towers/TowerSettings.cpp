/*
 * Fills the tower's settings structures from content and limits the range of many numbers as they
 * are read. The TowerSettings overload is the outer one: it reads its own fields and lets the
 * reader fill the nested projectile, bomb, weapon and body parts through their own overloads.
 * Rules that compare two fields, or look at a whole list, run after the fields they need have been
 * read.
 */
#include "gameplay/towers/TowerSettings.h"

#include "engine/ContentReader.h"

namespace Kav::Gameplay::Towers {

namespace {

// Once a vector is given, all three components are needed. They have no limits, so negative
// offsets are accepted.
void ReadVector(Eng::ContentReader& reader, Eng::Vector3& vector)
{
    reader.Required("x", vector.x);
    reader.Required("y", vector.y);
    reader.Required("z", vector.z);
}

// Channels run from 0 to 1, alpha included, and a colour that is given needs all four.
void ReadColor(Eng::ContentReader& reader, Eng::Color& color)
{
    reader.Required("r", color.r, Eng::Between(0, 1));
    reader.Required("g", color.g, Eng::Between(0, 1));
    reader.Required("b", color.b, Eng::Between(0, 1));
    reader.Required("a", color.a, Eng::Between(0, 1));
}

} // namespace

void Read(Eng::ContentReader& reader, ProjectileSettings& settings)
{
    reader.Required("ProjectileSpeed", settings.ProjectileSpeed, Eng::GreaterThan(0));
    reader.Required("RicochetRange", settings.RicochetRange, Eng::AtLeast(0));
    // The limit of 1 keeps a ricochet from gaining damage: at 0.5, a hit of 20 carries on 10.
    reader.Required("RicochetDamageFactor", settings.RicochetDamageFactor, Eng::Between(0, 1));
    reader.Required("ColliderRadius", settings.ColliderRadius, Eng::AtLeast(0));
    reader.Required("TrailTime", settings.TrailTime, Eng::AtLeast(0));
    reader.Required("ImpactDuration", settings.ImpactDuration, Eng::AtLeast(0));
}

void Read(Eng::ContentReader& reader, BombSettings& settings)
{
    reader.Required("BombSpeed", settings.BombSpeed, Eng::GreaterThan(0));
    reader.Required("ArcHeight", settings.ArcHeight, Eng::AtLeast(0));
    reader.Required("ColliderRadius", settings.ColliderRadius, Eng::AtLeast(0));
    reader.Required("ExplosionDuration", settings.ExplosionDuration, Eng::AtLeast(0));
    reader.Required("ExplosionLifetime", settings.ExplosionLifetime, Eng::AtLeast(0));
}

void Read(Eng::ContentReader& reader, WeaponSettings& settings)
{
    reader.Required("Radius", settings.Radius, Eng::AtLeast(0));
    // Height and turning speed have no limits, so a negative speed is accepted too.
    reader.Required("WeaponHeight", settings.WeaponHeight);
    reader.Required("RotationSpeed", settings.RotationSpeed);
    reader.Required("DamageDelay", settings.DamageDelay, Eng::AtLeast(0));
    // Unlike the projectile and bomb radius, 0 is refused here.
    reader.Required("ColliderRadius", settings.ColliderRadius, Eng::GreaterThan(0));
    reader.Required("ImpactDuration", settings.ImpactDuration, Eng::AtLeast(0));
}

void Read(Eng::ContentReader& reader, TowerBodySettings& settings)
{
    reader.Required("LauncherHeight", settings.LauncherHeight, Eng::AtLeast(0));
}

void Read(Eng::ContentReader& reader, TowerSettings& settings)
{
    reader.Required("RotationSpeed", settings.RotationSpeed, Eng::GreaterThan(0));
    // A share, not seconds: at 0.3, a shot interval of 1 second releases the projectile 0.3
    // seconds in.
    reader.Required("AnimationShootOffset", settings.AnimationShootOffset, Eng::Between(0, 1));
    reader.Required("ShootAnimationDuration", settings.ShootAnimationDuration, Eng::GreaterThan(0));
    reader.Required("BowDrawEventTime", settings.BowDrawEventTime, Eng::AtLeast(0));
    reader.Required("ShellCasingEventTime", settings.ShellCasingEventTime, Eng::AtLeast(0));
    // Both sound moments must lie on the clip, whose length is read above. With a length of 1.008,
    // a time of 0.7 passes and 1.2 fails; a time equal to the length passes.
    if (settings.BowDrawEventTime > settings.ShootAnimationDuration)
        reader.Field("BowDrawEventTime").Fail("a number within ShootAnimationDuration");
    if (settings.ShellCasingEventTime > settings.ShootAnimationDuration)
        reader.Field("ShellCasingEventTime").Fail("a number within ShootAnimationDuration");
    reader.Required("ProjectilePoolSize", settings.ProjectilePoolSize, Eng::AtLeast(0));
    reader.Required("FrozenProjectilePoolSize", settings.FrozenProjectilePoolSize, Eng::AtLeast(0));
    reader.Required("BombPoolSize", settings.BombPoolSize, Eng::AtLeast(0));
    // The optional fields keep the defaults of TowerSettings when the file leaves them out.
    reader.Optional("MuzzleOffset", settings.MuzzleOffset, ReadVector);
    reader.Optional("ProjectilePosition", settings.ProjectilePosition, ReadVector);
    reader.Optional("CameraTargetPosition", settings.CameraTargetPosition, ReadVector);
    reader.Required("TowerBodies", settings.TowerBodies);
    // An empty array would leave BuildTower with no tower body to make, only the cart and the
    // ship.
    if (settings.TowerBodies.empty())
        reader.Field("TowerBodies").Fail("a non-empty array");
    reader.Required("CartBody", settings.CartBody);
    reader.Required("ShipBody", settings.ShipBody);
    reader.Optional("RangeRingColor", settings.RangeRingColor, ReadColor);
    reader.Optional("RangeRingWidth", settings.RangeRingWidth, Eng::AtLeast(0));
    reader.Required("Projectile", settings.Projectile);
    reader.Required("FrozenProjectile", settings.FrozenProjectile);
    reader.Required("Bomb", settings.Bomb);
    reader.Required("Weapons", settings.Weapons);
}

} // namespace Kav::Gameplay::Towers
