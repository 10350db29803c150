#pragma once
// What a camera shows: where it stands, where it looks and its lens. Virtual cameras ask for a
// pose; the CameraBrain outputs the live one, blended during a change of live camera.

#include "engine/Math.h"

namespace Eng {

struct CameraLens {
    float FieldOfView = 60.0f;     // vertical, degrees; used when not orthographic
    float OrthographicSize = 5.0f; // half the view's height in world units; used when orthographic
    bool Orthographic = false;
};

struct CameraPose {
    Vector3 Position;
    Quaternion Rotation;
    CameraLens Lens;
};

} // namespace Eng
