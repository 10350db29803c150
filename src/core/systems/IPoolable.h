#pragma once
// An object that an ObjectPool recycles (projectiles, bombs, coins, floating texts, health bars).
//
// Ownership: a pool never owns or destroys its objects. CreateObject makes a new object that its
// maker's world owns: in the engine a GameObject owned by the scene under `parent` (it dies with
// the scene, together with the pool that handed it out); in tests a test-owned container. The
// pool only keeps addresses, so every object must stay alive while its pool may still hand it out,
// and the pool must outlive every ReturnToPool of its objects.

#include <functional>

namespace Eng {
class Transform;
}

namespace Kav::Core::Systems {

class IPoolable {
public:
    using ReturnCallback = std::function<void(IPoolable*)>;
    // Where new objects are created in the scene; may be null (no parent).
    using Parent = Eng::Transform*;

    virtual ~IPoolable() = default;

    // Called on the template: makes a new object of the same kind under parent and stores onReturn
    // in the new object. Returns the new object (never this template).
    virtual IPoolable* CreateObject(ReturnCallback onReturn, Parent parent) = 0;
    // Called on a handed-out object: resets itself and calls its stored onReturn with itself.
    virtual void ReturnToPool() = 0;
};

} // namespace Kav::Core::Systems
