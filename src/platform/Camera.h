#pragma once
// A virtual-camera rig: virtual cameras with a priority and a follow distance, and a brain that
// makes the active camera of highest priority the live view and blends between live cameras.
// Poses, targets and lenses live on the engine classes, since this layer has no maths types.
// Implemented by Eng::VirtualCamera and Eng::CameraBrain (src/engine/camera).

namespace Platform {

class IVirtualCamera {
public:
    virtual ~IVirtualCamera() = default;
    // Higher wins; among equals the most recently activated camera wins.
    virtual int Priority() const = 0;
    virtual void SetPriority(int priority) = 0;
    // How far behind its follow target, along its own viewing direction, the camera stands.
    virtual float FollowDistance() const = 0;
    virtual void SetFollowDistance(float distance) = 0;
    virtual float FieldOfView() const = 0;
    virtual void SetFieldOfView(float degrees) = 0;
};

class ICameraBrain {
public:
    virtual ~ICameraBrain() = default;
    // Seconds a change of live camera takes; 0 cuts.
    virtual float DefaultBlendDuration() const = 0;
    virtual void SetDefaultBlendDuration(float seconds) = 0;
    virtual bool IsBlending() const = 0;
    // Ends the current blend, and makes a change of live camera in the next step a cut.
    virtual void CutToLive() = 0;
};

} // namespace Platform
