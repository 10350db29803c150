#pragma once
// Animation state machines as the game drives them: named float, bool and trigger parameters,
// layer weights and a playback speed. Game code sets parameters at any time of the frame; the
// animator advances once per frame with game time and calls back at the animation events of its
// clips. Implemented by Eng::Animator (src/engine/animation).

#include <string_view>

namespace Platform {

class IAnimator {
public:
    virtual ~IAnimator() = default;

    // A name the controller does not declare, or one of another type, is ignored (a warning is
    // logged once per name); getters then give false or 0.
    virtual void SetFloat(std::string_view name, float value) = 0;
    virtual float GetFloat(std::string_view name) const = 0;
    virtual void SetBool(std::string_view name, bool value) = 0;
    virtual bool GetBool(std::string_view name) const = 0;
    // A trigger stays set until a transition that tests it fires, or until it is reset.
    virtual void SetTrigger(std::string_view name) = 0;
    virtual void ResetTrigger(std::string_view name) = 0;

    virtual int LayerCount() const = 0;
    // Weights are clamped to [0, 1]. A layer of weight 0 keeps running but raises no events.
    virtual void SetLayerWeight(int layer, float weight) = 0;
    virtual float GetLayerWeight(int layer) const = 0;

    // Multiplies the playback of every layer; negative values count as 0.
    virtual float Speed() const = 0;
    virtual void SetSpeed(float speed) = 0;
};

// Implemented by behaviours that want the animation events of the animator on their game object.
class IAnimationEventListener {
public:
    virtual ~IAnimationEventListener() = default;
    virtual void OnAnimationEvent(std::string_view name) = 0;
};

} // namespace Platform
