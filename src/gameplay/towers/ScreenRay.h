#pragma once
// The ray from a camera through a point of the screen (pixels, y up from the bottom), for taps on
// the field.

#include "engine/camera/CameraPose.h"
#include "engine/physics/Ray.h"

namespace Kav::Gameplay::Towers {

Eng::Ray ScreenPointToRay(const Eng::CameraPose& camera, float screenWidth, float screenHeight, float x, float y);

} // namespace Kav::Gameplay::Towers
