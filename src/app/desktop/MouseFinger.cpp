/*
 * Maps left-button presses, motion and releases to pointer down, move and up calls, in the
 * engine's coordinates. m_Down opens and closes one gesture, and m_LastX and m_LastY carry its
 * latest position to the final lift.
 */
#include "app/desktop/MouseFinger.h"

#include "engine/InputState.h"

namespace Kav::App::Desktop {

namespace {

struct Point {
    float X;
    float Y;
};

// The centre of the window unit under the mouse, in engine pixels.
Point ToScreen(int x, int y, const ScreenMetrics& screen)
{
    // A window size of zero falls back to a scale of 1, which avoids dividing by zero. With an 800
    // x 600 window on 1600 x 1200 pixels, mouse (10, 20) becomes (21, 1159).
    const float scaleX = screen.WindowWidth > 0 ? static_cast<float>(screen.PixelWidth) / screen.WindowWidth : 1.0f;
    const float scaleY =
        screen.WindowHeight > 0 ? static_cast<float>(screen.PixelHeight) / screen.WindowHeight : 1.0f;
    const float px = (static_cast<float>(x) + 0.5f) * scaleX;
    const float pyFromTop = (static_cast<float>(y) + 0.5f) * scaleY;
    return {px, static_cast<float>(screen.PixelHeight) - pyFromTop};
}

} // namespace

bool MouseFinger::Handle(const SDL_Event& event, const ScreenMetrics& screen, Eng::InputState& input)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
        // SDL also makes mouse events out of touches; those are left alone.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
            return false;
        // A repeated press is consumed without a second PointerDown.
        if (m_Down)
            return true;
        const Point at = ToScreen(event.button.x, event.button.y, screen);
        m_Down = true;
        m_LastX = at.X;
        m_LastY = at.Y;
        input.PointerDown(at.X, at.Y);
        return true;
    }
    case SDL_MOUSEMOTION: {
        if (!m_Down || event.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        const Point at = ToScreen(event.motion.x, event.motion.y, screen);
        if (at.X == m_LastX && at.Y == m_LastY)
            return true;
        m_LastX = at.X;
        m_LastY = at.Y;
        input.PointerMove(at.X, at.Y);
        return true;
    }
    case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID || !m_Down)
            return false;
        const Point at = ToScreen(event.button.x, event.button.y, screen);
        m_LastX = at.X;
        m_LastY = at.Y;
        Lift(input);
        return true;
    }
    case SDL_WINDOWEVENT:
        // These events carry no mouse position, so Lift uses the last one stored.
        if (m_Down && (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_LEAVE)) {
            Lift(input);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void MouseFinger::Lift(Eng::InputState& input)
{
    // Clearing the flag makes a later release a no-op, so each PointerDown gets one PointerUp.
    m_Down = false;
    input.PointerUp(m_LastX, m_LastY);
}

} // namespace Kav::App::Desktop
