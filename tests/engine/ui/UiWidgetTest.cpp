/*
 * Checks the values, layout and input of sliders, toggles, filled images, canvas groups and nested
 * canvases. Each test builds its widgets under one root canvas, changes them through their setters
 * or a tap, and reads the result back from world rectangles, the UI system's draw list or a
 * raycast. Listeners push what they hear into a local vector, so a test can tell a change that was
 * announced from one that was silent.
 */
#include "UiTestScene.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <limits>

using namespace Eng;
using UiTest::UiFixture;

namespace {

class UiWidgetTest : public UiFixture {
protected:
    void SetUp() override { m_Canvas = &MakeCanvas("Canvas"); }
    GameObject& Root() { return m_Canvas->GetGameObject(); }
    // Runs a frame after the press and another after the release, so the two reach the UI in
    // separate frames.
    void Tap(Vector2 at)
    {
        Engine().Input().PointerDown(at.x, at.y);
        Frames(1);
        Engine().Input().PointerUp(at.x, at.y);
        Frames(1);
    }

private:
    Canvas* m_Canvas = nullptr;
};

// One clamping example: the range, the value to set, and what the slider should read back in its
// own units and as a 0 to 1 share of the range.
struct SliderCase {
    const char* Name;
    float Min;
    float Max;
    float Set;
    float ExpectedValue;
    float ExpectedNormalized;
};

std::ostream& operator<<(std::ostream& out, const SliderCase& c) { return out << c.Name; }

// In NegativeRange the share is (5 - -10) / 20 = 0.75. EmptyRange has no width to divide by, so
// its share must come out as 0.
const SliderCase SLIDER_CASES[] = {
    {"InsideTheRange", 0, 100, 25, 25, 0.25f},
    {"BelowTheMinimumClamps", 10, 20, -5, 10, 0},
    {"AboveTheMaximumClamps", 0, 1, 1.5f, 1, 1},
    {"NegativeRange", -10, 10, 5, 5, 0.75f},
    {"InfinityClampsToTheMaximum", 0, 1, std::numeric_limits<float>::infinity(), 1, 1},
    {"EmptyRangeReadsZero", 3, 3, 7, 3, 0},
};

class SliderValueTest : public UiWidgetTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValueTest, ValueIsClampedToTheRange)
{
    const SliderCase& c = GetParam();
    auto* slider = CreateUiObject(Engine(), "Bar", Root()).GetGameObject().AddComponent<Slider>();
    // The value goes in last, once both ends of the range are in place, so it is clamped to the
    // case's range and not to the default one.
    slider->SetMinValue(c.Min);
    slider->SetMaxValue(c.Max);
    slider->SetValue(c.Set);
    EXPECT_FLOAT_EQ(slider->Value(), c.ExpectedValue);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), c.ExpectedNormalized);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderValueTest, ::testing::ValuesIn(SLIDER_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UiWidgetTest, SliderTellsListenersOfChangesOnlyAndDrivesItsFill)
{
    RectTransform& bar = MakeRect(Root(), "Bar", 0, 0, 400, 40);
    RectTransform& fill = CreateUiObject(Engine(), "Fill", bar.GetGameObject());
    fill.StretchToParent();
    auto* slider = bar.GetGameObject().AddComponent<Slider>();
    slider->SetFillRect(&fill);
    std::vector<float> heard;
    slider->OnValueChanged().Add([&heard](float value) { heard.push_back(value); });

    // The repeated 0.25 is not announced, 2.0 is clamped to the default maximum and heard as 1,
    // and the last call changes the value silently. The fill follows the silent change too: half
    // of 400 is 200.
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    slider->SetValue(2.0f);
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(fill.WorldRect().Width, 200.0f);

    // A health bar fed 0 / 0 keeps its value instead of turning it into NaN.
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_TRUE(Log().Contains(e_LogLevel::Warning, "Bar"));

    // Narrowing the range re-clamps and is heard.
    slider->SetMaxValue(0.4f);
    // The old value 0.5 no longer fits and drops to the new maximum. That is the full range again,
    // so the fill covers all 400 units.
    EXPECT_FLOAT_EQ(slider->Value(), 0.4f);
    EXPECT_EQ(heard.back(), 0.4f);
    EXPECT_FLOAT_EQ(fill.WorldRect().Width, 400.0f);
}

TEST_F(UiWidgetTest, SliderDirectionsPlaceFillAndHandle)
{
    RectTransform& bar = MakeRect(Root(), "Bar", 0, 0, 100, 400);
    RectTransform& fill = CreateUiObject(Engine(), "Fill", bar.GetGameObject());
    fill.StretchToParent();
    RectTransform& handle = CreateUiObject(Engine(), "Handle", bar.GetGameObject());
    handle.SetSizeDelta({0, 10});
    auto* slider = bar.GetGameObject().AddComponent<Slider>();
    slider->SetFillRect(&fill);
    slider->SetHandleRect(&handle);
    slider->SetValue(0.25f);

    // A quarter of the 400 high bar is 100. Bottom to top, the fill covers y 0 to 100; top to
    // bottom, it covers 300 to 400. The handle's centre sits on the fill's moving edge in both
    // cases.
    slider->SetDirection(e_SliderDirection::BottomToTop);
    EXPECT_EQ(fill.WorldRect(), (Platform::Rect{0, 0, 100, 100}));
    EXPECT_FLOAT_EQ(handle.WorldCenter().y, 100.0f);
    slider->SetDirection(e_SliderDirection::TopToBottom);
    EXPECT_EQ(fill.WorldRect(), (Platform::Rect{0, 300, 100, 100}));
    EXPECT_FLOAT_EQ(handle.WorldCenter().y, 300.0f);
}

