/*
 * Replays a group of tweens, keeping each one's handle so that the next play can stop it.
 */
#include "gameplay/effects/MultiAnimation.h"

namespace Kav::Gameplay::Effects {

void MultiAnimation::AddAnimation(Animation animation)
{
    m_Animations.push_back(std::move(animation));
    // Adds a slot at the same index, since PlayNow walks both vectors in step.
    m_Running.emplace_back();
}

void MultiAnimation::Play()
{
    if (m_Delay > 0.0f) {
        (void)StartSequence(PlayAfterDelay(), "MultiAnimation.PlayAfterDelay");
        return;
    }
    PlayNow();
}

Eng::Sequence MultiAnimation::PlayAfterDelay()
{
    co_await Eng::Wait(m_Delay);
    PlayNow();
}

void MultiAnimation::PlayNow()
{
    for (std::size_t i = 0; i < m_Animations.size(); ++i) {
        // The old tween stops before the rewind; otherwise it could overwrite the restored start
        // value.
        m_Running[i].Kill();
        if (m_Animations[i].Rewind)
            m_Animations[i].Rewind();
        if (m_Animations[i].Start)
            m_Running[i] = m_Animations[i].Start();
    }
}

} // namespace Kav::Gameplay::Effects
