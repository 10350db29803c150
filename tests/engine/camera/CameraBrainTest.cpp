// The camera rig: which virtual camera is live, blends and cuts between live cameras, and cameras
// that follow targets, also when the target is destroyed.

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "support/HeadlessEngine.h"

#include <utility>
#include <vector>

using namespace Eng;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraBrainTest : public KavTest::EngineFixture {
protected:
    // The camera can become live in the next frame without further setup. Creation order matters
    // for equal priorities, where the later one wins.
    VirtualCamera* MakeCamera(const std::string& name, int priority, Vector3 position = {})
    {
        GameObject* object = Engine().CreateGameObject(name);
        object->GetTransform().SetPosition(position);
        auto* camera = object->AddComponent<VirtualCamera>();
        camera->SetPriority(priority);
        return camera;
    }

    CameraBrain& Brain() { return Engine().GetModule<CameraBrain>(); }
};

TEST_F(CameraBrainTest, TheLiveCameraIsTheActiveOneOfHighestPriority)
{
    VirtualCamera* tower = MakeCamera("Tower", 10);
    VirtualCamera* upgrades = MakeCamera("Upgrades", 20);
    MakeCamera("Boss", 5);
    Frames(1);
    EXPECT_EQ(Brain().LiveCamera(), upgrades);

    // This puts Upgrades below even Boss, so that once Tower is inactive the choice falls on Boss
    // at 5 rather than Upgrades at 0. Priorities are looked at again in the next frame.
    upgrades->SetPriority(0);
    Frames(1);
    EXPECT_EQ(Brain().LiveCamera(), tower);

    tower->GetGameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(Brain().LiveCamera()->GetGameObject().Name(), "Boss");
}

TEST_F(CameraBrainTest, TiesGoToTheMostRecentlyActivatedCamera)
{
    VirtualCamera* first = MakeCamera("First", 10);
    VirtualCamera* second = MakeCamera("Second", 10);
    Frames(1);
    EXPECT_EQ(Brain().LiveCamera(), second);

    // Switching it off and on counts as a new activation. The tie therefore depends on when a
    // camera was last enabled, not on when it was created.
    first->SetEnabled(false);
    first->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Brain().LiveCamera(), first);
}

TEST_F(CameraBrainTest, LiveCameraChangedIsRaisedOncePerChangeWithBothCameras)
{
    VirtualCamera* menu = MakeCamera("Menu", 10);
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> changes;
    // Subscribed before the first frame, so that the change from no camera to Menu is caught as
    // well.
    Brain().LiveCameraChanged().Add([&](VirtualCamera* live, VirtualCamera* previous) {
        changes.emplace_back(live, previous);
    });
    // The second frame changes nothing and must raise nothing. The same goes for the last two of
    // the three frames below.
    Frames(2);
    VirtualCamera* book = MakeCamera("BookOpen", 100);
    Frames(3);
    ASSERT_EQ(changes.size(), 2u);
    // The cast gives the pair the same type as the stored ones. A bare nullptr would make its
    // second member a std::nullptr_t.
    EXPECT_EQ(changes[0], std::make_pair(menu, static_cast<VirtualCamera*>(nullptr)));
    EXPECT_EQ(changes[1], std::make_pair(book, menu));
}

