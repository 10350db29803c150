/*
 * Builds one switch from real widgets, taps it through the UI and compares its colours, label,
 * handle position and callbacks with the expected state. The fixture wires the widgets but leaves
 * the toggle uninitialised, so each test picks the starting state through Initialize. Heard
 * collects the callback values in order, the one made by the initialisation included.
 */
#include "GuiTestScene.h"

#include "ui/core/GUIToggle.h"

#include <vector>

using Kav::Core::GUI::GUIToggle;

namespace {

// The on and off colours differ for background and handle alike, so a part that was not recoloured
// fails ExpectShows.
const Eng::Color ON_COLOR{0.2f, 0.9f, 0.2f, 1.0f};
const Eng::Color OFF_COLOR{0.4f, 0.4f, 0.4f, 1.0f};
const Eng::Color HANDLE_ON{1.0f, 1.0f, 1.0f, 1.0f};
const Eng::Color HANDLE_OFF{0.8f, 0.8f, 0.8f, 1.0f};

// A switch "Canvas/Switch" (background image and button) with a handle 40 units right of its
// centre and a label.
class GUIToggleTest : public GuiTest::GuiFixture {
protected:
    GUIToggleTest()
    {
        Eng::GameObject& object = MakeRect(CanvasObject(), "Switch", 400, 900, 200, 80).GetGameObject();
        m_Background = object.AddComponent<Eng::Image>();
        auto* button = object.AddComponent<Eng::Button>();
        Eng::RectTransform& handle = Eng::CreateUiObject(Engine(), "Handle", object);
        handle.SetSizeDelta({80.0f, 80.0f});
        // The authored x is the "on" position; "off" is its mirror image about the centre, so 40
        // gives -40.
        handle.SetAnchoredPosition({40.0f, 0.0f});
        m_Handle = handle.GetGameObject().AddComponent<Eng::Image>();
        // Handle and label lie over the background; out of raycasting, they leave the tap to the
        // button's own image.
        m_Handle->SetRaycastTarget(false);
        Eng::RectTransform& label = Eng::CreateUiObject(Engine(), "Label", object);
        m_Label = label.GetGameObject().AddComponent<Eng::Text>();
        m_Label->SetRaycastTarget(false);
        m_Toggle = object.AddComponent<GUIToggle>();
        m_Toggle->SetWidgets(m_Background, m_Handle, button, m_Label);
        m_Toggle->SetToggleColors(ON_COLOR, OFF_COLOR);
        m_Toggle->SetHandleColors(HANDLE_ON, HANDLE_OFF);
    }

    void Initialize(bool state)
    {
        m_Toggle->InitializeToggle(state, [this](bool on) { Heard.push_back(on); });
    }

    void ExpectShows(bool on)
    {
        EXPECT_EQ(m_Toggle->State, on);
        EXPECT_EQ(m_Background->GetColor(), on ? ON_COLOR : OFF_COLOR);
        EXPECT_EQ(m_Handle->GetColor(), on ? HANDLE_ON : HANDLE_OFF);
        EXPECT_EQ(m_Label->GetText(), on ? "On" : "Off");
        EXPECT_FLOAT_EQ(m_Handle->GetComponent<Eng::RectTransform>()->AnchoredPosition().x, on ? 40.0f : -40.0f);
    }

    GUIToggle& Toggle() { return *m_Toggle; }
    std::vector<bool> Heard;

private:
    Eng::Image* m_Background = nullptr;
    Eng::Image* m_Handle = nullptr;
    Eng::Text* m_Label = nullptr;
    GUIToggle* m_Toggle = nullptr;
};

TEST_F(GUIToggleTest, InitialisedOffItShowsOffAndCallsBackOnce)
{
    Initialize(false);
    ExpectShows(false);
    // Still the authored 40 although the handle now stands at -40: the start position is not
    // overwritten by the move.
    EXPECT_FLOAT_EQ(Toggle().StartHandlePosX(), 40.0f);
    EXPECT_EQ(Heard, std::vector<bool>{false});
}

TEST_F(GUIToggleTest, EachTapSwitchesItAndCallsBack)
{
    Initialize(false);
    KavTest::Tap(Engine(), "Canvas/Switch");
    ExpectShows(true);
    KavTest::Tap(Engine(), "Canvas/Switch");
    ExpectShows(false);
    EXPECT_EQ(Heard, (std::vector<bool>{false, true, false}));
}

TEST_F(GUIToggleTest, InitialisingAgainReplacesTheBindingAndKeepsTheSound)
{
    // The click can only be counted if an audio manager exists and the class-wide sound flag is
    // on; the fixture clears that flag again.
    CreateAudioManager();
    Kav::Core::GUI::GUICore::PlayButtonSound = true;
    Initialize(true);
    ExpectShows(true);
    std::vector<bool> second;
    Toggle().InitializeToggle(true, [&second](bool on) { second.push_back(on); });
    KavTest::Tap(Engine(), "Canvas/Switch");
    ExpectShows(false); // one switch per tap, not one per initialisation
    // The first callback heard its own initialisation and nothing of the tap, so it was replaced
    // rather than joined by the second.
    EXPECT_EQ(Heard, std::vector<bool>{true});
    EXPECT_EQ(second, (std::vector<bool>{true, false}));
    EXPECT_EQ(ButtonSounds(), 1);
}

TEST_F(GUIToggleTest, ASwitchPulsesTallerAndBack)
{
    Initialize(false);
    // Gives anything the initialisation may have animated time to end, so that the scale read
    // below belongs to this switch.
    Advance(0.5);
    Toggle().SwitchToggle(true, true);
    // Near the peak, about 1.3 on y alone; at 0.21 s the scale is exactly 1 again.
    Advance(0.1);
    EXPECT_NEAR(Toggle().GetTransform().LocalScale().y, 1.3f, 0.02f);
    EXPECT_FLOAT_EQ(Toggle().GetTransform().LocalScale().x, 1.0f);
    Advance(0.11);
    EXPECT_FLOAT_EQ(Toggle().GetTransform().LocalScale().y, 1.0f);

    Toggle().SwitchToggle(false, false);
    // A pulse would be on its way up at 0.05 s, so a scale of 1 shows that a second argument of
    // false starts none.
    Advance(0.05);
    EXPECT_FLOAT_EQ(Toggle().GetTransform().LocalScale().y, 1.0f);
}

} // namespace
