#pragma once
// Touch and pointer input as the game reads it each frame. The desktop's mouse is one finger.

#include <cstddef>

namespace Platform {

enum class e_TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int FingerId = 0;
    e_TouchPhase Phase = e_TouchPhase::Began;
    float X = 0.0f; // pixels from the left
    float Y = 0.0f; // pixels from the bottom
};

class IInput {
public:
    virtual ~IInput() = default;
    // Touches of the current frame, in the order their fingers went down.
    virtual std::size_t TouchCount() const = 0;
    virtual Touch GetTouch(std::size_t index) const = 0;
    virtual float ScreenWidth() const = 0;
    virtual float ScreenHeight() const = 0;
};

} // namespace Platform
