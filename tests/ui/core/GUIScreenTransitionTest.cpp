/*
 * Steps covers through their fades and samples the alpha between steps. Each cover is authored at
 * alpha 0, so a 1 read before the clock moves was set by the component itself.
 */
#include "GuiTestScene.h"

using Kav::Core::GUI::GUIScreenTransition;

namespace {

class GUIScreenTransitionTest : public GuiTest::GuiFixture {
protected:
    // A full-screen cover, transparent as authored.
    GUIScreenTransition& MakeCover(const std::string& name)
    {
        Eng::RectTransform& rect = Eng::CreateUiObject(Engine(), name, CanvasObject());
        rect.StretchToParent();
        // The alpha is set before the transition is added, so what a test reads afterwards is what
        // the component made of it.
        rect.GetGameObject().AddComponent<Eng::CanvasGroup>()->SetAlpha(0.0f);
        rect.GetGameObject().AddComponent<Eng::Image>();
        return *rect.GetGameObject().AddComponent<GUIScreenTransition>();
    }
};

TEST_F(GUIScreenTransitionTest, OnlyCoversMadeAfterTheFirstOneStartCovered)
{
    GUIScreenTransition& first = MakeCover("First");
    EXPECT_FLOAT_EQ(first.Alpha(), 0.0f);
    EXPECT_FALSE(GUIScreenTransition::FirstStart());

    GUIScreenTransition& next = MakeCover("Next"); // the cover of a newly loaded scene
    EXPECT_FLOAT_EQ(next.Alpha(), 1.0f);
}

TEST_F(GUIScreenTransitionTest, FadeInCoversTheScreenAndTellsHowLongToWait)
{
    GUIScreenTransition& cover = MakeCover("Cover");
    EXPECT_FLOAT_EQ(cover.FadeIn(), 0.4f);
    Advance(0.2);
    EXPECT_GT(cover.Alpha(), 0.5f);
    EXPECT_LT(cover.Alpha(), 1.0f);
    // 0.31 s in all: the screen is fully covered before the 0.4 s that FadeIn returned have
    // passed.
    Advance(0.11);
    EXPECT_FLOAT_EQ(cover.Alpha(), 1.0f);
}

TEST_F(GUIScreenTransitionTest, FadeOutUncoversAfterAShortPause)
{
    GUIScreenTransition& cover = MakeCover("Cover");
    cover.SetAlpha(1.0f);
    cover.FadeOut();
    Advance(0.09);
    EXPECT_FLOAT_EQ(cover.Alpha(), 1.0f);
    Advance(0.1);
    EXPECT_LT(cover.Alpha(), 1.0f);
    // 0.41 s after the call; the samples at 0.09 s and 0.19 s lie in the pause and in the fade.
    Advance(0.22);
    EXPECT_FLOAT_EQ(cover.Alpha(), 0.0f);
}

TEST_F(GUIScreenTransitionTest, ANewTransitionStopsTheRunningOne)
{
    GUIScreenTransition& cover = MakeCover("Cover");
    cover.SetAlpha(1.0f);
    cover.FadeOut();
    Advance(0.05);
    EXPECT_FLOAT_EQ(cover.AnimateTransition(true, 0.0f), 0.3f); // leaving again before the fade-out began
    // By 0.55 s the replaced fade-out would have brought the alpha down again.
    Advance(0.5);
    EXPECT_FLOAT_EQ(cover.Alpha(), 1.0f);

    cover.SetTransitionDuration(0.5f);
    cover.AnimateTransition(false, 0.0f);
    Advance(0.2);
    cover.SetAlpha(1.0f);
    // 0.7 s into a 0.5 s fade: had SetAlpha left it running, the alpha would now be 0.
    Advance(0.5);
    EXPECT_FLOAT_EQ(cover.Alpha(), 1.0f);
}

} // namespace
