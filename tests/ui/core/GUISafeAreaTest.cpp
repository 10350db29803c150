/*
 * Tests two layout helpers: one moves a rectangle's anchors to the screen's safe area, the other
 * shrinks a popup until its window fits the screen. The safe area or screen size is set first and
 * the component added afterwards, so the fit is made against the intended screen. Results are
 * checked as anchors or scale and also as rectangles on screen, which catches a fit that has the
 * right numbers but lands in the wrong place.
 */
#include "GuiTestScene.h"

#include "ui/core/GUISafeArea.h"

using Kav::Core::GUI::GUIFitInside;
using Kav::Core::GUI::GUISafeArea;

namespace {

struct SafeAreaCase {
    const char* Name;
    bool FixTop;
    bool FixBottom;
    // The left inset belongs to the minimum anchor and is applied together with the bottom edge,
    // so TopOnly keeps x at 0.
    Eng::Vector2 AnchorMin;
    Eng::Vector2 AnchorMax;
};

void PrintTo(const SafeAreaCase& c, std::ostream* out) { *out << c.Name; }

// A 1080 x 1920 screen whose safe area leaves 96 px at the bottom and 120 px at the top, and 54 px
// at the left.
class GUISafeAreaTest : public GuiTest::GuiFixture, public ::testing::WithParamInterface<SafeAreaCase> {
protected:
    // The values are x, y, width and height from the bottom-left corner. As anchors they give 54 /
    // 1080 = 0.05, 96 / 1920 = 0.05 and (96 + 1704) / 1920 = 0.9375. The right edge is 54 + 1026 =
    // 1080, so its anchor stays 1.
    GUISafeAreaTest() { Ui().SetSafeArea({54.0f, 96.0f, 1026.0f, 1704.0f}); }

    Eng::RectTransform& MakeFitted(bool fixTop, bool fixBottom)
    {
        Eng::RectTransform& rect = Eng::CreateUiObject(Engine(), "Safe", CanvasObject());
        rect.StretchToParent();
        // The tests read the anchors without running a frame, so the fit must take place while the
        // component is being added.
        rect.GetGameObject().AddComponent<GUISafeArea>(fixTop, fixBottom);
        return rect;
    }
};

TEST_P(GUISafeAreaTest, TheFixedEdgesTakeTheSafeAreasAnchors)
{
    const SafeAreaCase& c = GetParam();
    Eng::RectTransform& rect = MakeFitted(c.FixTop, c.FixBottom);
    EXPECT_FLOAT_EQ(rect.AnchorMin().x, c.AnchorMin.x);
    EXPECT_FLOAT_EQ(rect.AnchorMin().y, c.AnchorMin.y);
    EXPECT_FLOAT_EQ(rect.AnchorMax().x, c.AnchorMax.x);
    EXPECT_FLOAT_EQ(rect.AnchorMax().y, c.AnchorMax.y);
}

INSTANTIATE_TEST_SUITE_P(Edges, GUISafeAreaTest,
                         ::testing::Values(SafeAreaCase{"Both", true, true, {0.05f, 0.05f}, {1.0f, 0.9375f}},
                                           SafeAreaCase{"TopOnly", true, false, {0.0f, 0.0f}, {1.0f, 0.9375f}},
                                           SafeAreaCase{"BottomOnly", false, true, {0.05f, 0.05f}, {1.0f, 1.0f}},
                                           SafeAreaCase{"Neither", false, false, {0.0f, 0.0f}, {1.0f, 1.0f}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GUISafeAreaTest, TheFittedRectangleCoversTheSafeAreaOnScreen)
{
    Eng::RectTransform& rect = MakeFitted(true, true);
    EXPECT_EQ(rect.WorldRect(), (Platform::Rect{54.0f, 96.0f, 1026.0f, 1704.0f}));
}

TEST_F(GUISafeAreaTest, WithoutASafeAreaTheWholeScreenIsSafe)
{
    // Must come before MakeFitted(), because the component reads the safe area when it is added.
    Ui().ResetSafeArea();
    Eng::RectTransform& rect = MakeFitted(true, true);
    EXPECT_EQ(rect.AnchorMin(), Eng::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect.AnchorMax(), Eng::Vector2(1.0f, 1.0f));
}


// A popup's group with a 900 x 1100 window at its centre and a shade over it, on a screen of the
// given size (canvas matched by width, so a landscape screen is 1080 x 607.5 canvas units).
struct FitCase {
    const char* Name;
    float Width, Height;
    // The canvas height divided by the window's 1100 when the window is too tall, otherwise 1. It
    // never enlarges: the portrait case has room for 1080 / 900 = 1.2 and still expects 1.
    float Scale;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.Name; }

class GUIFitInsideTest : public GuiTest::GuiFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(GUIFitInsideTest, TheWindowFitsTheScreenAndTheShadeStillCoversIt)
{
    const FitCase& c = GetParam();
    Engine().Input().SetScreenSize(c.Width, c.Height);
    Eng::RectTransform& popup = Eng::CreateUiObject(Engine(), "Popup", CanvasObject());
    popup.StretchToParent();
    // The shade is a child of the popup and shrinks with it. At a scale of 0.552 it needs about
    // 1956 x 1100 units of its own to go on covering a canvas of 1080 x 607.5.
    Eng::RectTransform& shade = Eng::CreateUiObject(Engine(), "Shade", popup.GetGameObject());
    shade.StretchToParent();
    Eng::RectTransform& window = Eng::CreateUiObject(Engine(), "Window", popup.GetGameObject());
    window.SetSizeDelta({900.0f, 1100.0f});
    // Given the same size as the window above. The two must agree, or the scale would be worked
    // out for a different window.
    popup.GetGameObject().AddComponent<GUIFitInside>(Eng::Vector2{900.0f, 1100.0f});
    Frames(1);

    EXPECT_NEAR(popup.LocalScale().x, c.Scale, 1e-3f);
    const Platform::Rect screen{0.0f, 0.0f, c.Width, c.Height};
    const Platform::Rect seen = window.WorldRect();
    EXPECT_GE(seen.X, -0.5f);
    // World rectangles are in screen pixels, and half a pixel of slack absorbs float rounding from
    // scaling the canvas and the popup.
    EXPECT_GE(seen.Y, -0.5f);
    EXPECT_LE(seen.XMax(), c.Width + 0.5f);
    EXPECT_LE(seen.YMax(), c.Height + 0.5f);
    const Platform::Rect covered = shade.WorldRect();
    EXPECT_NEAR(covered.X, screen.X, 0.5f);
    EXPECT_NEAR(covered.Y, screen.Y, 0.5f);
    EXPECT_NEAR(covered.Width, screen.Width, 0.5f);
    EXPECT_NEAR(covered.Height, screen.Height, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, GUIFitInsideTest,
                         ::testing::Values(FitCase{"PortraitFitsAsItIs", 1080, 1920, 1.0f},
                                           FitCase{"LandscapeShrinksToTheHeight", 960, 540, 607.5f / 1100.0f},
                                           FitCase{"ShortWindowShrinksToItsHeight", 1080, 960, 960.0f / 1100.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
