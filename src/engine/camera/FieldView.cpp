/*
 * Turns the live camera's pose into a flat frame (a ground centre and a half extent) in each
 * PostLateUpdate step, then maps points between world and screen with it. Step stores the frame;
 * the const mapping methods and Pose combine it with the input's screen size at the moment of the
 * call, so a new screen size counts at once, while camera movement counts from the next step. The
 * static versions take both as arguments.
 */
#include "engine/camera/FieldView.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

#include <algorithm>

namespace Eng {

namespace {

// A camera looking no lower than this (sine of the angle below the horizon) finds no ground point.
constexpr float MIN_DOWNWARD_F = 0.01f;
// Where the orthographic pose stands above the ground.
constexpr float POSE_HEIGHT_F = 100.0f;

float ShorterSide(float width, float height)
{
    // A screen without area counts as one pixel, which keeps the scale above zero for the
    // divisions in Unproject and Pose.
    const float side = std::min(width, height);
    return side > 0.0f ? side : 1.0f;
}

} // namespace

FieldView::FieldView(Engine& engine) : m_Engine(engine)
{
    // The brain first, so that its step (the live camera and the blend) comes before ours.
    engine.GetModule<CameraBrain>();
    engine.AddFrameSystem(e_FramePhase::PostLateUpdate, this);
}

FieldViewFrame FieldView::FrameOf(const VirtualCamera& camera)
{
    const CameraPose pose = camera.Pose();
    const Vector3 forward = pose.Rotation * Vector3::Forward();
    const float distance = camera.FollowDistance();
    FieldViewFrame frame;
    if (distance > 0.0f) {
        // Without a look-at target, the pose stands this distance behind the follow point along
        // the same direction, so stepping forward gives that point back.
        frame.Centre = pose.Position + forward * distance;
        frame.HalfExtent = std::max(MIN_HALF_EXTENT_F, distance * WIDTH_PER_FOLLOW_DISTANCE);
    } else if (forward.y < -MIN_DOWNWARD_F) {
        // Follows the view ray down to y = 0: from height 10 with forward.y = -0.5 that is 20
        // units along it. The half extent keeps its default here.
        frame.Centre = pose.Position + forward * (pose.Position.y / -forward.y);
    } else {
        frame.Centre = pose.Position;
    }
    // The mapping reads only x and z of the centre, so a raised follow point loses nothing by
    // this.
    frame.Centre.y = 0.0f;
    return frame;
}

void FieldView::Step(e_FramePhase phase)
{
    if (phase != e_FramePhase::PostLateUpdate)
        return;
    const CameraBrain& brain = m_Engine.GetModule<CameraBrain>();
    VirtualCamera* live = brain.LiveCamera();
    if (!live)
        return;
    if (live != m_Live.Get()) {
        // m_Frame still holds the previous step's result, so a change in the middle of a blend
        // starts from what was shown, not from the old camera's target.
        m_BlendFrom = m_Frame;
        m_Live = live;
    }
    const FieldViewFrame target = FrameOf(*live);
    if (!brain.IsBlending()) {
        m_Frame = target;
        return;
    }
    const float weight = brain.BlendWeight();
    // The target is computed anew each step, so a moving camera is followed during the blend. A
    // half extent going from 12 to 20 is 14 at weight 0.25.
    m_Frame.Centre = Vector3::Lerp(m_BlendFrom.Centre, target.Centre, weight);
    m_Frame.HalfExtent = m_BlendFrom.HalfExtent + (target.HalfExtent - m_BlendFrom.HalfExtent) * weight;
}

float FieldView::PixelsPerUnit(const FieldViewFrame& frame, float screenWidth, float screenHeight)
{
    // SetFrame and the static callers can pass any extent, so the minimum is applied again here.
    // At 1920x1080 and extent 12 the scale is 540 / 12 = 45.
    const float extent = std::max(MIN_HALF_EXTENT_F, frame.HalfExtent);
    return ShorterSide(screenWidth, screenHeight) * 0.5f / extent;
}

Vector2 FieldView::Project(const FieldViewFrame& frame, float screenWidth, float screenHeight, Vector3 world)
{
    const float scale = PixelsPerUnit(frame, screenWidth, screenHeight);
    // At scale 45 on 1920x1080, centred on the origin, (2, 2, 4) lands at x = 960 + 90 = 1050 and
    // y = 540 + (4 + 1) * 45 = 765.
    return {screenWidth * 0.5f + (world.x - frame.Centre.x) * scale,
            screenHeight * 0.5f + (world.z - frame.Centre.z + world.y * HEIGHT_LIFT) * scale};
}

Vector3 FieldView::Unproject(const FieldViewFrame& frame, float screenWidth, float screenHeight, Vector2 screen)
{
    const float scale = PixelsPerUnit(frame, screenWidth, screenHeight);
    // Inverts Project for ground points only. The lift can't be told from z: (1050, 765) in that
    // example gives (2, 0, 5), not the raised point.
    return {frame.Centre.x + (screen.x - screenWidth * 0.5f) / scale, 0.0f,
            frame.Centre.z + (screen.y - screenHeight * 0.5f) / scale};
}

Vector2 FieldView::WorldToScreen(Vector3 world) const
{
    const InputState& input = m_Engine.Input();
    return Project(m_Frame, input.ScreenWidth(), input.ScreenHeight(), world);
}

Vector3 FieldView::ScreenToGround(Vector2 screen) const
{
    const InputState& input = m_Engine.Input();
    return Unproject(m_Frame, input.ScreenWidth(), input.ScreenHeight(), screen);
}

float FieldView::PixelsPerUnit() const
{
    const InputState& input = m_Engine.Input();
    return PixelsPerUnit(m_Frame, input.ScreenWidth(), input.ScreenHeight());
}

CameraPose FieldView::Pose() const
{
    const InputState& input = m_Engine.Input();
    const float height = input.ScreenHeight() > 0.0f ? input.ScreenHeight() : 1.0f;
    CameraPose pose;
    pose.Position = {m_Frame.Centre.x, POSE_HEIGHT_F, m_Frame.Centre.z};
    // Forward straight down, the screen's up along world +z.
    pose.Rotation = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    pose.Lens.Orthographic = true;
    // Half the height in world units: 540 / 45 = 12 in landscape, but 960 / 45 = 21.3 on a
    // 1080x1920 screen, where the width is the shorter side.
    pose.Lens.OrthographicSize = height * 0.5f / PixelsPerUnit();
    return pose;
}

} // namespace Eng
