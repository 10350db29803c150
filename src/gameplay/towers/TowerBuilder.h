#pragma once
// Builds the run scene's tower in code: the tower object with its range sphere, launcher and
// animator, muzzle, bodies, range ring, weapon ring pivot, effects and the templates and parent of
// its pools. The run scene's builder calls it; the tower waits for the run controller's
// InitializeTower.

namespace Eng {
class Engine;
}

namespace Kav::Gameplay {
struct RunContent;
}

namespace Kav::Gameplay::Towers {

class Tower;
struct TowerSettings;

// content must outlive the engine (the tower keeps its settings).
Tower* BuildTower(Eng::Engine& engine, const RunContent& content);
Tower* BuildTower(Eng::Engine& engine, const TowerSettings& settings);

} // namespace Kav::Gameplay::Towers
