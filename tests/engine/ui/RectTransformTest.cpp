/*
 * Checks how the rectangle of a UI widget in screen pixels follows from its anchors, pivot,
 * position and size, and from the canvas and parents above it. A table of cases covers single
 * widgets on screens of several shapes; separate tests cover nesting, scale and rotation, the link
 * to the plain transform, sizing and the safe area. Expected rectangles are measured from the
 * bottom left. Where a test sets no screen size, its numbers rest on a screen of 1080 x 1920,
 * where one canvas unit is one pixel and the centre is at (540, 960).
 */
#include "UiTestScene.h"

#include <ostream>

using namespace Eng;
using UiTest::UiFixture;

namespace {

// In pixels. It absorbs the float rounding that scaling and rotation bring, and is far too small
// to hide a misplaced widget.
constexpr float EPS_F = 1e-3f;

void ExpectRect(const Platform::Rect& actual, const Platform::Rect& expected)
{
    EXPECT_NEAR(actual.X, expected.X, EPS_F);
    EXPECT_NEAR(actual.Y, expected.Y, EPS_F);
    EXPECT_NEAR(actual.Width, expected.Width, EPS_F);
    EXPECT_NEAR(actual.Height, expected.Height, EPS_F);
}

// The size is the span between the anchors plus SizeDelta, and the pivot point of the widget sits
// at AnchoredPosition from the anchor. In TopRightAnchorPivotAtCorner, x is 1080 - 10 - 200 = 870
// and y is 1920 - 20 - 50 = 1850. With stretched anchors the position counts from the pivot's
// share of the span: StretchWithMargins is 1080 - 40 = 1040 wide and starts at 540 - 520 = 20.
struct PlacementCase {
    const char* Name;
    float ScreenWidth;
    float ScreenHeight;
    e_CanvasMatch Match;
    Vector2 AnchorMin;
    Vector2 AnchorMax;
    Vector2 Pivot;
    Vector2 AnchoredPosition;
    Vector2 SizeDelta;
    Platform::Rect ExpectedPixels; // bottom-left origin
};

// GoogleTest prints a failing parameter with this operator; without it the struct would be shown
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const PlacementCase& c) { return out << c.Name; }

// A widget directly under a canvas with the default 1080 x 1920 reference resolution.
const PlacementCase PLACEMENT_CASES[] = {
    {"DefaultsSitAtTheCentre", 1080, 1920, e_CanvasMatch::Width, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
     {100, 100}, {490, 910, 100, 100}},
    {"BottomLeftAnchorWithOffset", 1080, 1920, e_CanvasMatch::Width, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50},
     {10, 20, 200, 50}},
    {"TopRightAnchorPivotAtCorner", 1080, 1920, e_CanvasMatch::Width, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 50},
     {870, 1850, 200, 50}},
    {"PivotMovesTheRectAroundTheAnchor", 1080, 1920, e_CanvasMatch::Width, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0},
     {0, 0}, {100, 100}, {440, 960, 100, 100}},
    {"StretchWithMargins", 1080, 1920, e_CanvasMatch::Width, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100},
     {20, 50, 1040, 1820}},
    {"StretchWithCornerPivotAndOffset", 1080, 1920, e_CanvasMatch::Width, {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10},
     {5, 5, 1070, 1910}},
    {"TopBarStretchedAcross", 1080, 1920, e_CanvasMatch::Width, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200},
     {0, 1720, 1080, 200}},
    {"HalfScreenScalesByWidth", 540, 960, e_CanvasMatch::Width, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
     {100, 100}, {245, 455, 50, 50}},
    {"WiderScreenMatchedByWidthGrowsTheCanvasHeight", 1080, 2400, e_CanvasMatch::Width, {1, 1}, {1, 1}, {1, 1},
     {0, 0}, {100, 100}, {980, 2300, 100, 100}},
    {"SquareScreenMatchedByHeight", 1080, 1080, e_CanvasMatch::Height, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50},
     {5.625f, 11.25f, 112.5f, 28.125f}},
    {"SquareScreenMatchedByHeightStretch", 1080, 1080, e_CanvasMatch::Height, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
     {0, 0}, {0, 0, 1080, 1080}},
};

