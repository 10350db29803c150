#pragma once
// Makes the menu's camera rig from content: the manager's object with the three virtual cameras,
// and the main camera that the CameraBrain moves. Called by the menu scene's builder.

namespace Eng {
class Engine;
}

namespace Kav::Metagame {

class CameraManager;
struct MenuCameraSettings;

// settings are copied.
CameraManager* BuildMenuCameras(Eng::Engine& engine, const MenuCameraSettings& settings);

} // namespace Kav::Metagame
