#pragma once
// Builds the run scene's wave spawner: the EnemyManager object with its enemies parent, the coin
// template and the coins' parent, and the crit-explosion and boss exp-burst effects. Called by the
// run scene's builder, before the run controller that initialises it.

namespace Eng {
class Engine;
}
namespace Kav::Gameplay {
struct RunContent;
}

namespace Kav::Gameplay::Enemies {

class EnemyManager;

// content must outlive the engine (the spawner reads the enemy curves from it).
EnemyManager* BuildWaveSpawner(Eng::Engine& engine, const RunContent& content);

} // namespace Kav::Gameplay::Enemies