class UiRectTest : public UiFixture {};

class RectPlacementTest : public UiFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RectPlacementTest, WorldRectInScreenPixels)
{
    const PlacementCase& c = GetParam();
    Engine().Input().SetScreenSize(c.ScreenWidth, c.ScreenHeight);
    Canvas& canvas = MakeCanvas("Canvas");
    // The match picks the side that sets the scale. Matched by height, a 1080 x 1080 screen has
    // scale 1080 / 1920 = 0.5625, so an offset of 10 becomes 5.625 pixels and a width of 200
    // becomes 112.5. Matched by width, a 1080 x 2400 screen keeps scale 1 and the canvas grows to
    // 2400 units high.
    canvas.SetMatch(c.Match);
    RectTransform& rect = CreateUiObject(Engine(), "Widget", canvas.GetGameObject());
    rect.SetAnchors(c.AnchorMin, c.AnchorMax);
    rect.SetPivot(c.Pivot);
    rect.SetAnchoredPosition(c.AnchoredPosition);
    rect.SetSizeDelta(c.SizeDelta);

    ExpectRect(rect.WorldRect(), c.ExpectedPixels);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, RectPlacementTest, ::testing::ValuesIn(PLACEMENT_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UiRectTest, RootCanvasCoversTheScreenInCanvasUnits)
{
    Engine().Input().SetScreenSize(540, 960);
    Canvas& canvas = MakeCanvas("Canvas");
    auto* rect = canvas.GetComponent<RectTransform>();
    // A screen's worth of the reference resolution, whatever the canvas's own rectangle says.
    rect->SetSizeDelta({5, 5});
    // 540 / 1080 = 0.5. Size is in canvas units, 540 / 0.5 = 1080, while WorldRect is in pixels.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(rect->Size().x, 1080.0f);
    EXPECT_FLOAT_EQ(rect->Size().y, 1920.0f);
    ExpectRect(rect->WorldRect(), {0, 0, 540, 960});
}

TEST_F(UiRectTest, NestedRectsPlaceInTheirParentsRect)
{
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& panel = MakeRect(canvas.GetGameObject(), "Panel", 100, 200, 400, 300);
    RectTransform& child = CreateUiObject(Engine(), "Child", panel.GetGameObject());
    child.StretchToParent();
    // On a stretched rectangle a negative delta is a margin: 20 units less, shared by two sides
    // around the centre pivot, leaves 10 on each.
    child.SetSizeDelta({-20, -20});
    // RectInParent counts from the panel's bottom-left corner. WorldRect adds the panel's own
    // position, 100 + 10 and 200 + 10.
    ExpectRect(child.RectInParent(), {10, 10, 380, 280});
    ExpectRect(child.WorldRect(), {110, 210, 380, 280});

    // Moving the parent moves the child with it.
    panel.SetAnchoredPosition({0, 0});
    ExpectRect(child.WorldRect(), {10, 10, 380, 280});
}

TEST_F(UiRectTest, ScaleAndRotationApplyAroundThePivotAndDownTheTree)
{
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& panel = CreateUiObject(Engine(), "Panel", canvas.GetGameObject());
    panel.SetSizeDelta({200, 100});
    panel.SetLocalScale({2, 2});
    // Scaling works outwards from the pivot at the centre: 400 x 200 around (540, 960) starts at
    // (340, 860).
    ExpectRect(panel.WorldRect(), {340, 860, 400, 200});

    RectTransform& child = CreateUiObject(Engine(), "Child", panel.GetGameObject());
    child.SetSizeDelta({10, 10});
    child.SetAnchoredPosition({50, 0});
    // 50 units right of the panel's centre, doubled by the panel's scale.
    EXPECT_NEAR(child.WorldCenter().x, 640.0f, EPS_F);
    EXPECT_NEAR(child.WorldRect().Width, 20.0f, EPS_F);

    panel.SetLocalScale({1, 1});
    panel.SetZRotation(90);
    EXPECT_NEAR(panel.ZRotation(), 90.0f, 1e-3f);
    // The quarter turn swaps width and height around the same centre, so 200 x 100 now covers 100
    // x 200.
    ExpectRect(panel.WorldRect(), {490, 860, 100, 200});
    // A quarter turn anticlockwise carries the child from the right of the centre to above it.
    EXPECT_NEAR(child.WorldCenter().x, 540.0f, EPS_F);
    EXPECT_NEAR(child.WorldCenter().y, 1010.0f, EPS_F);
    // The first point is 90 above the centre, inside only because the panel is turned. The second
    // is 80 to the right, which the unturned panel would have contained; turned, it reaches just
    // 50 that way.
    EXPECT_TRUE(panel.ContainsScreenPoint({540, 1050}));
    EXPECT_FALSE(panel.ContainsScreenPoint({620, 960}));
}

TEST_F(UiRectTest, AnchoredPositionScaleAndRotationAreTheTransforms)
{
    // Transform tweens (local moves, scale punches) therefore move widgets too.
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = CreateUiObject(Engine(), "Widget", canvas.GetGameObject());
    rect.GetTransform().SetLocalPosition({30, -40, 0});
    rect.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{30, -40}));
    EXPECT_EQ(rect.LocalScale(), (Vector2{1.5f, 1.5f}));
    // The default size of 100 grows to 150 around the centre pivot, so x is 540 + 30 - 75 = 495
    // and y is 960 - 40 - 75 = 845.
    ExpectRect(rect.WorldRect(), {495, 845, 150, 150});
}

