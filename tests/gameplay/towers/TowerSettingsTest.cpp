// The tower's content file: the shipped one loads, and a faulty value is named with its path.

#include "engine/Content.h"
#include "gameplay/towers/TowerSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kav::Gameplay::Towers::TowerSettings;

TEST(TowerSettingsTest, ShippedContentLoads)
{
    auto loaded = Eng::LoadContentFile<TowerSettings>(KAV_CONTENT_DIR, Kav::Gameplay::Towers::TOWER_FILE);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const TowerSettings& tower = loaded.Value();
    // These numbers repeat the shipped file, so a change to the pool sizes there has to be made
    // here as well.
    EXPECT_EQ(tower.ProjectilePoolSize, 10);
    EXPECT_EQ(tower.FrozenProjectilePoolSize, 1);
    EXPECT_EQ(tower.BombPoolSize, 3);
    EXPECT_FALSE(tower.TowerBodies.empty());
}

TEST(TowerSettingsTest, FaultyValuesAreNamedWithTheirPath)
{
    // BowDrawEventTime is the fault planted here: 1.2 lies past the ShootAnimationDuration of
    // 1.008.
    std::string text = R"({"RotationSpeed": 15, "AnimationShootOffset": 0.3, "ShootAnimationDuration": 1.008,
      "BowDrawEventTime": 1.2, "ShellCasingEventTime": 0.7, "ProjectilePoolSize": 10,
      "FrozenProjectilePoolSize": 1, "BombPoolSize": 3, "TowerBodies": [{"LauncherHeight": 3}],
      "CartBody": {"LauncherHeight": 2}, "ShipBody": {"LauncherHeight": 2},
      "Projectile": {"ProjectileSpeed": 25, "RicochetRange": 5, "RicochetDamageFactor": 0.5, "ColliderRadius": 0.2,
                     "TrailTime": 0.2, "ImpactDuration": 0.3},
      "FrozenProjectile": {"ProjectileSpeed": 20, "RicochetRange": 5, "RicochetDamageFactor": 0.5,
                           "ColliderRadius": 0.2, "TrailTime": 0.2, "ImpactDuration": 0.3},
      "Bomb": {"BombSpeed": 12, "ArcHeight": 2, "ColliderRadius": 0.3, "ExplosionDuration": 0.6,
               "ExplosionLifetime": 0.4},
      "Weapons": {"Radius": 5, "WeaponHeight": 0.9, "RotationSpeed": 100, "DamageDelay": 0.1,
                  "ColliderRadius": 0.6, "ImpactDuration": 0.3}})";
    auto faulty = Eng::LoadContentText<TowerSettings>(text, "tower.json");
    ASSERT_FALSE(faulty.Ok());
    // The text comes from memory, so the label passed to LoadContentText takes the place of the
    // file name in front of the field.
    EXPECT_NE(faulty.Error().find("tower.json: BowDrawEventTime: expected a number within ShootAnimationDuration"),
              std::string::npos)
        << faulty.Error();

    // Moves the event to 0.1, inside the 1.008 animation, so the first fault is gone before the
    // second is planted. The count 23 is the exact length of the searched text; if the text isn't
    // found, find gives npos and replace throws std::out_of_range.
    text.replace(text.find("\"BowDrawEventTime\": 1.2"), 23, "\"BowDrawEventTime\": 0.1");
    // find stops at the first match, which is in the Projectile section and not in
    // FrozenProjectile, hence the path expected below. The searched text is 27 characters long.
    text.replace(text.find("\"RicochetDamageFactor\": 0.5"), 27, "\"RicochetDamageFactor\": 2");
    auto outOfRange = Eng::LoadContentText<TowerSettings>(text, "tower.json");
    ASSERT_FALSE(outOfRange.Ok());
    EXPECT_NE(outOfRange.Error().find("Projectile.RicochetDamageFactor"), std::string::npos) << outOfRange.Error();
}

} // namespace
