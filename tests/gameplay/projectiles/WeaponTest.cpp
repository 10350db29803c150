// The ring of rotating weapons: its layout, its turn and its hits.

#include "gameplay/towers/TowerSettings.h"
#include "gameplay/weapons/Weapon.h"
#include "gameplay/weapons/WeaponManager.h"
#include "gameplay/towers/TowerSceneFixture.h"

#include <cmath>

namespace {

using Kav::Gameplay::Towers::Weapons::Weapon;
using Kav::Gameplay::Towers::Weapons::WeaponManager;

// Switches the weapon passive on before a run begins and then checks the ring it builds. The stats
// are written between LoadMenu and StartRun, so they are in place when the run starts. Geometry is
// read from the weapons' transforms, while contact is read from a dummy that records booked damage
// and landed hits separately.
class WeaponTest : public KavTest::TowerSceneFixture {
protected:
    WeaponManager& Ring() { return *Tower().References().WeaponManager.Get(); }

    // The passive is switched on in the menu, as an equipped card does.
    void StartRunWithWeapons(int count, float speed, float damage)
    {
        LoadMenu();
        Stats().RotatingWeapons = true;
        Stats().RotatingWeaponCount = count;
        Stats().RotatingWeaponSpeed = speed;
        Stats().RotatingWeaponDamage = damage;
        StartRun();
    }

    static float Yaw(Eng::Vector3 position) { return std::atan2(position.x, position.z) * Eng::RAD_TO_DEG_F; }
};

TEST_F(WeaponTest, RingStaysOffWithoutThePassive)
{
    StartRun();
    EXPECT_TRUE(Ring().Weapons().empty());
}

TEST_F(WeaponTest, ThreeWeaponsSitAThirdOfATurnApartAndTurnAtTheCardsSpeed)
{
    StartRunWithWeapons(3, 90.0f, 0.5f);
    ASSERT_EQ(Ring().Weapons().size(), 3u);
    // Weapons stand at 0, 120 and 240 degrees; Yaw goes through atan2, which answers within -180
    // to 180, so 240 is read as -120.
    const float angles[] = {0.0f, 120.0f, -120.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        const Eng::Vector3 local = Ring().Weapons()[i]->GetTransform().LocalPosition();
        EXPECT_NEAR(Yaw(local), angles[i], 1e-3f) << i;
        EXPECT_NEAR(std::hypot(local.x, local.z), 5.0f, 1e-4f);
        EXPECT_FLOAT_EQ(local.y, 0.9f);
    }

    const Eng::Vector3 before = Ring().Weapons()[0]->GetTransform().Position();
    Advance(1.0);
    const Eng::Vector3 after = Ring().Weapons()[0]->GetTransform().Position();
    EXPECT_NEAR(Yaw(after) - Yaw(before), 90.0f, 0.5f);
    EXPECT_EQ(Ring().RotationSpeed(), 90.0f);
}

TEST_F(WeaponTest, EnemyTouchingAWeaponIsBookedAtOnceAndHitAMomentLater)
{
    StartRunWithWeapons(1, 0.0f, 0.25f); // of Damage 10: 2.5 rounds to 2
    // The tower's own shots would also book damage on the dummy and spoil the exact list below.
    Tower().CanShoot = false;
    // Speed 0 keeps the single weapon at yaw 0 and radius 5, which is this very spot.
    KavTest::TargetDummy& dummy = PlaceDummy({0.0f, 0.0f, 5.0f});
    Frames(1);
    EXPECT_EQ(dummy.Booked, std::vector<float>{2.0f});
    EXPECT_TRUE(dummy.Hits.empty());
    Advance(0.11);
    ASSERT_EQ(dummy.Hits.size(), 1u);
    EXPECT_EQ(dummy.Hits[0].Damage, 2.0f);
    EXPECT_EQ(dummy.Hits[0].Attacker, &Tower());
}

} // namespace
