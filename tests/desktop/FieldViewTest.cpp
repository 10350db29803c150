// The top-down field view: world x–z to screen pixels and back, following the live camera and its
// blend, a downward camera pose whose rays land where the view says, and world-anchored HUD widgets
// placed where the field shows their world point.

#include "engine/camera/CameraBrain.h"
#include "engine/camera/FieldView.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/towers/ScreenRay.h"
#include "ui/core/GUIHealthBar.h"
#include "ui/gameplay/HudSceneFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace DesktopTest {
namespace {

using Eng::FieldView;
using Eng::FieldViewFrame;
using Eng::Vector2;
using Eng::Vector3;

constexpr float PIXEL_TOLERANCE_F = 0.01f;

// One projection: the frame gives the centre and the half extent in world units, and the expected
// pixel counts y from the bottom. At 22.5 pixels a unit, z = 4 lies 90 pixels above the middle, at
// 570. In the 1000 x 500 landscape case the half extent of 10 spans the shorter side, which makes
// 25 pixels a unit and puts x = -10 at 500 - 250 = 250.
struct ProjectionCase {
    const char* Name;
    FieldViewFrame Frame;
    float Width;
    float Height;
    Vector3 World;
    Vector2 Screen;
};

// GoogleTest prints a failing parameter with this operator. Without it the message would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ProjectionCase& c) { return out << c.Name; }

class FieldViewProjectionTest : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(FieldViewProjectionTest, MapsTheWorldPointToItsScreenPixel)
{
    const ProjectionCase& c = GetParam();
    const Vector2 screen = FieldView::Project(c.Frame, c.Width, c.Height, c.World);
    EXPECT_NEAR(screen.x, c.Screen.x, PIXEL_TOLERANCE_F);
    EXPECT_NEAR(screen.y, c.Screen.y, PIXEL_TOLERANCE_F);
}

// A portrait 540 x 960 screen showing 12 units either side across its width: 22.5 pixels a unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldViewProjectionTest,
    ::testing::Values(
        ProjectionCase{"TheCentreIsTheMiddleOfTheScreen", {{0, 0, 0}, 12}, 540, 960, {0, 0, 0}, {270, 480}},
        ProjectionCase{"PlusXIsRight", {{0, 0, 0}, 12}, 540, 960, {12, 0, 0}, {540, 480}},
        ProjectionCase{"PlusZIsUpTheScreen", {{0, 0, 0}, 12}, 540, 960, {0, 0, 4}, {270, 570}},
        ProjectionCase{"HeightLiftsByHalfItself", {{0, 0, 0}, 12}, 540, 960, {0, 2, 0}, {270, 502.5f}},
        ProjectionCase{"AMovedCentreMovesEverything", {{3, 0, -4}, 12}, 540, 960, {3, 0, -4}, {270, 480}},
        ProjectionCase{"AWiderViewShrinksDistances", {{0, 0, 0}, 24}, 540, 960, {12, 0, 0}, {405, 480}},
        ProjectionCase{"LandscapeSpansTheHeight", {{0, 0, 0}, 10}, 1000, 500, {-10, 0, 10}, {250, 500}},
        ProjectionCase{"AZeroExtentCountsAsTheSmallest", {{0, 0, 0}, 0}, 540, 960, {0.5f, 0, 0}, {540, 480}}),
    [](const ::testing::TestParamInfo<ProjectionCase>& info) { return info.param.Name; });

// The points lie on the ground because a pixel alone cannot tell height. Here 540 pixels span 30
// units, 18 pixels a unit: x = -7.5 is 9.5 left of the centre, so it maps to 270 - 171 = 99, and
// (99 - 270) / 18 + 2 gives -7.5 again.
TEST(FieldViewMappingTest, GroundPointsComeBackFromTheirPixels)
{
    const FieldViewFrame frame{{2.0f, 0.0f, -3.0f}, 15.0f};
    for (const Vector3 world : {Vector3(0, 0, 0), Vector3(-7.5f, 0, 11), Vector3(14, 0, -20)}) {
        const Vector3 back = FieldView::Unproject(frame, 540, 960, FieldView::Project(frame, 540, 960, world));
        EXPECT_NEAR(back.x, world.x, 1e-4f);
        EXPECT_NEAR(back.y, 0.0f, 1e-6f);
        EXPECT_NEAR(back.z, world.z, 1e-4f);
    }
}

class FieldViewCameraTest : public KavTest::EngineFixture {
protected:
    FieldView& View() { return FieldView::Of(Engine()); }

