#pragma once
// The engine module that turns the virtual cameras into one view. Each frame, in
// e_FramePhase::PostLateUpdate, the live camera is the active, enabled VirtualCamera of highest
// priority (ties: the one activated most recently). When it changes, the view blends from the pose
// shown at that moment to the new camera's pose (which may move meanwhile) over the default blend,
// by game time unless IgnoreTimeScale; a blend of duration 0 or style Cut, or a CutToLive call,
// changes at once. Without any live camera the view holds its last pose. LiveCameraChanged is
// raised after the step, with the new and the previous live camera (either may be nullptr; both
// pointers are valid during the call).

#include "engine/Delegate.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/camera/CameraPose.h"
#include "platform/Camera.h"

#include <cstdint>
#include <vector>

namespace Eng {

class VirtualCamera;

enum class e_CameraBlendStyle { Cut, Linear, EaseInOut };

struct CameraBlendSettings {
    float Duration = 2.0f; // seconds
    e_CameraBlendStyle Style = e_CameraBlendStyle::EaseInOut;
};

class CameraBrain final : public IEngineModule, public Platform::ICameraBrain {
public:
    explicit CameraBrain(Engine& engine);

    void Step(e_FramePhase phase) override;

    const CameraBlendSettings& DefaultBlend() const { return m_DefaultBlend; }
    // Applies to the next change of live camera; a running blend keeps its own.
    void SetDefaultBlend(const CameraBlendSettings& blend);
    bool IgnoreTimeScale() const { return m_IgnoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { m_IgnoreTimeScale = ignore; }

    // Platform::ICameraBrain
    float DefaultBlendDuration() const override { return m_DefaultBlend.Duration; }
    void SetDefaultBlendDuration(float seconds) override;
    bool IsBlending() const override { return m_Blending; }
    void CutToLive() override { m_CutRequested = true; }

    // Eased share of the running blend, from 0 to 1; 1 when not blending.
    float BlendWeight() const;
    VirtualCamera* LiveCamera() const { return m_Live.Get(); }
    // The view as of the last step; the pose of a camera at the origin before any live camera.
    const CameraPose& Output() const { return m_Output; }
    // A transform that is given the output position and rotation each step (the main camera's
    // object); nullptr for none.
    void SetOutputTransform(Ref<Transform> transform) { m_OutputTransform = transform; }

    Event<VirtualCamera*, VirtualCamera*>& LiveCameraChanged() { return m_LiveCameraChanged; }
    std::size_t CameraCount() const { return m_Cameras.size(); }

private:
    friend class VirtualCamera;
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    VirtualCamera* ChooseLive() const;

    Engine& m_Engine;
    std::vector<VirtualCamera*> m_Cameras; // enabled cameras; they leave in OnDisable
    uint64_t m_NextActivation = 1;
    Ref<VirtualCamera> m_Live;
    CameraBlendSettings m_DefaultBlend;
    bool m_IgnoreTimeScale = false;

    bool m_Blending = false;
    CameraPose m_BlendFrom;
    CameraBlendSettings m_Blend;
    double m_BlendElapsed = 0.0;
    bool m_CutRequested = false;

    CameraPose m_Output;
    bool m_HasOutput = false;
    Ref<Transform> m_OutputTransform;
    Event<VirtualCamera*, VirtualCamera*> m_LiveCameraChanged;
};

} // namespace Eng