TEST_F(UiRectTest, ZeroScaleHasNoLocalPointAndContainsNothing)
{
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = CreateUiObject(Engine(), "Widget", canvas.GetGameObject());
    // A scale of zero on one axis flattens the widget and cannot be undone, so no screen point has
    // a local counterpart. The point tested is the pivot itself, which any other scale would
    // contain.
    rect.SetLocalScale({0, 1});
    EXPECT_FALSE(rect.ScreenToLocal({540, 960}).has_value());
    EXPECT_FALSE(rect.ContainsScreenPoint({540, 960}));
}

TEST_F(UiRectTest, SizeWithCurrentAnchorsAccountsForTheAnchorSpan)
{
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = CreateUiObject(Engine(), "Widget", canvas.GetGameObject());
    rect.StretchToParent();
    rect.SetSizeWithCurrentAnchors(e_RectAxis::Horizontal, 500);
    // The anchors already span 1080 units, so the delta has to be 500 - 1080 = -580. The vertical
    // axis keeps its full stretch.
    EXPECT_FLOAT_EQ(rect.SizeDelta().x, -580.0f);
    EXPECT_FLOAT_EQ(rect.Size().x, 500.0f);
    EXPECT_FLOAT_EQ(rect.Size().y, 1920.0f);
}

TEST_F(UiRectTest, SafeAreaDefaultsToTheScreenAndFollowsItsSize)
{
    MakeCanvas("Canvas");
    EXPECT_EQ(Ui().SafeArea(), (Platform::Rect{0, 0, 1080, 1920}));
    // As long as no safe area has been set, it is taken from the current screen size, so a resize
    // shows up at once.
    Engine().Input().SetScreenSize(720, 1280);
    EXPECT_EQ(Ui().SafeArea(), (Platform::Rect{0, 0, 720, 1280}));
    EXPECT_FLOAT_EQ(Ui().ScreenWidth(), 720.0f);
    // From here the given rectangle replaces the default. It leaves 60 pixels free at the bottom
    // and 1280 - 60 - 1160 = 60 at the top.
    Ui().SetSafeArea({0, 60, 720, 1160});
    EXPECT_EQ(Ui().SafeArea(), (Platform::Rect{0, 60, 720, 1160}));
}

} // namespace