TEST_F(UiWidgetTest, ToggleFlipsOnTapShowsItsCheckmarkAndTellsListeners)
{
    Image& box = MakePanel(Root(), "Toggle", 0, 0, 200, 200);
    Image& check = MakePanel(box.GetGameObject(), "Check", 50, 50, 100, 100);
    // The checkmark lies over the middle of the box, where the taps land. It is taken out of
    // raycasts so that the toggle's own image receives them.
    check.SetRaycastTarget(false);
    auto* toggle = box.GetGameObject().AddComponent<Toggle>();
    toggle->SetCheckmark(&check);
    std::vector<bool> heard;
    toggle->OnValueChanged().Add([&heard](bool on) { heard.push_back(on); });
    EXPECT_FALSE(check.Enabled());

    Tap({100, 100});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check.Enabled());
    Tap({100, 100});
    EXPECT_FALSE(toggle->IsOn());

    // The toggle is already off, so this call announces nothing. The silent switch and the tap on
    // the non-interactable toggle add nothing either, which leaves just the first two taps in the
    // list.
    toggle->SetIsOn(false);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check.Enabled());
    toggle->SetInteractable(false);
    Tap({100, 100});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(UiWidgetTest, ImageFillIsClampedAndOnlyShownWhenFilled)
{
    Image& bar = MakePanel(Root(), "Health", 0, 0, 300, 30);
    bar.SetSprite("bar");
    bar.SetFillAmount(-0.05f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.0f);
    bar.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);
    // NaN empties the image, whereas a slider keeps its previous value.
    bar.SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.0f);
    bar.SetFillAmount(0.3f);

    // Until the image is switched to filled, the draw list shows it whole, whatever amount is
    // stored. The stored 0.3 takes effect after SetFilled.
    EXPECT_FALSE(Ui().DrawList().at(0).Filled);
    EXPECT_FLOAT_EQ(Ui().DrawList().at(0).FillAmount, 1.0f);
    bar.SetFilled(true);
    bar.SetFillMethod(Platform::e_FillMethod::Radial360);
    const auto item = Ui().DrawList().at(0);
    EXPECT_TRUE(item.Filled);
    EXPECT_EQ(item.FillMethod, Platform::e_FillMethod::Radial360);
    EXPECT_FLOAT_EQ(item.FillAmount, 0.3f);
    EXPECT_EQ(item.Sprite, "bar");
}

TEST_F(UiWidgetTest, CanvasGroupsMultiplyAlphaAndAndTheirFlags)
{
    RectTransform& outer = MakeRect(Root(), "Outer", 0, 0, 100, 100);
    auto* outerGroup = outer.GetGameObject().AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    outerGroup->SetBlocksRaycasts(false);
    RectTransform& inner = MakeRect(outer.GetGameObject(), "Inner", 0, 0, 100, 100);
    auto* innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.4f);
    innerGroup->SetInteractable(false);

    // The inner object's alpha is 0.5 * 0.4 = 0.2. One group in the chain is enough to clear a
    // flag: the inner one clears Interactable, the outer one BlocksRaycasts. A child's group does
    // not act on its parent.
    const CanvasGroup::Effect effect = CanvasGroup::EffectAt(inner.GetGameObject());
    EXPECT_FLOAT_EQ(effect.Alpha, 0.2f);
    EXPECT_FALSE(effect.Interactable);
    EXPECT_FALSE(effect.BlocksRaycasts);
    EXPECT_TRUE(CanvasGroup::EffectAt(outer.GetGameObject()).Interactable);

    outerGroup->SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(outerGroup->Alpha(), 1.0f);
}

TEST_F(UiWidgetTest, NestedCanvasSwitchedOffHidesItsSubtreeOnly)
{
    RectTransform& popup = MakeRect(Root(), "Popup", 0, 0, 500, 500);
    auto* popupCanvas = popup.GetGameObject().AddComponent<Canvas>();
    MakePanel(popup.GetGameObject(), "Window", 0, 0, 500, 500);
    MakePanel(Root(), "Hud", 600, 0, 100, 100);
    EXPECT_FALSE(popupCanvas->IsRootCanvas());
    EXPECT_EQ(Ui().DrawList().size(), 2u);

    // Point (100, 100) lies on the popup's window alone, so it now hits nothing, while (650, 50)
    // still hits the panel outside the popup.
    popupCanvas->SetEnabled(false);
    EXPECT_EQ(Ui().DrawList().size(), 1u);
    EXPECT_EQ(Ui().Raycast({100, 100}), nullptr);
    EXPECT_NE(Ui().Raycast({650, 50}), nullptr);
}

} // namespace
