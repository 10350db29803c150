#pragma once
// Keeps a panel docked at the bottom of its canvas (the run's upgrade panel) from covering a point
// of the field (the tower's foot): in every LateUpdate, after the cameras moved, it gives the panel
// its full height, or less so that its top edge stays the margin below the point as the field view
// shows it, never less than its least height. The panel's bottom edge and its slide stay as they
// are. The run's HUD adds it to the panel at initialisation; main thread.

#include "engine/Behaviour.h"
#include "engine/Math.h"

#include <functional>
#include <optional>

namespace Kav::Gameplay::GUI {

class GUIPanelClearance : public Eng::Behaviour {
public:
    // The world point to keep uncovered this frame; none gives the panel its full height.
    using PointSource = std::function<std::optional<Eng::Vector3>()>;

    struct Settings {
        // Canvas units.
        float FullHeight = 0.0f;
        float MinHeight = 0.0f;
        float Margin = 0.0f;
    };

    GUIPanelClearance(PointSource point, Settings settings) : m_Point(std::move(point)), m_Settings(settings) {}

    // Sets the panel's height now (also done every frame).
    void Fit();

protected:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    PointSource m_Point;
    Settings m_Settings;
};

} // namespace Kav::Gameplay::GUI
