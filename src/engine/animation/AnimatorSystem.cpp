#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"

#include <algorithm>

namespace Eng {

AnimatorSystem::AnimatorSystem(Engine& engine) : m_Engine(engine)
{
    engine.AddFrameSystem(e_FramePhase::Tweens, this);
}

void AnimatorSystem::Step(e_FramePhase)
{
    const float seconds = m_Engine.DeltaTime();
    m_Walking = true;
    const std::size_t count = m_Animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = m_Animators[i];
        if (animator && animator->IsActiveAndEnabled() && !animator->IsDestroying())
            animator->Advance(seconds);
    }
    m_Walking = false;
    std::erase(m_Animators, nullptr);
}

std::size_t AnimatorSystem::AnimatorCount() const
{
    return static_cast<std::size_t>(std::count_if(m_Animators.begin(), m_Animators.end(),
                                                  [](const Animator* animator) { return animator != nullptr; }));
}

void AnimatorSystem::Add(Animator& animator)
{
    if (std::find(m_Animators.begin(), m_Animators.end(), &animator) == m_Animators.end())
        m_Animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator)
{
    const auto found = std::find(m_Animators.begin(), m_Animators.end(), &animator);
    if (found == m_Animators.end())
        return;
    if (m_Walking)
        *found = nullptr;
    else
        m_Animators.erase(found);
}

} // namespace Eng
