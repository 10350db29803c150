#pragma once
// Pointer input as the host reports it (the desktop's mouse, a test's finger), turned into one
// touch per frame: each frame consumes the next reported transition, so a press and release inside
// one host frame still show as Began in one frame and Ended in the next.

#include "platform/Input.h"

#include <deque>
#include <optional>

namespace Eng {

class InputState final : public Platform::IInput {
public:
    InputState(float screenWidth, float screenHeight) : m_ScreenWidth(screenWidth), m_ScreenHeight(screenHeight) {}

    // Host side; positions in pixels, y up from the bottom.
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    void SetScreenSize(float width, float height);

    // Called by the engine at the start of every frame.
    void BeginFrame();

    std::size_t TouchCount() const override { return m_Current ? 1 : 0; }
    Platform::Touch GetTouch(std::size_t index) const override;
    float ScreenWidth() const override { return m_ScreenWidth; }
    float ScreenHeight() const override { return m_ScreenHeight; }

private:
    enum class e_Event { Down, Move, Up };
    struct PointerEvent {
        e_Event Kind;
        float X;
        float Y;
    };

    std::deque<PointerEvent> m_Pending;
    std::optional<Platform::Touch> m_Current;
    bool m_FingerDown = false;
    float m_ScreenWidth;
    float m_ScreenHeight;
};

} // namespace Eng
