#pragma once
// The mouse as the finger: turns SDL's mouse and window events into the engine's pointer input
// (Eng::InputState), which the UI model hit-tests and the swipe system reads like a touch. Only
// the left button is the finger; a drag is a move while it is held; the finger lifts where the
// mouse was when the button is released, the window loses focus or the mouse leaves the window.
// Window coordinates (top-left origin, window units) become the engine's screen pixels (bottom-left
// origin, y up, the renderer's output size), so high-density displays map right.
//
// The front end calls Handle for every event before the frame's ticks. Main thread only.

#include <SDL.h>

namespace Eng {
class InputState;
}

namespace Kav::App::Desktop {

struct ScreenMetrics {
    int WindowWidth = 0;
    int WindowHeight = 0;
    int PixelWidth = 0;
    int PixelHeight = 0;
};

class MouseFinger {
public:
    // Whether the event was the finger's (consumed).
    bool Handle(const SDL_Event& event, const ScreenMetrics& screen, Eng::InputState& input);

    bool IsDown() const { return m_Down; }

private:
    void Lift(Eng::InputState& input);

    bool m_Down = false;
    float m_LastX = 0.0f;
    float m_LastY = 0.0f;
};

} // namespace Kav::App::Desktop
