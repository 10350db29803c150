#pragma once
// Builds the object of one enemy from its kind: the enemy layer, a solid sphere collider, an
// animator with the kind's controller, its animation relay, material properties for the dissolve
// and frozen looks, the snowflake and spawn effects, and the aim point. Called by the wave spawner during its spawning sequence; the enemy destroys
// its own object after death.

namespace Eng {
class Engine;
class Transform;
} // namespace Eng
namespace Kav::Metagame::Enemies {
class EnemySettings;
}

namespace Kav::Gameplay::Enemies {

class Enemy;
class EnemyDummy;

// The object is created at parent's origin (no parent: the world origin); kind must outlive it.
Enemy* BuildEnemyObject(Eng::Engine& engine, const Metagame::Enemies::EnemySettings& kind, Eng::Transform* parent);
// The same object with a training dummy in place of the enemy.
EnemyDummy* BuildEnemyDummyObject(Eng::Engine& engine, const Metagame::Enemies::EnemySettings& kind,
                                  Eng::Transform* parent);

} // namespace Kav::Gameplay::Enemies
