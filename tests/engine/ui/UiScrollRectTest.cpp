/*
 * Drives a horizontal ScrollRect with simulated drags and taps and checks where its content ends
 * up. SetUp builds a masked viewport, a strip three times as wide and a button on that strip, and
 * collects the reported x positions in m_Heard. The tests then read the content's world x, which
 * runs from 0 at the left end to -1000 at the right, because 1500 - 500 units can be scrolled.
 */
#include "UiTestScene.h"

#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "support/UiFinger.h"

using namespace Eng;
using UiTest::DragRecorder;
using UiTest::UiFixture;

namespace {

// A 500 x 500 viewport at the bottom-left corner holding a 1500 x 500 strip of content with a
// button on it, scrolling horizontally.
class UiScrollRectTest : public UiFixture {
protected:
    void SetUp() override
    {
        Canvas& canvas = MakeCanvas("Canvas");
        Image& view = MakePanel(canvas.GetGameObject(), "Scroll", 0, 0, 500, 500);
        view.GetGameObject().AddComponent<RectMask>();
        m_Content = &CreateUiObject(Engine(), "Content", view.GetGameObject());
        // With anchors and pivot at the top-left corner, the content starts with its left edge on
        // the viewport's, so ContentX() is 0 before any scrolling.
        m_Content->SetAnchors({0, 1}, {0, 1});
        m_Content->SetPivot({0, 1});
        m_Content->SetSizeDelta({1500, 500});
        m_Scroll = view.GetGameObject().AddComponent<ScrollRect>();
        m_Scroll->SetContent(m_Content);
        m_Scroll->SetVertical(false);
        MakeButton(m_Content->GetGameObject(), "Button", 100, 100, 300, 300, m_Clicks);
        m_Scroll->OnValueChanged().Add([this](Vector2 position) { m_Heard.push_back(position.x); });
    }

    float ContentX() const { return m_Content->WorldRect().X; }

    RectTransform* m_Content = nullptr;
    ScrollRect* m_Scroll = nullptr;
    int m_Clicks = 0;
    std::vector<float> m_Heard;
};

TEST_F(UiScrollRectTest, FingerDragsTheContentAlongItsAxisWithinTheBounds)
{
    KavTest::Drag(Engine(), {250, 250}, {-50, 150}, 0.25);
    EXPECT_FLOAT_EQ(ContentX(), -300.0f);
    EXPECT_FLOAT_EQ(m_Content->WorldRect().Y, 0.0f); // the vertical part is ignored
    EXPECT_NEAR(m_Scroll->NormalizedPosition().x, 0.3f, 1e-5f);
    EXPECT_FALSE(m_Scroll->IsDragging());

    // 2000 pixels further left would reach -2300; the content stops at 500 - 1500 = -1000, where
    // its right edge meets the viewport's.
    KavTest::Drag(Engine(), {450, 250}, {-1550, 250}, 0.5);
    EXPECT_FLOAT_EQ(ContentX(), -1000.0f);
    EXPECT_FLOAT_EQ(m_Scroll->NormalizedPosition().x, 1.0f);

    KavTest::Drag(Engine(), {50, 250}, {1500, 250}, 0.5);
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);
    EXPECT_FALSE(m_Heard.empty());
    EXPECT_FLOAT_EQ(m_Heard.back(), 0.0f);
}

TEST_F(UiScrollRectTest, DragFromAButtonScrollsWithoutClickingAndATapStillClicks)
{
    KavTest::Swipe(Engine(), "Canvas/Scroll/Content/Button", {-200, 0}, 0.2);
    EXPECT_FLOAT_EQ(ContentX(), -200.0f);
    EXPECT_EQ(m_Clicks, 0);

    // After the swipe the button spans x from -100 to 200, so its centre at 50 is still in view.
    EXPECT_TRUE(KavTest::Tap(Engine(), "Canvas/Scroll/Content/Button"));
    EXPECT_EQ(m_Clicks, 1);

    // Scrolled out of the viewport, the button cannot be pressed through the mask.
    m_Scroll->SetNormalizedPosition({1, 0});
    EXPECT_FLOAT_EQ(ContentX(), -1000.0f);
    KavTest::Tap(Engine(), "Canvas/Scroll/Content/Button");
    EXPECT_EQ(m_Clicks, 1);
}

TEST_F(UiScrollRectTest, SwitchedOffItTakesNoDragsAndOthersOnItsObjectHearTheDrag)
{
    std::vector<std::string> events;
    // The recorder shares the ScrollRect's object, so both get the same drag and neither may keep
    // it from the other.
    m_Scroll->GetGameObject().AddComponent<DragRecorder>("Marker", events);
    m_Scroll->SetEnabled(false);
    KavTest::Drag(Engine(), {250, 250}, {50, 250}, 0.2);
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);

    m_Scroll->SetEnabled(true);
    KavTest::Drag(Engine(), {250, 250}, {50, 250}, 0.2);
    EXPECT_FLOAT_EQ(ContentX(), -200.0f);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front(), "Marker:BeginDrag");
    EXPECT_EQ(events.back(), "Marker:EndDrag");
}

TEST_F(UiScrollRectTest, ContentNarrowerThanTheViewportStaysAtTheLeftEdge)
{
    // At 300 units in a viewport of 500 nothing can be scrolled, so the drag must not move the
    // content and the normalized position reads 0.
    m_Content->SetSizeDelta({300, 500});
    KavTest::Drag(Engine(), {250, 250}, {450, 250}, 0.2);
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);
    EXPECT_FLOAT_EQ(m_Scroll->NormalizedPosition().x, 0.0f);
}

} // namespace