TEST_F(CameraBrainTest, ABlendReachesTheNewPoseAfterTheBlendTime)
{
    Brain().SetDefaultBlend({1.0f, e_CameraBlendStyle::EaseInOut});
    MakeCamera("From", 10, {0, 0, 0});
    // From has to be live for a frame before To exists, otherwise there would be no earlier view
    // to blend from.
    Frames(1);
    VirtualCamera* to = MakeCamera("To", 20, {10, 0, 0});
    to->GetTransform().SetEulerAngles({0, 90, 0});
    to->SetFieldOfView(40.0f);
    // The zero-length frame starts the blend at exactly 0, so the times below can be counted from
    // here.
    Frames(1, 0.0); // the change: the view has not moved yet
    EXPECT_TRUE(Brain().IsBlending());
    ExpectNear(Brain().Output().Position, {0, 0, 0});

    Advance(0.5);
    ExpectNear(Brain().Output().Position, {5, 0, 0}); // half-way: the ease is symmetric
    // Half-way between the default field of view of 60 and the 40 set on the new camera.
    EXPECT_NEAR(Brain().Output().Lens.FieldOfView, 50.0f, 1e-3f);
    Advance(0.25);
    // A linear blend would be at exactly 7.5 after three quarters of the time. The ease is ahead
    // of that but has not arrived.
    EXPECT_GT(Brain().Output().Position.x, 7.5f); // easing in to the end
    EXPECT_LT(Brain().Output().Position.x, 10.0f);

    Advance(0.25);
    EXPECT_FALSE(Brain().IsBlending());
    ExpectNear(Brain().Output().Position, {10, 0, 0});
    EXPECT_NEAR(Quaternion::Angle(Brain().Output().Rotation, Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);
    // Compared exactly: once the blend is over, the output carries the camera's own value and not
    // an interpolated one.
    EXPECT_EQ(Brain().Output().Lens.FieldOfView, 40.0f);
}

TEST_F(CameraBrainTest, ACutIsImmediate)
{
    enum class e_Cut { Request, ZeroDuration, CutStyle };
    for (const e_Cut cut : {e_Cut::Request, e_Cut::ZeroDuration, e_Cut::CutStyle}) {
        SCOPED_TRACE(static_cast<int>(cut));
        // The passes change the default blend, so each one sets it again. With one second of
        // linear blending in place, a cut that failed to take effect would show as a running
        // blend.
        Brain().SetDefaultBlend({1.0f, e_CameraBlendStyle::Linear});
        VirtualCamera* from = MakeCamera("From", 10, {0, 0, 0});
        Frames(1);
        // The request is made before the new camera exists and has to last until the change in the
        // next frame.
        if (cut == e_Cut::Request)
            Brain().CutToLive();
        else if (cut == e_Cut::ZeroDuration)
            Brain().SetDefaultBlendDuration(0.0f);
        else
            Brain().SetDefaultBlend({1.0f, e_CameraBlendStyle::Cut});
        VirtualCamera* to = MakeCamera("To", 20, {0, 0, 8});
        Frames(1);
        EXPECT_FALSE(Brain().IsBlending());
        ExpectNear(Brain().Output().Position, {0, 0, 8});
        // Both cameras must go before the next pass. The old To at priority 20 would otherwise
        // stay live over the new From at 10.
        Engine().Destroy(&from->GetGameObject());
        Engine().Destroy(&to->GetGameObject());
        Frames(1);
    }
}

TEST_F(CameraBrainTest, ACutRequestEndsARunningBlend)
{
    Brain().SetDefaultBlend({2.0f, e_CameraBlendStyle::Linear});
    MakeCamera("From", 10, {0, 0, 0});
    Frames(1);
    MakeCamera("To", 20, {4, 0, 0});
    Advance(0.5);
    ASSERT_TRUE(Brain().IsBlending());
    // Here the blend is 0.5 s into its 2 s, so the view is still well short of the target and has
    // to jump the rest of the way.
    Brain().CutToLive();
    Frames(1);
    EXPECT_FALSE(Brain().IsBlending());
    ExpectNear(Brain().Output().Position, {4, 0, 0});
}

TEST_F(CameraBrainTest, AFollowingCameraStandsItsDistanceBehindTheTargetAlongItsView)
{
    Transform& anchor = Engine().CreateGameObject("CameraTarget")->GetTransform();
    anchor.SetPosition({1, 0, 2});
    VirtualCamera* camera = MakeCamera("Tower", 10);
    camera->GetTransform().SetEulerAngles({90, 0, 0}); // looking straight down
    camera->SetFollow(&anchor);
    camera->SetFollowOffset({0, 1, 0});
    camera->SetFollowDistance(12.0f);
    Frames(1);
    // The camera looks along -y, so 12 behind means 12 up. Target {1, 0, 2} plus offset {0, 1, 0}
    // plus 12 in y gives {1, 13, 2}.
    ExpectNear(Brain().Output().Position, {1, 13, 2});

    anchor.SetPosition({3, 0, 0}); // moved in a frame: the view follows in the same frame
    Frames(1);
    ExpectNear(Brain().Output().Position, {3, 13, 0});
}

TEST_F(CameraBrainTest, AFollowTargetDestroyedLeavesTheCameraAtItsLastPoint)
{
    GameObject* boss = Engine().CreateGameObject("Boss");
    boss->GetTransform().SetPosition({0, 0, 10});
    VirtualCamera* camera = MakeCamera("BossCamera", 50);
    // Follow sets where the camera stands and LookAt where it points. Both use the boss, so its
    // destruction puts position and rotation to the test together.
    camera->SetFollow(&boss->GetTransform());
    camera->SetLookAt(&boss->GetTransform());
    camera->SetFollowOffset({0, 5, -5});
    Frames(1);
    const CameraPose before = Brain().Output();

    Engine().Destroy(boss);
    // Several frames run, so a camera that drifted away or fell back to the origin after losing
    // its target would be noticed.
    Frames(3);
    EXPECT_EQ(camera->Follow(), nullptr);
    ExpectNear(Brain().Output().Position, before.Position);
    EXPECT_NEAR(Quaternion::Angle(Brain().Output().Rotation, before.Rotation), 0.0f, 0.05f);
}

TEST_F(CameraBrainTest, WithoutALiveCameraTheViewHoldsAndTheOutputTransformFollows)
{
    Transform& main = Engine().CreateGameObject("MainCamera")->GetTransform();
    Brain().SetOutputTransform(&main);
    // With no blend time, the view is at the camera's pose in the first frame.
    Brain().SetDefaultBlendDuration(0.0f);
    VirtualCamera* only = MakeCamera("Only", 10, {2, 3, 4});
    Frames(1);
    ExpectNear(main.Position(), {2, 3, 4});

    // With its only camera gone, the brain reports no live camera but keeps the last pose instead
    // of resetting it.
    Engine().Destroy(&only->GetGameObject());
    Frames(2);
    EXPECT_EQ(Brain().LiveCamera(), nullptr);
    ExpectNear(Brain().Output().Position, {2, 3, 4});
}

} // namespace