    // Builds a camera that follows a target object of its own, standing at the given point. The
    // engine's objects own both, and the returned reference lets a test disable the camera later.
    Eng::VirtualCamera& Camera(const std::string& name, int priority, Vector3 target, float distance)
    {
        Eng::GameObject* targetObject = Engine().CreateGameObject(name + "Target");
        targetObject->GetTransform().SetPosition(target);
        Eng::GameObject* object = Engine().CreateGameObject(name);
        // The camera is tilted, while the view looks straight down. The tests thus show that the
        // centre comes from the followed point and not from the camera's angle.
        object->GetTransform().SetRotation(Eng::Quaternion::Euler(55.0f, 0.0f, 0.0f));
        auto* camera = object->AddComponent<Eng::VirtualCamera>();
        camera->SetPriority(priority);
        camera->SetFollow(&targetObject->GetTransform());
        camera->SetFollowDistance(distance);
        return *camera;
    }
};

TEST_F(FieldViewCameraTest, CentresOnTheLiveCamerasFollowPointAndSpansItsDistance)
{
    // Called for its effect alone: the view is asked for before the frame in which it has to
    // follow the camera.
    View();
    Camera("Tower", 10, {3.0f, 1.0f, 5.0f}, 14.0f);
    Frames(1);
    EXPECT_NEAR(View().Frame().Centre.x, 3.0f, 1e-4f);
    // The target stands at height 1, but the frame's centre is kept on the ground.
    EXPECT_NEAR(View().Frame().Centre.y, 0.0f, 1e-6f);
    EXPECT_NEAR(View().Frame().Centre.z, 5.0f, 1e-4f);
    EXPECT_NEAR(View().Frame().HalfExtent, 14.0f * FieldView::WIDTH_PER_FOLLOW_DISTANCE, 1e-4f);
    // The engine's screen: the target's own point is the screen's middle.
    const Vector2 middle = View().WorldToScreen({3.0f, 0.0f, 5.0f});
    EXPECT_NEAR(middle.x, Engine().Input().ScreenWidth() * 0.5f, PIXEL_TOLERANCE_F);
    EXPECT_NEAR(middle.y, Engine().Input().ScreenHeight() * 0.5f, PIXEL_TOLERANCE_F);
}

TEST_F(FieldViewCameraTest, BlendsToANewLiveCameraAsTheBrainDoesAndHoldsWithoutOne)
{
    // A linear blend of one second makes the halfway values below easy to work out.
    Engine().GetModule<Eng::CameraBrain>().SetDefaultBlend({1.0f, Eng::e_CameraBlendStyle::Linear});
    View();
    Eng::VirtualCamera& first = Camera("First", 10, {0, 0, 0}, 10.0f);
    // The first camera needs a frame in which it is live, so that there is something to blend from
    // when the second appears.
    Frames(1);
    // Priority 20 beats 10, so this camera takes over although the first stays enabled.
    Eng::VirtualCamera& second = Camera("Second", 20, {0, 0, -8.0f}, 20.0f);
    Advance(0.5, 0.05);
    // Halfway from 0 to -8 is -4. One step of 0.05 seconds moves the centre by 0.4, so the
    // tolerance of 0.5 allows the blend to start a step early or late.
    EXPECT_NEAR(View().Frame().Centre.z, -4.0f, 0.5f);
    EXPECT_GT(View().Frame().HalfExtent, 10.0f);
    EXPECT_LT(View().Frame().HalfExtent, 20.0f);
    // Makes 1.1 seconds in all, past the end of the blend, so the values must now be the second
    // camera's own.
    Advance(0.6, 0.05);
    EXPECT_NEAR(View().Frame().Centre.z, -8.0f, 1e-4f);
    EXPECT_NEAR(View().Frame().HalfExtent, 20.0f, 1e-4f);

    const FieldViewFrame held = View().Frame();
    first.SetEnabled(false);
    second.SetEnabled(false);
    Frames(2);
    // Compared exactly, without a tolerance: with no live camera the frame has to stay as it was,
    // not drift or fall back to a default.
    EXPECT_EQ(View().Frame(), held);
}

