// Projectiles in flight: they land on a moving target, bounce on at half damage to enemies not yet
// hit in the chain, end the chain when no enemy is near, and go back to their pool.

#include "core/systems/ObjectPool.h"
#include "gameplay/projectiles/Projectile.h"
#include "gameplay/towers/TowerSettings.h"
#include "gameplay/towers/TowerSceneFixture.h"

namespace {

using Kav::Gameplay::Towers::Projectile;
using Kav::Gameplay::Towers::ProjectileSettings;

class ProjectileTest : public KavTest::TowerSceneFixture {
protected:
    // The tower is kept from shooting so that its own projectiles add no hits to the dummies. The
    // template is inactive and only serves the pool to make copies; with a pool of one, the free
    // count reads 0 in flight and 1 after the return.
    ProjectileTest()
    {
        StartRun();
        Tower().CanShoot = false;
        m_Template = Projectile::Build(Engine(), ProjectileSettings{}, nullptr, "Template");
        m_Template->GetGameObject().SetActive(false);
        m_Pool = std::make_unique<Kav::Core::Systems::ObjectPool<Projectile>>(m_Template, 1, nullptr);
    }

    // The projectile is placed before it is initialised, so it already stands at its start when it
    // gets its target. Each test launches once, which is all that the pool of one holds.
    Projectile& Launch(KavTest::TargetDummy& target, float damage, int ricochet, Eng::Vector3 from = {0, 1, 0})
    {
        Projectile* projectile = m_Pool->GetAvailableObject();
        projectile->GetTransform().SetPosition(from);
        projectile->InitializeProjectile(&target, &Tower(), damage, false, ricochet, true);
        return *projectile;
    }

