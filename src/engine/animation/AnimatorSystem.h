#pragma once
// The engine module that advances the animators: every enabled Animator, in the order they were
// enabled, once per frame in e_FramePhase::Tweens, by the frame's game time. Animators join when
// enabled and leave when disabled or destroyed; one enabled or disabled while the module walks its
// list (from an animation event, say) joins or leaves after the walk.

#include "engine/Engine.h"

#include <vector>

namespace Eng {

class Animator;

class AnimatorSystem final : public IEngineModule {
public:
    explicit AnimatorSystem(Engine& engine);

    void Step(e_FramePhase phase) override;
    std::size_t AnimatorCount() const;

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    bool Holds(const Animator& animator) const;
    // Closes the places left by animators that left.
    void Compact();

    Engine& m_Engine;
    std::vector<Animator*> m_Animators; // nullptr where one left; each knows its slot
    std::size_t m_Holes = 0;            // the nullptr places
    bool m_Walking = false;
};

} // namespace Eng
