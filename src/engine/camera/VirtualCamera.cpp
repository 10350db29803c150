/*
 * Computes the pose a virtual camera asks for from its transform, its targets and the last points
 * it had of them. UpdatePose stores those points before it calls Pose, which only reads them, so
 * other callers can ask for a pose without changing what is remembered.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/Engine.h"
#include "engine/camera/CameraBrain.h"

namespace Eng {

namespace {

// Below this distance the look-at direction is undefined; the rotation stays as it is.
constexpr float MIN_LOOK_DISTANCE_F = 1e-4f;

} // namespace

void VirtualCamera::SetFollow(Ref<Transform> target)
{
    m_Follow = target;
    // Forgets the old target's point; otherwise a camera given an empty target would stay there
    // instead of returning to its own transform.
    m_LastFollowPoint.reset();
}

void VirtualCamera::SetLookAt(Ref<Transform> target)
{
    m_LookAt = target;
    m_LastLookAtPoint.reset();
}

CameraPose VirtualCamera::Pose() const
{
    const Transform& own = GetTransform();
    CameraPose pose;
    pose.Lens = m_Lens;
    pose.Rotation = own.Rotation();

    std::optional<Vector3> followPoint = m_LastFollowPoint;
    if (const Transform* follow = m_Follow.Get())
        followPoint = follow->Position() + m_FollowOffset;
    // Uses the transform's rotation, before the look-at turn below, so facing a target never
    // shifts the camera's position.
    pose.Position = followPoint ? *followPoint - pose.Rotation * Vector3::Forward() * m_FollowDistance : own.Position();

    std::optional<Vector3> lookPoint = m_LastLookAtPoint;
    if (const Transform* lookAt = m_LookAt.Get())
        lookPoint = lookAt->Position();
    if (lookPoint) {
        const Vector3 direction = *lookPoint - pose.Position;
        if (direction.Magnitude() > MIN_LOOK_DISTANCE_F)
            pose.Rotation = Quaternion::LookRotation(direction);
    }
    return pose;
}

CameraPose VirtualCamera::UpdatePose()
{
    if (const Transform* follow = m_Follow.Get())
        m_LastFollowPoint = follow->Position() + m_FollowOffset;
    if (const Transform* lookAt = m_LookAt.Get())
        m_LastLookAtPoint = lookAt->Position();
    return Pose();
}

void VirtualCamera::OnEnable() { GetEngine().GetModule<CameraBrain>().Add(*this); }

void VirtualCamera::OnDisable() { GetEngine().GetModule<CameraBrain>().Remove(*this); }

} // namespace Eng
