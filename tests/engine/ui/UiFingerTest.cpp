/*
 * Drives the UiFinger helpers against a button inside a panel, on a screen half the canvas size,
 * and checks what the button and its handlers receive. The helpers take a widget path, turn it
 * into a screen position and feed the pointer through the engine's input, so the tests see the
 * path a real touch takes. Their return value tells whether the widget was found, not whether it
 * reacted.
 */
#include "UiTestScene.h"

#include "support/UiFinger.h"

#include <gtest/gtest-spi.h>

using namespace Eng;
using UiTest::UiFixture;

namespace {

// Records the real time of its pointer down and up, as a hold-to-repeat button does.
class HoldProbe : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEventData&) override { DownAt = GetEngine().RealTime(); }
    void OnPointerUp(const PointerEventData&) override { UpAt = GetEngine().RealTime(); }
    double DownAt = -1.0;
    double UpAt = -1.0;
};

class UiFingerTest : public UiFixture {
protected:
    void SetUp() override
    {
        Engine().Input().SetScreenSize(540, 960); // canvas units are not pixels here
        Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& panel = CreateUiObject(Engine(), "Panel", canvas.GetGameObject());
        panel.StretchToParent();
        m_Panel = panel.GetGameObject().AddComponent<CanvasGroup>();
        m_Button = &MakeButton(panel.GetGameObject(), "Button", 700, 1500, 200, 100, m_Clicks);
    }

    CanvasGroup* m_Panel = nullptr;
    Button* m_Button = nullptr;
    int m_Clicks = 0;
};

TEST_F(UiFingerTest, TapPressesTheWidgetAtItsScreenCentre)
{
    const auto center = KavTest::WidgetCenter(Engine(), "Canvas/Panel/Button");
    ASSERT_TRUE(center.has_value());
    // The button spans 700 to 900 by 1500 to 1600, so its centre is (800, 1550) in canvas units
    // and (400, 775) in pixels.
    EXPECT_FLOAT_EQ(center->x, 400.0f);
    EXPECT_FLOAT_EQ(center->y, 775.0f);

    EXPECT_TRUE(KavTest::Tap(Engine(), "Canvas/Panel/Button"));
    EXPECT_EQ(m_Clicks, 1);
    EXPECT_FALSE(m_Button->IsPressed());
}

TEST_F(UiFingerTest, TapOnAnUnclickableButtonStaysWithoutEffect)
{
    m_Panel->SetInteractable(false);
    EXPECT_TRUE(KavTest::Tap(Engine(), "Canvas/Panel/Button"));
    // Each cause is undone before the next one is set, so every tap is blocked by one thing alone.
    m_Panel->SetInteractable(true);
    m_Button->SetInteractable(false);
    EXPECT_TRUE(KavTest::Tap(Engine(), "Canvas/Panel/Button"));
    m_Button->SetInteractable(true);
    m_Panel->SetAlpha(0);
    EXPECT_TRUE(KavTest::Tap(Engine(), "Canvas/Panel/Button"));
    EXPECT_EQ(m_Clicks, 0);
}

TEST_F(UiFingerTest, HoldKeepsTheFingerDownForTheTimeThenReleasesWithAClick)
{
    auto* probe = m_Button->GetGameObject().AddComponent<HoldProbe>();
    const double start = Engine().RealTime();
    EXPECT_TRUE(KavTest::Hold(Engine(), "Canvas/Panel/Button", 0.75));
    // The release arrives one frame of 1/60 s after the hold time has run out.
    EXPECT_NEAR(probe->UpAt - probe->DownAt, 0.75 + 1.0 / 60.0, 1e-9);
    EXPECT_GT(probe->DownAt, start);
    EXPECT_EQ(m_Clicks, 1);
}

TEST_F(UiFingerTest, SwipeDragsFromTheWidgetWithoutClickingIt)
{
    std::vector<std::string> events;
    m_Button->GetGameObject().AddComponent<UiTest::DragRecorder>("Button", events);
    EXPECT_TRUE(KavTest::Swipe(Engine(), "Canvas/Panel/Button", {-300, 0}, 0.1));
    EXPECT_EQ(m_Clicks, 0);
    // Six frames of moves: the drag begins on the first.
    EXPECT_EQ(events, (std::vector<std::string>{"Button:BeginDrag", "Button:Drag", "Button:Drag", "Button:Drag",
                                                "Button:Drag", "Button:Drag", "Button:Drag", "Button:EndDrag"}));
}

TEST_F(UiFingerTest, AMissingWidgetFailsTheTestAndPressesNothing)
{
    // Starts as true, so the check below proves that Tap returned false.
    bool found = true;
    // The expected failure must name the missing path in its message; any other text fails this
    // test.
    EXPECT_NONFATAL_FAILURE(found = KavTest::Tap(Engine(), "Canvas/Panel/Missing"), "Canvas/Panel/Missing");
    EXPECT_FALSE(found);
    EXPECT_EQ(Engine().Input().TouchCount(), 0u);
}

} // namespace
