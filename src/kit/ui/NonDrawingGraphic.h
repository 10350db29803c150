#pragma once
// An invisible element that catches touches over its rectangle except inside its holes, so that a
// screen-filling blocker can leave a spot (a tutorial's highlighted button) pressable. It draws
// nothing. Main thread; screens add and remove holes as their highlights move.

#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "platform/Ui.h"

#include <optional>
#include <vector>

namespace KestrovaUi {

class NonDrawingGraphic final : public Eng::Graphic {
public:
    // A screen rectangle through which touches pass.
    struct Hole {
        Platform::Rect Rect;
        // With a camera: the hole's distance from it; a hole beyond the camera's far plane does
        // not let touches through.
        std::optional<float> Depth;
        bool operator==(const Hole&) const = default;
    };

    void AddHole(const Platform::Rect& rect);
    void AddHole(const Hole& hole);
    // Removes every hole equal to the rectangle (holes without depth).
    void RemoveHole(const Platform::Rect& rect);
    void RemoveHole(const Hole& hole);
    const std::vector<Hole>& Holes() const { return m_Holes; }

    // Without a camera every hole counts; with one, only holes within its far plane.
    void SetCameraFarPlane(std::optional<float> farPlane) { m_CameraFarPlane = farPlane; }

    // False inside a hole (the touch passes through); otherwise true.
    bool IsRaycastLocationValid(Eng::Vector2 screenPoint) const override;
    bool Draws() const override { return false; }
    // The element takes a touch at the point: inside its own rectangle and not in a hole.
    bool HitTest(Eng::Vector2 screenPoint) const;

    // Never asks for a redraw: there is nothing to draw.
    bool NeedsRedraw() const { return false; }

    Platform::e_GraphicKind Kind() const override { return Platform::e_GraphicKind::Image; }
    // Leaves the item fully transparent.
    void DescribeTo(Platform::UiDrawItem& item, float scaleFactor) const override;

private:
    std::vector<Hole> m_Holes;
    std::optional<float> m_CameraFarPlane;
};

} // namespace KestrovaUi
