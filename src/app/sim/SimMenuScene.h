#pragma once
// Scene 0 as the simulator needs it: the registry with its menu start-up (so that the results a
// run wrote are loaded and saved like in the game), the menu's audio and the swipe input. The menu
// itself is not played.

namespace Eng {
class Engine;
}

namespace Kav::App {
struct GameContent;
}

namespace Kav::App::Sim {

// content must outlive the engine.
void BuildSimMenuScene(Eng::Engine& engine, const GameContent& content);

} // namespace Kav::App::Sim
