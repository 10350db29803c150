#pragma once
// A virtual camera: a priority, an optional follow target with an offset and a distance, an
// optional look-at target and a lens. It only asks for a pose; the CameraBrain module makes the
// active camera of highest priority live and computes the poses in e_FramePhase::PostLateUpdate,
// after the targets moved in Update and LateUpdate. Enabling the camera counts as activating it
// (ties of priority go to the most recently activated).
//
// Pose: with a follow target, the camera stands FollowDistance behind target + FollowOffset along
// its own viewing direction (its transform's rotation); without one, at its transform's position.
// With a look-at target it turns to face it; otherwise it keeps its transform's rotation. When a
// target is gone, the camera holds the last point it had of it.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/camera/CameraPose.h"
#include "platform/Camera.h"

#include <cstdint>
#include <optional>

namespace Eng {

class VirtualCamera final : public Behaviour, public Platform::IVirtualCamera {
public:
    // Platform::IVirtualCamera
    int Priority() const override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }
    float FollowDistance() const override { return m_FollowDistance; }
    // Negative distances count as 0.
    void SetFollowDistance(float distance) override { m_FollowDistance = distance > 0.0f ? distance : 0.0f; }
    float FieldOfView() const override { return m_Lens.FieldOfView; }
    void SetFieldOfView(float degrees) override { m_Lens.FieldOfView = degrees; }

    Transform* Follow() const { return m_Follow.Get(); }
    void SetFollow(Ref<Transform> target);
    Vector3 FollowOffset() const { return m_FollowOffset; }
    void SetFollowOffset(Vector3 offset) { m_FollowOffset = offset; }
    Transform* LookAt() const { return m_LookAt.Get(); }
    void SetLookAt(Ref<Transform> target);
    const CameraLens& Lens() const { return m_Lens; }
    void SetLens(const CameraLens& lens) { m_Lens = lens; }
    float OrthographicSize() const { return m_Lens.OrthographicSize; }
    void SetOrthographicSize(float size) { m_Lens.OrthographicSize = size; }

    // The pose the camera asks for now, from its targets and transform.
    CameraPose Pose() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraBrain;

    // Pose(), remembering the targets' points for when they are gone. Called by the brain.
    CameraPose UpdatePose();

    int m_Priority = 10;
    Ref<Transform> m_Follow;
    Ref<Transform> m_LookAt;
    Vector3 m_FollowOffset;
    float m_FollowDistance = 0.0f;
    CameraLens m_Lens;
    std::optional<Vector3> m_LastFollowPoint;
    std::optional<Vector3> m_LastLookAtPoint;
    uint64_t m_ActivationSerial = 0;
};

} // namespace Eng
