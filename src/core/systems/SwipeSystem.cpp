/*
 * Notes where a touch begins and the time by which it must end, then compares the two x positions
 * on release. Awake must run first: until then the threshold is 0 and any sideways movement
 * counts.
 */
#include "core/systems/SwipeSystem.h"

#include "engine/Engine.h"

namespace Kav::Core::Systems {

SwipeSystem::SwipeSystem(const SwipeSettings& settings)
    : m_TimeThreshold(settings.TimeThreshold), m_ScreenPercentage(settings.ScreenPercentage)
{
}

// The share becomes pixels once, so a later change of screen width has no effect. A width of 1000
// with a share of 0.15 gives 150.
void SwipeSystem::Awake() { m_SwipeThreshold = m_ScreenPercentage * GetEngine().Input().ScreenWidth(); }

void SwipeSystem::Update()
{
    const Platform::IInput& input = GetEngine().Input();
    if (input.TouchCount() == 0)
        return;
    const Platform::Touch touch = input.GetTouch(0);
    if (touch.Phase == Platform::e_TouchPhase::Began)
        OnTouchBegan({touch.X, touch.Y});
    else if (touch.Phase == Platform::e_TouchPhase::Ended)
        OnTouchEnded({touch.X, touch.Y});
}

void SwipeSystem::OnTouchBegan(Eng::Vector2 touchPos)
{
    m_TouchStart = touchPos;
    m_TouchEnd = touchPos;
    m_TouchTimeFrame = static_cast<float>(GetEngine().Time()) + m_TimeThreshold;
}

void SwipeSystem::OnTouchEnded(Eng::Vector2 touchPos)
{
    m_TouchEnd = touchPos;
    TestSwipe();
}

void SwipeSystem::TestSwipe()
{
    if (static_cast<float>(GetEngine().Time()) >= m_TouchTimeFrame)
        return;
    // Positive when the finger moved left: 500 to 300 gives 200. Vertical movement is ignored.
    const float distance = m_TouchStart.x - m_TouchEnd.x;
    if (distance > m_SwipeThreshold)
        OnSwipeLeft.Invoke();
    else if (distance < -m_SwipeThreshold)
        OnSwipeRight.Invoke();
}

} // namespace Kav::Core::Systems
