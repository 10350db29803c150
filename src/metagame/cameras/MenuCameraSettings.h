#pragma once
// The menu's camera set-up as content (the "MenuCameras" section of content/environments.json):
// where each of the three menu cameras stands and looks, and the blend between them.

#include "engine/Math.h"

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame {

struct MenuCameraRig {
    Eng::Vector3 Position;
    Eng::Vector3 Rotation; // Euler degrees
    float FieldOfView = 60.0f;
};

struct MenuCameraSettings {
    MenuCameraRig BookClosedCamera;
    MenuCameraRig BookOpenCamera;
    MenuCameraRig MenuCamera;
    float BlendSeconds = 1.0f;
};

void Read(Eng::ContentReader& reader, MenuCameraSettings& settings);

} // namespace Kav::Metagame
