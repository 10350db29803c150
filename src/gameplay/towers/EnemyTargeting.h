#pragma once
// What the tower's weapons ask of a damageable thing that may be an enemy: whether it may still be
// chosen, and the enemy-only reactions (push back, freezing). Anything that is not an enemy (a
// training target, a test stand-in) can be attacked while it reports alive and ignores the
// reactions. Called during Update and sequences.

namespace Eng {
class Collider;
}

namespace Kav::Gameplay {
class IDamagable;
}

namespace Kav::Gameplay::Towers {

// The damageable behaviour on the collider's object or a parent of it; nullptr for none.
IDamagable* DamagableOf(const Eng::Collider& collider);
// An enemy: what is in flight does not yet cover its health; anything else: it is alive.
bool CanBeAttacked(const IDamagable& target);
void PushBack(IDamagable& target, float distance);
void ApplyFreezing(IDamagable& target);

} // namespace Kav::Gameplay::Towers