// Ties two routes from pixel to ground together: the ray through the camera pose, as the towers'
// code casts it, and the view's direct mapping. If they differed, a press would act beside the
// place it shows.
TEST_F(FieldViewCameraTest, RaysOfItsPoseLandOnTheGroundPointUnderThePixel)
{
    View().SetFrame({{4.0f, 0.0f, -2.0f}, 9.0f});
    for (const Vector2 pixel : {Vector2(0, 0), Vector2(1080, 1920), Vector2(300, 1500)}) {
        const Eng::Ray ray = Kav::Gameplay::Towers::ScreenPointToRay(
            View().Pose(), Engine().Input().ScreenWidth(), Engine().Input().ScreenHeight(), pixel.x, pixel.y);
        // The ray must point almost straight down. This also keeps the division below away from
        // zero.
        ASSERT_LT(ray.Direction.y, -0.99f);
        // The distance at which the ray's height reaches zero: from a height of 50 with a downward
        // direction of -1 it is 50.
        const float along = -ray.Origin.y / ray.Direction.y;
        const Vector3 ground = ray.Origin + ray.Direction * along;
        const Vector3 expected = View().ScreenToGround(pixel);
        EXPECT_NEAR(ground.x, expected.x, 1e-3f);
        EXPECT_NEAR(ground.z, expected.z, 1e-3f);
    }
}

// The HUD from the shipped layout in a run: texts and bars asked for at world points stand where
// the field view shows those points, not at their container's centre.
class WorldPlacedWidgetsTest : public HudTest::HudSceneFixture {
protected:
    void SetUp() override
    {
        StartRunAtLevelOne();
        // Set after the run has started, because Hud() reads an instance that exists only from
        // then on.
        Hud().SetGlobalFloatingTexts(true);
    }
    // Dereferences the instance, so it may be called only once the run's scene stands.
    Kav::Gameplay::GUI::GUIGameplayManager& Hud() { return *Kav::Gameplay::GUI::GUIGameplayManager::Instance; }

    // The widget the pool handed out last is the container's last child.
    static Eng::RectTransform* LastChild(const char* containerName, const Eng::Transform& under)
    {
        for (const Eng::Transform* child : under.Children()) {
            // A container without children does not count as found, and the search goes on below
            // it and through its siblings.
            if (child->GetGameObject().Name() == containerName && child->ChildCount() > 0)
                return child->GetChild(child->ChildCount() - 1)->GetGameObject().GetComponent<Eng::RectTransform>();
            if (Eng::RectTransform* found = LastChild(containerName, *child))
                return found;
        }
        return nullptr;
    }
    // Starts at the HUD's own object and looks only at what lies beneath it.
    Eng::RectTransform* LastChild(const char* containerName)
    {
        return LastChild(containerName, Hud().GetGameObject().GetTransform());
    }
};

// The two points lie on opposite sides of the field, and one of them is above the ground, so
// neither a fixed position nor a lost height would pass.
TEST_F(WorldPlacedWidgetsTest, AFloatingTextStartsOverItsWorldPoint)
{
    const FieldView& view = FieldView::Of(Engine());
    for (const Vector3 world : {Vector3(-5.0f, 1.0f, 4.0f), Vector3(6.0f, 0.0f, -7.0f)}) {
        Hud().ShowFloatingText(world, "Hit", true, 1.0f);
        const Eng::RectTransform* text = LastChild("FloatingTexts");
        ASSERT_NE(text, nullptr);
        // No frame runs between the request and the reading, so the text is still where it
        // started.
        const Vector2 expected = view.WorldToScreen(world);
        // The text starts within its small random offset of the point.
        EXPECT_NEAR(text->WorldCenter().x, expected.x, 2.0f);
        EXPECT_NEAR(text->WorldCenter().y, expected.y, 2.0f);
    }
}

TEST_F(WorldPlacedWidgetsTest, AnEnemyHealthBarStandsOverTheEnemysPoint)
{
    const Vector3 enemy{7.0f, 0.0f, 9.0f};
    Kav::Core::GUI::GUIHealthBar* bar = Hud().RequestEnemyHealthBar(enemy);
    ASSERT_NE(bar, nullptr);
    // The widget's centre and the view's result are both in screen pixels, so they compare without
    // conversion.
    const Vector2 centre = bar->GetGameObject().GetComponent<Eng::RectTransform>()->WorldCenter();
    const Vector2 expected = FieldView::Of(Engine()).WorldToScreen(enemy);
    EXPECT_NEAR(centre.x, expected.x, 0.5f);
    EXPECT_NEAR(centre.y, expected.y, 0.5f);
    // Well off the middle, where the bars stood before the view existed.
    EXPECT_GT(centre.x - Engine().Input().ScreenWidth() * 0.5f, 100.0f);
}

} // namespace
} // namespace DesktopTest
