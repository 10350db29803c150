#pragma once
// Implemented by a behaviour that wants the trigger notices of its game object's colliders. The
// physics world calls it during its step (before Update) for pairs that began or stopped
// overlapping, and at once when a collider of a pair stops taking part (disabled, deactivated,
// destroyed). A listener gets an exit only for a pair whose enter it got, so enters and exits
// alternate. Only a behaviour that is active and enabled, on an active object that is not being
// destroyed, is called. `other` is the collider of the other game object; the reference is valid
// for the call only (hold a Ref<Collider> to keep it).

namespace Eng {

class Collider;

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

} // namespace Eng
