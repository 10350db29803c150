#pragma once
// The builder of scene 1, the run: creates the registry (kept from an earlier scene when one
// exists), the tower, the wave spawner, the HUD and, last, the run controller wired to them, whose
// creation starts the run. Registered by the host with Engine::RegisterScene(1, ...).

namespace Eng {
class Engine;
}

namespace Kav::Gameplay {

struct RunContent;

inline constexpr int RUN_SCENE_INDEX = 1;

// content must outlive the engine.
void BuildRunScene(Eng::Engine& engine, const RunContent& content);

} // namespace Kav::Gameplay
