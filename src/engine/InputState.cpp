/*
 * Queues pointer events and turns them into at most one touch, advanced by BeginFrame. The host's
 * calls only append to m_Pending; BeginFrame takes from its front and updates m_FingerDown and
 * m_Current, which GetTouch reads. A queued Down, Move, Move, Up therefore reads as Began, Moved
 * at the last position, Ended, then no touch.
 */
#include "engine/InputState.h"

namespace Eng {

void InputState::PointerDown(float x, float y) { m_Pending.push_back({e_Event::Down, x, y}); }
void InputState::PointerMove(float x, float y) { m_Pending.push_back({e_Event::Move, x, y}); }
void InputState::PointerUp(float x, float y) { m_Pending.push_back({e_Event::Up, x, y}); }

void InputState::SetScreenSize(float width, float height)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
}

void InputState::BeginFrame()
{
    using Platform::e_TouchPhase;
    // A finished touch shows for one frame only, then makes room for the next press.
    if (m_Current && (m_Current->Phase == e_TouchPhase::Ended || m_Current->Phase == e_TouchPhase::Canceled))
        m_Current.reset();

    // Moves while no finger is down (a hovering mouse) are not touches.
    while (!m_Pending.empty() && !m_FingerDown && m_Pending.front().Kind != e_Event::Down)
        m_Pending.pop_front();

    if (m_Pending.empty()) {
        if (m_Current)
            m_Current->Phase = e_TouchPhase::Stationary;
        return;
    }

    const PointerEvent next = m_Pending.front();
    m_Pending.pop_front();
    switch (next.Kind) {
    case e_Event::Down:
        if (m_FingerDown) {
            // A second press without a release: the first touch ends here, the new one begins next frame.
            m_Pending.push_front(next);
            // With the flag cleared, the press put back at the front takes the Began branch on the
            // next call.
            m_FingerDown = false;
            m_Current = Platform::Touch{0, e_TouchPhase::Ended, next.X, next.Y};
            break;
        }
        m_FingerDown = true;
        m_Current = Platform::Touch{0, e_TouchPhase::Began, next.X, next.Y};
        break;
    case e_Event::Move: {
        PointerEvent last = next;
        // Consecutive moves collapse into the last one; the loop stops at an Up or Down so that no
        // transition is lost.
        while (!m_Pending.empty() && m_Pending.front().Kind == e_Event::Move) {
            last = m_Pending.front();
            m_Pending.pop_front();
        }
        m_Current = Platform::Touch{0, e_TouchPhase::Moved, last.X, last.Y};
        break;
    }
    case e_Event::Up:
        m_FingerDown = false;
        m_Current = Platform::Touch{0, e_TouchPhase::Ended, next.X, next.Y};
        break;
    }
}

Platform::Touch InputState::GetTouch(std::size_t index) const
{
    if (index != 0 || !m_Current)
        return {};
    return *m_Current;
}

} // namespace Eng
