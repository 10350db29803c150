#pragma once
// Widgets that stand over a point of the field (floating texts, enemies' health bars, the tower's
// bars) are placed through the field view, the same mapping the field is drawn with. Main thread.
//
// GUIWorldFollower keeps its widget over a moving or zooming world point: the HUD adds it to a
// widget when the scene is built; it places the widget at Start and in every LateUpdate, after the
// cameras have moved in Update.

#include "engine/Behaviour.h"
#include "engine/Math.h"

#include <functional>
#include <optional>

namespace Eng {
class GameObject;
}

namespace Kav::Core::GUI {

// Moves the widget's rectangle so that its pivot stands over the world point. False (and nothing
// moved) when the widget or its parent has no rectangle.
bool PlaceOverWorldPoint(Eng::GameObject& widget, Eng::Vector3 world);

class GUIWorldFollower : public Eng::Behaviour {
public:
    // The point to stand over this frame; none leaves the widget where it is.
    using PointSource = std::function<std::optional<Eng::Vector3>()>;

    explicit GUIWorldFollower(PointSource point) : m_Point(std::move(point)) {}

    // Places the widget now (also done every frame).
    void Follow();

protected:
    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    PointSource m_Point;
};

} // namespace Kav::Core::GUI
