#pragma once
// The run's camera set-up as content (the "RunCameras" section of content/environments.json): how
// each virtual camera looks at the tower, and the two intervals that map the tower's range to a
// follow distance. Read once at start-up; the run camera's builder makes the cameras from it.

#include "engine/Math.h"

#include <cstdint>

namespace Eng {
class ContentReader;
}

namespace Kav::Gameplay {

// One virtual camera: its starting priority, its viewing direction (Euler degrees), the point it
// follows relative to its target, and its lens.
struct RunCameraRig {
    int32_t Priority = 0;
    Eng::Vector3 Rotation;
    Eng::Vector3 FollowOffset;
    float FieldOfView = 60.0f;
};

struct RunCameraSettings {
    // Tower ranges (x, y) that map linearly to the follow distances (x, y); beyond them the
    // distance stays at the nearer end.
    Eng::Vector2 TowerRange{8.0f, 20.0f};
    Eng::Vector2 CameraDistances{12.0f, 20.0f};
    // Layers of the user interface, drawn alone once the results show.
    int32_t GUIMask = 0;
    // Seconds of a blend between live cameras.
    float BlendSeconds = 1.0f;
    RunCameraRig TowerCamera;
    RunCameraRig UpgradesCamera;
    RunCameraRig BossCamera;
    RunCameraRig SuperSpeedCamera;
};

void Read(Eng::ContentReader& reader, RunCameraSettings& settings);

// A 3D point or direction written as [x, y, z]; a pair written as [x, y].
void ReadVector3(Eng::ContentReader reader, Eng::Vector3& out);
void ReadVector2(Eng::ContentReader reader, Eng::Vector2& out);

} // namespace Kav::Gameplay
