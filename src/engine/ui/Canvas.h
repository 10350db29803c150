#pragma once
// The root of a widget tree. A root canvas (no canvas above it) covers the whole screen and scales
// its units to pixels so that its reference resolution fits the screen's width or height; canvases
// are drawn and hit in order of their sort order (higher on top; equal orders by creation). A canvas
// below another one belongs to that tree: it takes its parent's units and order, and switching it
// off hides its subtree. Switching the component off (SetEnabled) hides the canvas and its widgets.
// A canvas makes the engine's UiSystem exist when it is created, so pointer dispatch runs.

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace Eng {

// Fit: the smaller of the two factors, so that the whole reference rectangle fits the screen.
enum class e_CanvasMatch { Width, Height, Fit };

class Canvas : public Behaviour {
public:
    static constexpr Vector2 DEFAULT_REFERENCE_RESOLUTION{1080.0f, 1920.0f};

    Vector2 ReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { m_ReferenceResolution = resolution; }
    e_CanvasMatch Match() const { return m_Match; }
    void SetMatch(e_CanvasMatch match) { m_Match = match; }
    int SortOrder() const { return m_SortOrder; }
    void SetSortOrder(int order) { m_SortOrder = order; }

    // Pixels per canvas unit on a screen of this size (1 for a resolution without that extent).
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    // On the engine's current screen; a nested canvas reports its root canvas's factor.
    float ScaleFactor() const;
    // No canvas above this one.
    bool IsRootCanvas() const;
    // Enabled and active, and so is every canvas above it.
    bool IsShown() const;

protected:
    void Awake() override;

private:
    Vector2 m_ReferenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    e_CanvasMatch m_Match = e_CanvasMatch::Width;
    int m_SortOrder = 0;
};

} // namespace Eng
