#pragma once
// Widgets that stand over a point of the field (floating texts, enemies' health bars) are placed
// through the field view, the same mapping the field is drawn with. Main thread.

#include "engine/Math.h"

namespace Eng {
class GameObject;
}

namespace Kav::Core::GUI {

// Moves the widget's rectangle so that its pivot stands over the world point. False (and nothing
// moved) when the widget or its parent has no rectangle.
bool PlaceOverWorldPoint(Eng::GameObject& widget, Eng::Vector3 world);

} // namespace Kav::Core::GUI
