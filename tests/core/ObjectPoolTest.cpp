/*
 * Checks a pool that creates objects through a template object, hands them out and takes them back
 * through a callback. The test's world vector owns what is created while the pool deals in raw
 * pointers, so the world's size tells how many objects were ever made and the free list tells how
 * many are waiting.
 */
#include "core/systems/ObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using Kav::Core::Systems::IPoolable;
using Kav::Core::Systems::ObjectPool;

// A pooled object whose instances the test's world owns, as scene objects would be owned by the scene.
class Projectile : public IPoolable {
public:
    explicit Projectile(std::vector<std::unique_ptr<Projectile>>* world) : m_World(world) {}

    // The new object is independent of the one it is called on, apart from the shared world.
    // Storing the callback in it is what lets ReturnToPool reach the pool later.
    IPoolable* CreateObject(ReturnCallback onReturn, Parent parent) override
    {
        auto created = std::make_unique<Projectile>(m_World);
        created->m_OnReturn = std::move(onReturn);
        created->CreatedUnder = parent;
        m_World->push_back(std::move(created));
        // The local pointer is empty after the move, so the address is taken from the vector. It
        // stays valid when the vector grows, because just the unique_ptr moves and not the object.
        return m_World->back().get();
    }

    void ReturnToPool() override
    {
        ++Resets;
        InFlight = false;
        // An object built directly, such as the template, has no callback, and calling an empty
        // one would throw.
        if (m_OnReturn)
            m_OnReturn(this);
    }

    bool InFlight = false;
    int Resets = 0;
    Parent CreatedUnder = nullptr;

private:
    std::vector<std::unique_ptr<Projectile>>* m_World;
    ReturnCallback m_OnReturn;
};

class ObjectPoolTest : public testing::Test {
protected:
    std::vector<std::unique_ptr<Projectile>> m_World;
    // The template is not stored in the world, so it never counts towards m_World.size().
    Projectile m_Template{&m_World};
};

TEST_F(ObjectPoolTest, CreatesTheStartObjectsAtOnce)
{
    ObjectPool<Projectile> pool(&m_Template, 10, nullptr);
    EXPECT_EQ(m_World.size(), 10u);
    EXPECT_EQ(pool.GetAvailableObjects().size(), 10u);
    // Room for twice the start count is reserved: 20 places for 10 objects.
    EXPECT_GE(pool.GetAvailableObjects().capacity(), 20u);
}

TEST_F(ObjectPoolTest, GrowsPastTheStartCountAndKeepsEveryReturnedObject)
{
    ObjectPool<Projectile> pool(&m_Template, 10, nullptr);
    std::vector<Projectile*> handedOut;
    for (int i = 0; i < 12; ++i)
        handedOut.push_back(pool.GetAvailableObject());

    // A set drops duplicates, so a size of 12 proves that no object was handed out twice.
    EXPECT_EQ(std::set<Projectile*>(handedOut.begin(), handedOut.end()).size(), 12u);
    EXPECT_EQ(m_World.size(), 12u);
    EXPECT_TRUE(pool.GetAvailableObjects().empty()); // the two extra ones join only on return

    for (Projectile* projectile : handedOut)
        projectile->ReturnToPool();
    EXPECT_EQ(pool.GetAvailableObjects().size(), 12u);
    EXPECT_EQ(m_World.size(), 12u);
}

TEST_F(ObjectPoolTest, HandsOutTheLastReturnedFirst)
{
    // With a start count of 0 both requests must create an object. The world still holding 2 at
    // the end shows that the later requests reused them.
    ObjectPool<Projectile> pool(&m_Template, 0, nullptr);
    Projectile* first = pool.GetAvailableObject();
    Projectile* second = pool.GetAvailableObject();
    first->ReturnToPool();
    second->ReturnToPool();
    EXPECT_EQ(pool.GetAvailableObject(), second);
    EXPECT_EQ(pool.GetAvailableObject(), first);
    EXPECT_EQ(m_World.size(), 2u);
}

TEST_F(ObjectPoolTest, ReturningTwiceIsHarmless)
{
    ObjectPool<Projectile> pool(&m_Template, 1, nullptr);
    Projectile* projectile = pool.GetAvailableObject();
    projectile->ReturnToPool();
    projectile->ReturnToPool();
    EXPECT_EQ(pool.GetAvailableObjects().size(), 1u);
    // The reset runs on both calls; it is the free list that refuses the second entry. A duplicate
    // there would hand one object to two users, which the last two requests check.
    EXPECT_EQ(projectile->Resets, 2);
    EXPECT_EQ(pool.GetAvailableObject(), projectile);
    EXPECT_NE(pool.GetAvailableObject(), projectile); // a fresh one, not the same object again
}

TEST_F(ObjectPoolTest, CreatesObjectsUnderTheParent)
{
    auto* parent = reinterpret_cast<IPoolable::Parent>(&m_World); // any address stands for a transform
    ObjectPool<Projectile> pool(&m_Template, 2, parent);
    // This covers an object made at construction, and the next line one made on demand.
    EXPECT_EQ(pool.GetAvailableObject()->CreatedUnder, parent);
    EXPECT_EQ(pool.CreateNewObject(false)->CreatedUnder, parent);
}

TEST_F(ObjectPoolTest, CreateNewObjectJoinsTheFreeListOnlyWhenAsked)
{
    ObjectPool<Projectile> pool(&m_Template, 0, nullptr);
    Projectile* kept = pool.CreateNewObject(true);
    pool.CreateNewObject(false);
    ASSERT_EQ(pool.GetAvailableObjects().size(), 1u);
    EXPECT_EQ(pool.GetAvailableObjects().front(), kept);
}

} // namespace
