#pragma once
// Starts a group of tween animations together, optionally after a delay: the scene sets the
// animations up (each a way to rewind its target to the start and a way to start its tween) and
// screens or effects call Play. The delay runs in game time as a sequence of this behaviour, so
// deactivating the object cancels a pending start.

#include "engine/Behaviour.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace Kav::Gameplay::Effects {

class MultiAnimation final : public Eng::Behaviour {
public:
    struct Animation {
        // Puts the animated value back to where the animation starts; may be empty.
        std::function<void()> Rewind;
        // Starts the animation's tween.
        std::function<Eng::Tween()> Start;
    };

    explicit MultiAnimation(float delay = 0.0f) : m_Delay(delay) {}

    float Delay() const { return m_Delay; }
    void SetDelay(float delay) { m_Delay = delay; }
    void AddAnimation(Animation animation);
    std::size_t AnimationCount() const { return m_Animations.size(); }

    // Rewinds and starts every animation, after Delay seconds when it is above 0. A tween still
    // running from an earlier play is stopped first, so a replay starts from the beginning.
    void Play();

private:
    Eng::Sequence PlayAfterDelay();
    void PlayNow();

    float m_Delay;
    std::vector<Animation> m_Animations;
    std::vector<Eng::Tween> m_Running;
};

} // namespace Kav::Gameplay::Effects
