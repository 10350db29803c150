#pragma once
// Makes the run's camera rig from content: the manager's object with the four virtual cameras,
// the boss camera's target and the main camera that the CameraBrain moves. Called by the run
// scene's builder before the run controller is created.

namespace Eng {
class Engine;
class Transform;
} // namespace Eng

namespace Kav::Gameplay {

class CameraManager;
struct RunCameraSettings;

// followTarget: what the tower, upgrade and super-speed views follow (the tower's camera anchor);
// nullptr: a fixed anchor at the world origin, where the tower stands. settings are copied.
CameraManager* BuildRunCameras(Eng::Engine& engine, const RunCameraSettings& settings,
                               Eng::Transform* followTarget = nullptr);

} // namespace Kav::Gameplay
