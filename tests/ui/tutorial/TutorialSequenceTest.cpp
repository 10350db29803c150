// The step engine alone, on a small screen of two buttons: a step's press calls back once and moves
// on, a step whose control has no button never calls back, a step whose control is missing is
// skipped (its callback runs at once, with one log line), the scene's controls are switched off and
// on, and a step's game-speed factor holds until the spotlight hides.

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "support/HeadlessEngine.h"
#include "support/UiFinger.h"
#include "ui/tutorial/GUITutorialAperture.h"
#include "ui/tutorial/TutorialSequence.h"

#include <gtest/gtest.h>

namespace {

using Kav::Core::Tutorial::e_Hand;
using Kav::Core::Tutorial::TutorialAperatureTarget;
using Kav::Core::Tutorial::TutorialApertureLayout;
using Kav::Core::Tutorial::TutorialSequence;
using Kav::Core::Tutorial::TutorialSteps;

// Each test drives the same four steps by hand, in place of the game's own tutorial flow. Presses
// records what the buttons received and Callbacks what the sequence reported, so a touch that
// reaches a button can be told from one that completes a step.
class TutorialSequenceTest : public KavTest::EngineFixture {
protected:
    void SetUp() override
    {
        Eng::Canvas& canvas = Eng::CreateCanvasObject(Engine(), "Screen");
        Screen = &canvas.GetGameObject();
        Screen->GetComponent<Eng::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
        // The two buttons are 600 units apart and 200 wide, so they never overlap and a spotlight
        // on one leaves the other in the shade.
        AddButton("Left", {-300.0f, 0.0f});
        AddButton("Right", {300.0f, 0.0f});
        // Has a place on the screen but no Button, for the step that shows a spotlight and waits
        // for no press.
        Eng::RectTransform& label = Eng::CreateUiObject(Engine(), "Label", *Screen);
        label.SetAnchoredPosition({0.0f, 600.0f});

        TutorialAperatureTarget left;
        left.TargetTransform = "Screen/Left";
        left.Hand = e_Hand::Left;
        left.InfoText = "Press left";
        TutorialAperatureTarget missing;
        // No object of this name is created, so looking up this step's control fails.
        missing.TargetTransform = "Screen/Gone";
        TutorialAperatureTarget label_;
        label_.TargetTransform = "Screen/Label";
        label_.TimeScale = 0.5f;
        TutorialAperatureTarget right;
        right.TargetTransform = "Screen/Right";
        // The order matters: SetTutorialState(1) in a test means the missing control, and the step
        // after it is the label with its halved game speed.
        Steps.Targets = {left, missing, label_, right};
        Steps.SceneButtons = {"Screen/Left", "Screen/Right"};
        Sequence = Engine().CreateGameObject("Tutorial")->AddComponent<TutorialSequence>();
        // Steps and layout are handed over by address, which is why they are members of the
        // fixture and not locals of this method.
        Sequence->SetTutorialContent(&Steps, &Layout);
        Frames(1);
    }

    void AddButton(const char* name, Eng::Vector2 position)
    {
        Eng::RectTransform& rect = Eng::CreateUiObject(Engine(), name, *Screen);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta({200.0f, 120.0f});
        rect.GetGameObject().AddComponent<Eng::Image>();
        // The lambda keeps the pointer, not a copy of the text. That works because the callers
        // pass string literals; a name from a temporary string would dangle by the time of the
        // press.
        rect.GetGameObject().AddComponent<Eng::Button>()->OnClick().Add(Eng::Delegate<>([this, name] { Presses += name; }));
    }
    Eng::Button* ButtonAt(const char* path) { return Eng::FindComponent<Eng::Button>(Engine(), path); }

