#pragma once
// The top-down orthographic view of the field: it maps world points (x–z plane) to screen pixels
// (origin bottom-left, y up, like the UI model and the input) and back. The desktop draws the field
// with it; screens place widgets over world points with it (floating texts, enemies' health bars),
// so that headless tests see the same positions a player does.
//
// The view centres on the live virtual camera's follow point plus its follow offset and shows the
// camera's follow distance (times WIDTH_PER_FOLLOW_DISTANCE) either side of the centre across the
// screen's shorter side, so it backs away and moves as the run's cameras do; during the
// CameraBrain's blend it blends the same way. Without a live camera it holds its last frame.
// A point's height lifts it up the screen by HEIGHT_LIFT of its height, so that what flies or
// stands above the ground shows above its footprint.
//
// An engine module (FieldView::Of(engine)), stepped in e_FramePhase::PostLateUpdate after the
// CameraBrain; read at any time on the main thread.

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/camera/CameraPose.h"

namespace Eng {

class VirtualCamera;

// What the view shows: the world point at the screen's centre and the world distance from the
// centre to the edge of the screen's shorter side.
struct FieldViewFrame {
    static constexpr float DEFAULT_HALF_EXTENT_F = 12.0f;

    Vector3 Centre;
    float HalfExtent = DEFAULT_HALF_EXTENT_F;

    bool operator==(const FieldViewFrame&) const = default;
};

class FieldView final : public IEngineModule {
public:
    static constexpr float WIDTH_PER_FOLLOW_DISTANCE = 1.0f;
    static constexpr float HEIGHT_LIFT = 0.5f;
    // A half extent below this counts as this (a camera at distance 0 would show nothing).
    static constexpr float MIN_HALF_EXTENT_F = 0.5f;

    explicit FieldView(Engine& engine);
    static FieldView& Of(Engine& engine) { return engine.GetModule<FieldView>(); }

    void Step(e_FramePhase phase) override;

    // The mapping itself, for any frame and screen size.
    static Vector2 Project(const FieldViewFrame& frame, float screenWidth, float screenHeight, Vector3 world);
    // The ground point (y = 0) under a screen point.
    static Vector3 Unproject(const FieldViewFrame& frame, float screenWidth, float screenHeight, Vector2 screen);
    static float PixelsPerUnit(const FieldViewFrame& frame, float screenWidth, float screenHeight);

    // The current frame with the engine's screen size.
    Vector2 WorldToScreen(Vector3 world) const;
    Vector3 ScreenToGround(Vector2 screen) const;
    float PixelsPerUnit() const;

    const FieldViewFrame& Frame() const { return m_Frame; }
    // Shows this frame until a live camera asks for another one.
    void SetFrame(const FieldViewFrame& frame) { m_Frame = frame; }

    // An orthographic camera looking straight down that sees what this view shows, for rays
    // through screen points (taps on the field).
    CameraPose Pose() const;

private:
    static FieldViewFrame FrameOf(const VirtualCamera& camera);

    Engine& m_Engine;
    FieldViewFrame m_Frame;
    FieldViewFrame m_BlendFrom;
    Ref<VirtualCamera> m_Live;
};

} // namespace Eng