    std::size_t FreeProjectiles() const { return m_Pool->GetAvailableObjects().size(); }

private:
    Projectile* m_Template = nullptr;
    // Members of the derived fixture are destroyed before its base, so the pool goes while the
    // engine is still there.
    std::unique_ptr<Kav::Core::Systems::ObjectPool<Projectile>> m_Pool;
};

TEST_F(ProjectileTest, RicochetChainHalvesTheDamageAndNeverReturnsToAnEnemyItHit)
{
    // After the second enemy the first is as near as the third: the chain must go on to the third.
    KavTest::TargetDummy& first = PlaceDummy({0.0f, 0.0f, 10.0f});
    KavTest::TargetDummy& second = PlaceDummy({3.0f, 0.0f, 10.0f});
    KavTest::TargetDummy& third = PlaceDummy({6.0f, 0.0f, 10.0f});
    KavTest::TargetDummy& fourth = PlaceDummy({9.0f, 0.0f, 10.0f});
    // Three bounces make four hits: 100, 50, 25, 12. From the second dummy at x 3, the first and
    // the third are both 3 units away, so only the memory of earlier hits sends the projectile
    // onwards. One projectile flies the whole chain, hence the single free one at the end.
    Launch(first, 100.0f, 3);
    Advance(2.0);
    EXPECT_EQ(first.DamageTaken(), std::vector<float>{100.0f});
    EXPECT_EQ(second.DamageTaken(), std::vector<float>{50.0f});
    EXPECT_EQ(third.DamageTaken(), std::vector<float>{25.0f});
    EXPECT_EQ(fourth.DamageTaken(), std::vector<float>{12.0f}); // 12.5 rounds to even
    EXPECT_EQ(second.Booked, std::vector<float>{50.0f});
    EXPECT_EQ(FreeProjectiles(), 1u);
}

TEST_F(ProjectileTest, RicochetWithoutAnEnemyNearEndsTheChainAndReturnsTheProjectile)
{
    KavTest::TargetDummy& alone = PlaceDummy({0.0f, 0.0f, 10.0f});
    // At 5.6 units this dummy is out of a bounce's reach, while the 3 units of the chain test are
    // within it. The bounces left over are dropped, so Ricochet reads 0.
    KavTest::TargetDummy& far = PlaceDummy({5.6f, 0.0f, 10.0f});
    Projectile& projectile = Launch(alone, 40.0f, 3);
    EXPECT_EQ(FreeProjectiles(), 0u);
    Advance(1.0);
    EXPECT_EQ(alone.DamageTaken(), std::vector<float>{40.0f});
    EXPECT_TRUE(far.Hits.empty());
    EXPECT_EQ(projectile.Ricochet(), 0);
    EXPECT_FALSE(projectile.IsProjectileActive());
    EXPECT_EQ(FreeProjectiles(), 1u);
}

TEST_F(ProjectileTest, ChainStopsWhenTheHalvedDamageRoundsToZero)
{
    KavTest::TargetDummy& first = PlaceDummy({0.0f, 0.0f, 10.0f});
    // Only 2 units away and thus within reach, so it is the damage of 0 that ends the chain here,
    // with bounces still left.
    KavTest::TargetDummy& second = PlaceDummy({2.0f, 0.0f, 10.0f});
    Launch(first, 1.0f, 2); // 0.5 rounds to 0
    Advance(1.0);
    EXPECT_EQ(first.DamageTaken(), std::vector<float>{1.0f});
    EXPECT_TRUE(second.Hits.empty());
    EXPECT_EQ(FreeProjectiles(), 1u);
}

TEST_F(ProjectileTest, HomingFlightLandsOnATargetThatMoves)
{
    KavTest::TargetDummy& runner = PlaceDummy({0.0f, 0.0f, 8.0f}, 1.0f);
    Projectile& projectile = Launch(runner, 10.0f, 0);
    Frames(5);
    // The target moves after the launch, so a projectile bound for its first position would miss.
    // The pooled object lives on, which is why its landing place can still be read afterwards.
    runner.GetTransform().SetPosition({3.0f, 0.0f, 9.0f});
    Advance(1.0);
    ASSERT_EQ(runner.Hits.size(), 1u);
    EXPECT_EQ(runner.Hits[0].Attacker, &Tower());
    EXPECT_EQ(projectile.GetTransform().Position(), runner.GetProjectileTargetPosition());
}

TEST_F(ProjectileTest, TargetGoneInFlightLandsHarmlesslyAndReturns)
{
    KavTest::TargetDummy& doomed = PlaceDummy({0.0f, 0.0f, 8.0f});
    Launch(doomed, 10.0f, 2);
    // The target vanishes before any frame has run. The projectile must still finish its flight
    // and return, or the pool would lose it.
    Engine().Destroy(&doomed.GetGameObject());
    Advance(1.0);
    EXPECT_EQ(FreeProjectiles(), 1u);
}

TEST_F(ProjectileTest, VolleyScaleIsResetInThePool)
{
    KavTest::TargetDummy& dummy = PlaceDummy({0.0f, 0.0f, 8.0f});
    Projectile* projectile = nullptr;
    {
        projectile = &Launch(dummy, 10.0f, 0, {7.0f, 40.0f, 1.0f});
        // Set after the launch, so the projectile flies at 2.5; the return to the pool brings it
        // back to 1, and the next user does not inherit the size.
        projectile->SetProjectileScale(2.5f);
    }
    EXPECT_EQ(projectile->Scale(), 2.5f);
    Advance(2.0);
    EXPECT_EQ(projectile->Scale(), 1.0f);
}

TEST_F(ProjectileTest, ProjectileWithoutAPoolRemovesItselfWhenDone)
{
    KavTest::TargetDummy& dummy = PlaceDummy({0.0f, 0.0f, 6.0f});
    Projectile* shot = Projectile::Build(Engine(), ProjectileSettings{}, nullptr, "EnemyShot");
    // The Ref does not keep the projectile alive, so it tests false once the shot has removed
    // itself; the raw pointer could not show that.
    const Eng::Ref<Projectile> held(shot);
    shot->InitializeProjectile(&dummy, nullptr, 7.0f, false, 0, true);
    Advance(1.0);
    EXPECT_EQ(dummy.DamageTaken(), std::vector<float>{7.0f});
    EXPECT_EQ(dummy.Hits[0].Attacker, nullptr);
    EXPECT_FALSE(held);
}

} // namespace
