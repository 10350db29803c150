/*
 * Checks the cameras of a run: their distance for the screen's shape, the zoom that follows the
 * tower's range, and the change between tower, boss and upgrade views. Tests set the screen size,
 * build the cameras and initialise the manager, in that order, then read follow distances directly
 * or ask the camera brain for the live view after a frame. The last test uses a full run to see
 * what a revive does to the boss view.
 */
#include "gameplay/environment/EnvironmentRunFixture.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "gameplay/cameras/CameraManager.h"
#include "gameplay/cameras/RunCameraBuilder.h"

#include <gtest/gtest.h>

namespace {

using Kav::Gameplay::CameraManager;

// Distances 10 to 20 for ranges 8 to 20, before the screen's factor.
class RunCameraTest : public KavTest::EngineFixture {
protected:
    Kav::Gameplay::RunCameraSettings Settings = KavTest::TestEnvironmentContent().RunCameras;

    CameraManager& Build(float screenWidth, float screenHeight)
    {
        // The size must be set first, since initialising the manager scales the distances by it
        // once.
        Engine().Input().SetScreenSize(screenWidth, screenHeight);
        CameraManager* cameras = Kav::Gameplay::BuildRunCameras(Engine(), Settings);
        cameras->InitializeCameraManager();
        return *cameras;
    }
    Eng::VirtualCamera* Live() { return Engine().GetModule<Eng::CameraBrain>().LiveCamera(); }
};

// One engine per screen: the scaling happens at initialisation.
TEST(RunCameraScreens, TallerScreensLookFromFurtherAway)
{
    const Kav::Gameplay::RunCameraSettings settings = KavTest::TestEnvironmentContent().RunCameras;
    struct Screen {
        float Width, Height, Factor;
    };
    // The factor is height / width - 0.7 but at least 1. For 1170 x 2532 that is 2.1641 - 0.7 =
    // 1.4641, while 1920 x 1080 would give 0.5625 - 0.7, below zero, and is raised to 1.
    const Screen screens[] = {
        {1080, 2400, 1.52f},     // 2400 / 1080 - 0.7
        {1080, 1920, 1.0778f},   // the reference portrait
        {1170, 2532, 1.4641f},
        {1000, 1000, 1.0f},      // square: a full view, not zoomed in on the tower
        {1920, 1080, 1.0f},      // landscape: the same, never negative
    };
    for (const Screen& screen : screens) {
        KavTest::HeadlessEngine headless;
        headless.Engine().Input().SetScreenSize(screen.Width, screen.Height);
        CameraManager* cameras = Kav::Gameplay::BuildRunCameras(headless.Engine(), settings);
        cameras->InitializeCameraManager();
        const auto label = ::testing::Message() << screen.Width << " x " << screen.Height;
        EXPECT_NEAR(CameraManager::DistanceFactor(screen.Width, screen.Height), screen.Factor, 0.005f) << label;
        // At 1080 x 2400 the distances 10 and 20 become about 15.2 and 30.4. The tolerances grow
        // with the distance because the rounding of the listed factor is multiplied too.
        EXPECT_NEAR(cameras->CameraDistances().x, 10.0f * screen.Factor, 0.05f) << label;
        EXPECT_NEAR(cameras->CameraDistances().y, 20.0f * screen.Factor, 0.1f) << label;
        // Before any zoom the tower camera stands at the near distance.
        EXPECT_NEAR(cameras->TowerCamera()->FollowDistance(), cameras->CameraDistances().x, 1e-4f) << label;
    }
}

TEST_F(RunCameraTest, InitialisingAgainDoesNotScaleTwice)
{
    CameraManager& cameras = Build(1080, 2400);
    const Eng::Vector2 once = cameras.CameraDistances();
    cameras.InitializeCameraManager();
    // A second scaling would turn the near distance of about 15.2 into about 23.
    EXPECT_EQ(cameras.CameraDistances(), once);
}

TEST_F(RunCameraTest, ZoomFollowsTheRangeAndStopsAtTheUpperDistance)
{
    struct Zoom {
        float Range, Distance;
    };
    // Ranges 8 to 20 map evenly onto distances 10 to 20, so 14, halfway, gives 15. Range 5 stays
    // at the near distance and 35 at the far one.
    const Zoom zooms[] = {
        {5, 10}, {8, 10}, {14, 15}, {20, 20}, {35, 20},
    };
    // 1700 / 1000 - 0.7 = 1.
    CameraManager& cameras = Build(1000, 1700); // factor 1: the distances as written
    for (const Zoom& zoom : zooms) {
        cameras.ZoomOutCameraTo(zoom.Range);
        // Slightly longer than the one-second zoom, so the end value has been reached and can be
        // compared closely.
        Advance(1.05);
        EXPECT_FLOAT_EQ(cameras.TowerCamera()->FollowDistance(), zoom.Distance) << "range " << zoom.Range;
        EXPECT_FLOAT_EQ(cameras.UpgradesCamera()->FollowDistance(), zoom.Distance) << "range " << zoom.Range;
        // The boss camera zooms along at 0.6 of the distance, for instance 12 when the others are
        // at 20.
        EXPECT_FLOAT_EQ(cameras.BossCamera()->FollowDistance(), zoom.Distance * 0.6f) << "range " << zoom.Range;
    }
}

TEST_F(RunCameraTest, ZoomMovesLinearlyOverOneSecondAndANewZoomTakesOver)
{
    CameraManager& cameras = Build(1000, 1700);
    cameras.ZoomOutCameraTo(20.0f);
    Advance(0.5);
    // Halfway in time from 10 to 20. The tolerance covers the frame steps.
    EXPECT_NEAR(cameras.TowerCamera()->FollowDistance(), 15.0f, 0.2f);

    cameras.ZoomOutCameraTo(8.0f); // back from wherever the first zoom got to
    Advance(0.5);
    // The second zoom starts at about 15, so half a second later it is midway to 10, at 12.5. Had
    // it started from the first zoom's target of 20, it would be at 15.
    EXPECT_NEAR(cameras.TowerCamera()->FollowDistance(), 12.5f, 0.3f);
    Advance(0.55);
    EXPECT_FLOAT_EQ(cameras.TowerCamera()->FollowDistance(), 10.0f);
    // The first zoom was cut off before its end and must not be left running beside the second.
    EXPECT_EQ(cameras.RunningSequenceCount(), 0u);
}

TEST_F(RunCameraTest, LiveViewSwitchesForTheBossAndTheUpgradePanelAndBack)
{
    CameraManager& cameras = Build(1080, 2400);
    Frames(1);
    EXPECT_EQ(Live(), cameras.TowerCamera());

    Eng::Transform& boss = Engine().CreateGameObject("Boss")->GetTransform();
    boss.SetPosition({4.0f, 0.0f, 9.0f});
    cameras.EnableBossCamera(&boss);
    Frames(1);
    EXPECT_EQ(Live(), cameras.BossCamera());
    // The boss camera follows the transform it was handed, so its target is at the boss's
    // position.
    EXPECT_EQ(cameras.BossCamera()->Follow()->Position(), boss.Position());

    cameras.DisableBossCamera();
    Frames(1);
    EXPECT_EQ(Live(), cameras.TowerCamera());

    cameras.MoveCameraVertically(true);
    Frames(1);
    EXPECT_EQ(Live(), cameras.UpgradesCamera());
    // The same call with false undoes the move, and the tower view is live again.
    cameras.MoveCameraVertically(false);
    Frames(1);
    EXPECT_EQ(Live(), cameras.TowerCamera());
}

TEST_F(RunCameraTest, ResultsLeaveOnlyTheInterfaceDrawn)
{
    CameraManager& cameras = Build(1080, 2400);
    EXPECT_EQ(cameras.CullingMask(), Platform::LayerMask::Everything());
    cameras.RenderOnlyGUI();
    // The mask 32 has a single bit set, so one layer is still drawn out of all of them.
    EXPECT_EQ(cameras.CullingMask(), Platform::LayerMask(32u));
}

TEST_F(RunCameraTest, PublishesTheMainCameraWhileItLives)
{
    CameraManager& cameras = Build(1080, 2400);
    ASSERT_EQ(CameraManager::Instance, &cameras);
    ASSERT_NE(CameraManager::MainCamera, nullptr);
    Frames(1);
    // The main camera takes on the live camera's pose during a frame, hence the Frames call before
    // this.
    EXPECT_EQ(CameraManager::MainCamera->Position(), cameras.TowerCamera()->Pose().Position);

    Engine().Destroy(&cameras.GetGameObject());
    Frames(1);
    // Both statics are cleared with the manager, so code that runs after it finds null rather than
    // a dangling pointer.
    EXPECT_EQ(CameraManager::Instance, nullptr);
    EXPECT_EQ(CameraManager::MainCamera, nullptr);
}

// Reviving belongs to the run itself, so this needs the fixture with a whole run instead of the
// cameras alone.
class RunCameraInRunTest : public KavTest::EnvironmentRunFixture {};

TEST_F(RunCameraInRunTest, ReviveSwitchesTheBossViewOff)
{
    StartRunIn("Field", Kav::Metagame::Progression::e_GameplayType::Tower);
    Frames(1);
    Eng::Transform& boss = Engine().CreateGameObject("Boss")->GetTransform();
    Cameras().EnableBossCamera(&boss);
    KillTower();
    Advance(0.5);
    // The boss view must still be live after the tower has died. Otherwise the switch below
    // couldn't be credited to the revive.
    ASSERT_EQ(Engine().GetModule<Eng::CameraBrain>().LiveCamera(), Cameras().BossCamera());

    Run().Revive(false);
    Frames(1);
    EXPECT_EQ(Engine().GetModule<Eng::CameraBrain>().LiveCamera(), Cameras().TowerCamera());
}

} // namespace
