#pragma once
// The builder of scene 1, the run: creates the registry (kept from an earlier scene when one
// exists), the audio manager, the swipe detector, the tower, the wave spawner, the HUD, the run tutorial and, last, the run controller
// wired to them, whose creation starts the run. Registered by the host with
// Engine::RegisterScene(1, ...).

namespace Eng {
class Engine;
}

namespace Kav::Audio {
class AudioClips;
}
namespace Kav::Core::Systems {
struct SwipeSettings;
}

namespace Kav::Gameplay {

struct RunContent;

inline constexpr int RUN_SCENE_INDEX = 1;

// content and audio must outlive the engine. Without audio the run is silent (the clips stay as
// they were published, normally unset). Without swipe settings the swipe detector keeps its
// defaults.
void BuildRunScene(Eng::Engine& engine, const RunContent& content, const Audio::AudioClips* audio = nullptr,
                   const Core::Systems::SwipeSettings* swipe = nullptr);

} // namespace Kav::Gameplay
