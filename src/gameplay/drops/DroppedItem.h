#pragma once
// A gold coin that a dying enemy scatters: a picture of gold already counted by the wave spawner.
// It is thrown outwards when dropped, spins while it lies on the ground, can be tapped (its
// collider is on the coin layer) and flies to the tower when collected, then goes back to its
// pool. Throw and flight run on real time, so they keep their pace at any game speed; the spin
// follows game time.
//
// The wave spawner owns the pool; coins are scene objects under the pool's parent, made by a
// template coin (CreateObject) and dying with the scene.

#include "core/systems/IPoolable.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Eng {
class SphereCollider;
}

namespace Kav::Gameplay::Drops {

class DroppedItem final : public Eng::Behaviour, public Core::Systems::IPoolable {
public:
    static constexpr float COLLIDER_RADIUS_F = 0.5f;
    static constexpr float REST_HEIGHT_F = 0.5f;

    DroppedItem() = default;

    // IPoolable: a new inactive coin under parent that returns through onReturn.
    IPoolable* CreateObject(ReturnCallback onReturn, Parent parent) override;
    // Deactivates it, puts it back at its parent's origin and hands it back.
    void ReturnToPool() override;

    // Places, shows and throws it from position outwards along direction (x and z used).
    void DropItem(Eng::Vector3 position, Eng::Vector3 direction);
    // Not tappable any more; flies to the tower's aim point and returns to the pool on arrival.
    void SendToPlayer();

    Eng::Transform* Graphics() const { return m_GraphicsTransform.Get(); }
    bool IsFlyingToPlayer() const { return m_FlyingToPlayer; }

private:
    void Build(ReturnCallback onReturn);
    void KillTweens();

    Eng::Ref<Eng::Transform> m_GraphicsTransform;
    Eng::Ref<Eng::SphereCollider> m_Collider;
    ReturnCallback m_ReturnToPool;
    bool m_Initialized = false;
    bool m_FlyingToPlayer = false;
};

} // namespace Kav::Gameplay::Drops
