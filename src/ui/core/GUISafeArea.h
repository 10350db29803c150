#pragma once
// Fits its rectangle to the device's safe area (notches, rounded corners, home indicator): at
// creation it turns the UI system's safe area into anchors and applies the bottom edge (minimum
// anchor) and/or the top edge (maximum anchor). Needs a RectTransform on its object, added first.
// Screens whose safe area changes later call ApplySafeArea again.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "platform/Ui.h"

namespace Kav::Core::GUI {

class GUISafeArea : public Eng::Behaviour {
public:
    GUISafeArea() = default;
    // The flags are content; they must be known when the component is created.
    GUISafeArea(bool fixTop, bool fixBottom) : m_FixTop(fixTop), m_FixBottom(fixBottom) {}

    // Reads the safe area and screen size from the UI system and applies the anchors.
    void ApplySafeArea();

    bool FixTop() const { return m_FixTop; }
    void SetFixTop(bool fix) { m_FixTop = fix; }
    bool FixBottom() const { return m_FixBottom; }
    void SetFixBottom(bool fix) { m_FixBottom = fix; }
    const Platform::Rect& SafeArea() const { return m_SafeArea; }
    Eng::Vector2 AnchorMin() const { return m_AnchorMin; }
    Eng::Vector2 AnchorMax() const { return m_AnchorMax; }

protected:
    void Awake() override { ApplySafeArea(); }

private:
    bool m_FixTop = true;
    bool m_FixBottom = true;
    Platform::Rect m_SafeArea;
    Eng::Vector2 m_AnchorMin{0.0f, 0.0f};
    Eng::Vector2 m_AnchorMax{1.0f, 1.0f};
};

// Keeps a popup whole on a short or wide window: its stretched rectangle is scaled down just enough
// for a window of FitSize (canvas units) to fit the parent, and grown by as much, so that what
// stretches over it (a shade) still covers the parent. Does nothing where the window fits. The
// HUD adds it to its popups when building; it refits at Start and in every LateUpdate (window
// resizes). Needs a RectTransform, added first, stretched over its parent.
class GUIFitInside : public Eng::Behaviour {
public:
    explicit GUIFitInside(Eng::Vector2 fitSize) : m_FitSize(fitSize) {}

    void Fit();
    Eng::Vector2 FitSize() const { return m_FitSize; }

protected:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    Eng::Vector2 m_FitSize;
};

} // namespace Kav::Core::GUI
