#pragma once
// Turns a quick horizontal touch gesture into a left or right swipe event, for the menu's tabs and
// the upgrade panel's pages. One scene object; it reads the first touch each frame in Update and
// measures the gesture's time on the game clock.

#include "core/systems/SwipeSettings.h"
#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/Math.h"

namespace Kav::Core::Systems {

class SwipeSystem : public Eng::Behaviour {
public:
    explicit SwipeSystem(const SwipeSettings& settings = {});

    static inline Eng::Event<> OnSwipeLeft;
    static inline Eng::Event<> OnSwipeRight;

    // For callers that track touches themselves; positions in pixels.
    void OnTouchBegan(Eng::Vector2 touchPos);
    void OnTouchEnded(Eng::Vector2 touchPos);

    float SwipeThreshold() const { return m_SwipeThreshold; }

protected:
    void Awake() override;
    void Update() override;

private:
    void TestSwipe();

    float m_TimeThreshold;
    float m_ScreenPercentage;
    Eng::Vector2 m_TouchStart;
    Eng::Vector2 m_TouchEnd;
    float m_TouchTimeFrame = 0.0f;
    float m_SwipeThreshold = 0.0f;
};

} // namespace Kav::Core::Systems
