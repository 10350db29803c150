/*
 * Chooses one live camera per frame and writes its pose, or a blend towards it, to the output
 * transform. Step gathers the poses of the enabled cameras, compares the choice with the previous
 * live camera, starts or continues a blend, and raises the change event last. A blend runs from a
 * stored copy of the last output to the live camera's current pose, so it keeps following a camera
 * that moves. Add gives each camera a serial that settles equal priorities.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

namespace Eng {

namespace {

// Summed frame steps fall short of a round blend time by float rounding.
constexpr double BLEND_TOLERANCE = 1e-6;

float Ease(e_CameraBlendStyle style, float t)
{
    // Smoothstep, which starts and ends with zero slope: 0.25 gives about 0.156 and 0.5 gives 0.5.
    if (style == e_CameraBlendStyle::EaseInOut)
        return t * t * (3.0f - 2.0f * t);
    return t;
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

CameraPose Blend(const CameraPose& from, const CameraPose& to, float t)
{
    CameraPose pose;
    pose.Position = Vector3::Lerp(from.Position, to.Position, t);
    pose.Rotation = Quaternion::Slerp(from.Rotation, to.Rotation, t);
    pose.Lens.FieldOfView = Mix(from.Lens.FieldOfView, to.Lens.FieldOfView, t);
    pose.Lens.OrthographicSize = Mix(from.Lens.OrthographicSize, to.Lens.OrthographicSize, t);
    // A flag has no halfway value, so the target's projection applies from the first frame of the
    // blend.
    pose.Lens.Orthographic = to.Lens.Orthographic;
    return pose;
}

} // namespace

CameraBrain::CameraBrain(Engine& engine) : m_Engine(engine)
{
    engine.AddFrameSystem(e_FramePhase::PostLateUpdate, this);
}

void CameraBrain::SetDefaultBlend(const CameraBlendSettings& blend)
{
    m_DefaultBlend = blend;
    // Goes through the setter so that a negative or NaN duration becomes 0.
    SetDefaultBlendDuration(blend.Duration);
}

void CameraBrain::SetDefaultBlendDuration(float seconds)
{
    m_DefaultBlend.Duration = seconds > 0.0f ? seconds : 0.0f;
}

float CameraBrain::BlendWeight() const
{
    if (!m_Blending || !(m_Blend.Duration > 0.0f))
        return 1.0f;
    const float t = Clamp01(static_cast<float>(m_BlendElapsed / m_Blend.Duration));
    return Ease(m_Blend.Style, t);
}

void CameraBrain::Add(VirtualCamera& camera)
{
    // A camera already in the list still gets a new serial and so becomes the newest among equals.
    camera.m_ActivationSerial = m_NextActivation++;
    if (std::find(m_Cameras.begin(), m_Cameras.end(), &camera) == m_Cameras.end())
        m_Cameras.push_back(&camera);
}

void CameraBrain::Remove(VirtualCamera& camera) { std::erase(m_Cameras, &camera); }

VirtualCamera* CameraBrain::ChooseLive() const
{
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : m_Cameras) {
        if (!camera->IsActiveAndEnabled() || camera->IsDestroying())
            continue;
        // Priorities 10, 20 and 20 with serials 1, 2 and 3 choose the third camera.
        if (!best || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && camera->m_ActivationSerial > best->m_ActivationSerial))
            best = camera;
    }
    return best;
}

void CameraBrain::Step(e_FramePhase)
{
    // Every camera remembers its targets' points, so one that becomes live after its target died
    // still knows where it was. Nothing here calls out of the module until the event below.
    std::vector<std::pair<VirtualCamera*, CameraPose>> poses;
    poses.reserve(m_Cameras.size());
    for (VirtualCamera* camera : m_Cameras)
        if (camera->IsActiveAndEnabled() && !camera->IsDestroying())
            poses.emplace_back(camera, camera->UpdatePose());

    VirtualCamera* previous = m_Live.Get();
    VirtualCamera* live = ChooseLive();
    const bool changed = live != previous;

    // Time is added before a new blend can begin below, so a new blend spends its first frame at
    // weight 0, at the old position.
    if (m_Blending)
        m_BlendElapsed += m_IgnoreTimeScale ? m_Engine.RealDeltaTime() : m_Engine.DeltaTime();
    if (changed) {
        m_Live = live;
        // The first camera ever shown has no earlier output to blend from, so it appears at once.
        const bool blend = live && m_HasOutput && !m_CutRequested && m_DefaultBlend.Duration > 0.0f &&
                           m_DefaultBlend.Style != e_CameraBlendStyle::Cut;
        m_Blending = blend;
        if (blend) {
            m_BlendFrom = m_Output; // a blend cut short by another change starts from what is shown
            m_Blend = m_DefaultBlend;
            m_BlendElapsed = 0.0;
        }
    }
    // The request is used up even if the live camera stayed the same, and it then ends a running
    // blend.
    if (m_CutRequested) {
        m_Blending = false;
        m_CutRequested = false;
    }

    // Without a live camera m_Output keeps its last pose, which is still written below and serves
    // as the start of a later blend.
    if (live) {
        const auto found = std::find_if(poses.begin(), poses.end(), [&](const auto& entry) { return entry.first == live; });
        const CameraPose target = found != poses.end() ? found->second : live->Pose();
        // Ending the blend here makes this frame show the exact target rather than a weight just
        // under 1.
        if (m_Blending && m_BlendElapsed + BLEND_TOLERANCE >= m_Blend.Duration)
            m_Blending = false;
        m_Output = m_Blending ? Blend(m_BlendFrom, target, BlendWeight()) : target;
        m_HasOutput = true;
    }
    if (Transform* output = m_OutputTransform.Get()) {
        output->SetPosition(m_Output.Position);
        output->SetRotation(m_Output.Rotation);
    }
    // Raised after all state and the output are up to date, so a listener may add or remove
    // cameras without disturbing a walk over the list.
    if (changed)
        m_LiveCameraChanged.Invoke(live, previous);
}

} // namespace Eng