    Eng::GameObject* Screen = nullptr;
    TutorialSteps Steps;
    TutorialApertureLayout Layout;
    TutorialSequence* Sequence = nullptr;
    // Names are appended in the order of the presses, so two presses in a row would read
    // LeftRight.
    std::string Presses;
    int Callbacks = 0;
};

TEST_F(TutorialSequenceTest, OnlyTheHighlightedControlTakesAPressAndItsPressCallsBackOnce)
{
    Sequence->InitializeTutorialSequece(&Screen->GetTransform(), true);
    EXPECT_FALSE(ButtonAt("Screen/Left")->IsInteractable());
    EXPECT_FALSE(ButtonAt("Screen/Right")->IsInteractable());
    Sequence->SetStepCallback([this] { ++Callbacks; });
    Sequence->ShowNextTutorial();
    EXPECT_EQ(Sequence->CurrentButton(), nullptr) << "switched on only after 0.2 s";
    // Just past the 0.2 s after which the step's button is switched on.
    Advance(0.25);
    ASSERT_EQ(Sequence->CurrentButton(), ButtonAt("Screen/Left"));
    EXPECT_TRUE(Sequence->Aperture()->Shown());
    EXPECT_TRUE(Sequence->Aperture()->LeftHandShown());
    EXPECT_FALSE(Sequence->Aperture()->RightHandShown());
    EXPECT_EQ(Sequence->Aperture()->InfoTextShown(), "Press left");

    // Switched on by hand so that only the shade can stop the press; otherwise the check would
    // pass merely because the button is off. Tap still returns true, since it reports the widget
    // found and not the press received.
    ButtonAt("Screen/Right")->SetInteractable(true);
    ASSERT_TRUE(KavTest::Tap(Engine(), "Screen/Right"));
    EXPECT_EQ(Presses, "") << "the shade over the other button takes the touch";
    ASSERT_TRUE(KavTest::Tap(Engine(), "Screen/Left"));
    EXPECT_EQ(Presses, "Left");
    EXPECT_EQ(Callbacks, 1);
    EXPECT_FALSE(ButtonAt("Screen/Left")->IsInteractable()) << "switched off again";
    EXPECT_FALSE(Sequence->Aperture()->Shown());
    // The button is off again, so this tap finds it but must not complete the step a second time.
    ASSERT_TRUE(KavTest::Tap(Engine(), "Screen/Left"));
    EXPECT_EQ(Callbacks, 1);
}

TEST_F(TutorialSequenceTest, AMissingControlIsSkippedAndAControlWithoutButtonNeverCallsBack)
{
    Sequence->InitializeTutorialSequece(&Screen->GetTransform(), false);
    Sequence->SetTutorialState(1);
    // Set before the step is shown, because a skipped step runs its callback inside
    // ShowNextTutorial.
    Sequence->SetStepCallback([this] { ++Callbacks; });
    Sequence->ShowNextTutorial();
    EXPECT_TRUE(Sequence->LastStepSkipped());
    EXPECT_EQ(Callbacks, 1) << "the chain goes on at once";
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "Screen/Gone"));

    Sequence->ShowNextTutorial();
    EXPECT_FALSE(Sequence->LastStepSkipped());
    EXPECT_TRUE(Sequence->Aperture()->Shown());
    EXPECT_EQ(Engine().TimeScale(), 0.5f) << "the step's game speed";
    // Far beyond the 0.2 s in which a step's button is switched on, so none is coming. The count
    // of 1 is still the one from the skipped step.
    Advance(5.0);
    EXPECT_EQ(Callbacks, 1);
    EXPECT_EQ(Sequence->CurrentButton(), nullptr);
    Sequence->Aperture()->HideTutorialAperature();
    EXPECT_EQ(Engine().TimeScale(), 1.0f);
}

TEST_F(TutorialSequenceTest, ARunTimeControlReplacesTheContentsAndANullOneSkipsTheStep)
{
    Sequence->InitializeTutorialSequece(&Screen->GetTransform(), true);
    Sequence->SetStepCallback([this] { ++Callbacks; });
    // Takes the place of the first step's own control, which the contents give as the left button.
    Sequence->SetTargetForNextTutorial(&ButtonAt("Screen/Right")->GetTransform());
    Sequence->ShowNextTutorial();
    Advance(0.25);
    EXPECT_EQ(Sequence->CurrentButton(), ButtonAt("Screen/Right"));
    Sequence->SetTargetForNextTutorial(nullptr);
    Sequence->ShowNextTutorial();
    EXPECT_TRUE(Sequence->LastStepSkipped());
    // The right button was highlighted but not pressed, so this one call comes from the skipped
    // step.
    EXPECT_EQ(Callbacks, 1);
    Sequence->ActivateSceneButtons(true);
    EXPECT_TRUE(ButtonAt("Screen/Left")->IsInteractable());
}

} // namespace
