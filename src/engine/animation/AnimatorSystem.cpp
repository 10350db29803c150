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
    Compact();
}

void AnimatorSystem::Compact()
{
    if (m_Holes == 0)
        return;
    std::erase(m_Animators, nullptr);
    for (std::size_t i = 0; i < m_Animators.size(); ++i)
        m_Animators[i]->m_SystemSlot = i;
    m_Holes = 0;
}

std::size_t AnimatorSystem::AnimatorCount() const { return m_Animators.size() - m_Holes; }

bool AnimatorSystem::Holds(const Animator& animator) const
{
    return animator.m_SystemSlot < m_Animators.size() && m_Animators[animator.m_SystemSlot] == &animator;
}

void AnimatorSystem::Add(Animator& animator)
{
    if (Holds(animator))
        return;
    animator.m_SystemSlot = m_Animators.size();
    m_Animators.push_back(&animator);
}

// The place is emptied, not closed: the others keep their order and their slots until the next
// compaction (after a step, or when the holes outnumber the animators between steps).
void AnimatorSystem::Remove(Animator& animator)
{
    if (!Holds(animator))
        return;
    m_Animators[animator.m_SystemSlot] = nullptr;
    ++m_Holes;
    if (!m_Walking && m_Holes > m_Animators.size() / 2 + 16)
        Compact();
}

} // namespace Eng
