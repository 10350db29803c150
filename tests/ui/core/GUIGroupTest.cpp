/*
 * Covers how a group is shown and hidden: by fade, at once, and by sliding. The fixture puts a
 * real button inside the group, so input is judged by whether a tap arrives and not just by the
 * flags. The rule behind most cases is that IsEnabled() reports the last completed state, which
 * changes when a transition ends and not when it is requested. Fades run on real time and slides
 * on game time, so the tests change the time scale to tell them apart.
 */
#include "GuiTestScene.h"

using Kav::Core::GUI::GUIGroup;

namespace {

// A full-screen group "Canvas/Panel" holding a button "Canvas/Panel/Button".
class GUIGroupTest : public GuiTest::GuiFixture {
protected:
    GUIGroupTest()
        : m_Group(&MakeGroup(CanvasObject(), "Panel"))
    {
        MakeButton(m_Group->GetGameObject(), "Button", 100, 100, 300, 200, m_Presses);
        Frames(1); // the groups start
    }

    GUIGroup& Group() { return *m_Group; }
    Eng::CanvasGroup& CanvasGroup() { return *m_Group->GetCanvasGroup(); }
    // Returns the presses caused by this one tap, not the running total, so a test can tap several
    // times and compare each result with 0 or 1.
    int PressButton()
    {
        const int before = m_Presses;
        KavTest::Tap(Engine(), "Canvas/Panel/Button");
        return m_Presses - before;
    }

private:
    GUIGroup* m_Group;
    int m_Presses = 0;
};

TEST_F(GUIGroupTest, StartsShownAndInteractable)
{
    EXPECT_TRUE(Group().IsEnabled());
    EXPECT_FLOAT_EQ(CanvasGroup().Alpha(), 1.0f);
    EXPECT_EQ(PressButton(), 1);
}

struct FadeCase {
    // Used as the test's name suffix by the generator below, so it must be unique and hold only
    // letters, digits and underscores.
    const char* Name;
    bool Show;                 // the fade's direction; the group starts in the other state
    // A group fading in takes no presses yet, while one fading out still does, so this is 0 for
    // FadeIn and 1 for FadeOut.
    int PressesDuringFade;     // a tap 0.05 s into the fade
    int PressesAfterFade;
};

void PrintTo(const FadeCase& c, std::ostream* out) { *out << c.Name; }

class GUIGroupFadeTest : public GUIGroupTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(GUIGroupFadeTest, TheGroupTakesItsNewStateOnlyWhenTheFadeEnds)
{
    const FadeCase& c = GetParam();
    // Puts the group in the opposite state first. A request for the state it already has would
    // start no fade.
    Group().ShowGroupImmediately(!c.Show);
    Group().ShowGroup(c.Show);
    Advance(0.05);
    EXPECT_GT(CanvasGroup().Alpha(), 0.0f);
    EXPECT_LT(CanvasGroup().Alpha(), 1.0f);
    EXPECT_EQ(Group().IsEnabled(), !c.Show);
    EXPECT_EQ(PressButton(), c.PressesDuringFade);

    Advance(0.1);
    EXPECT_EQ(Group().IsEnabled(), c.Show);
    EXPECT_FLOAT_EQ(CanvasGroup().Alpha(), c.Show ? 1.0f : 0.0f);
    EXPECT_EQ(PressButton(), c.PressesAfterFade);
}

INSTANTIATE_TEST_SUITE_P(Directions, GUIGroupFadeTest,
                         ::testing::Values(FadeCase{"FadeIn", true, 0, 1}, FadeCase{"FadeOut", false, 1, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

class GUIGroupCounterRequestTest : public GUIGroupTest, public ::testing::WithParamInterface<bool> {};

// A group fading in does not count as shown yet, so a hide is ignored (and the mirror case).
TEST_P(GUIGroupCounterRequestTest, ARequestAgainstARunningFadeIsIgnored)
{
    const bool show = GetParam();
    Group().ShowGroupImmediately(!show);
    Group().ShowGroup(show);
    Advance(0.05);
    Group().ShowGroup(!show);
    // Enough for the rest of the running fade and for a whole opposite one after it, so a request
    // that was merely postponed would show up here.
    Advance(0.3);
    EXPECT_EQ(Group().IsEnabled(), show);
    EXPECT_FLOAT_EQ(CanvasGroup().Alpha(), show ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Directions, GUIGroupCounterRequestTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "DuringFadeIn" : "DuringFadeOut"); });

struct GameSpeedCase {
    const char* Name;
    float TimeScale;
};

void PrintTo(const GameSpeedCase& c, std::ostream* out) { *out << c.Name; }

class GUIGroupGameSpeedTest : public GUIGroupTest, public ::testing::WithParamInterface<GameSpeedCase> {};

TEST_P(GUIGroupGameSpeedTest, FadesTakeTheSameRealTimeAtAnyGameSpeed)
{
    // The fade takes about 0.15 real seconds. If it followed game time it would end after 0.03 s
    // at speed 5 and would hardly move at 0.001, so the checks at 0.14 s and 0.16 s would fail.
    Engine().SetTimeScale(GetParam().TimeScale);
    Group().HideGroup();
    Advance(0.14);
    EXPECT_TRUE(Group().IsEnabled());
    EXPECT_GT(CanvasGroup().Alpha(), 0.0f);
    Advance(0.02);
    EXPECT_FALSE(Group().IsEnabled());
    EXPECT_FLOAT_EQ(CanvasGroup().Alpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, GUIGroupGameSpeedTest,
                         ::testing::Values(GameSpeedCase{"Normal", 1.0f}, GameSpeedCase{"SuperSpeed", 5.0f},
                                           GameSpeedCase{"Paused", 0.001f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GUIGroupTest, ARequestForTheCurrentStateStartsNoFade)
{
    Group().ShowGroup(true);
    // The tween is looked up by the canvas group it animates. Finding none proves the request was
    // dropped, which an unchanged alpha alone would not.
    EXPECT_FALSE(Tweens().IsTweening(&CanvasGroup()));

    Group().HideGroupImmediately();
    Group().HideGroup();
    EXPECT_FALSE(Tweens().IsTweening(&CanvasGroup()));
    EXPECT_FLOAT_EQ(CanvasGroup().Alpha(), 0.0f);
}

TEST_F(GUIGroupTest, TheFadeWaitsForTheTransitionDelay)
{
    // With a delay of 0.2 s and a fade of about 0.15 s the hide ends near 0.35 s. The checks fall
    // at 0.19 s (waiting), 0.29 s (fading) and 0.36 s (done).
    Group().SetTransitionDelay(0.2f);
    Group().HideGroup();
    Advance(0.19);
    EXPECT_FLOAT_EQ(CanvasGroup().Alpha(), 1.0f);
    Advance(0.1);
    EXPECT_LT(CanvasGroup().Alpha(), 1.0f);
    EXPECT_TRUE(Group().IsEnabled());
    Advance(0.07);
    EXPECT_FALSE(Group().IsEnabled());
}

TEST_F(GUIGroupTest, ShowingAnInactiveGroupActivatesItFirst)
{
    Group().HideGroupImmediately();
    Group().GetGameObject().SetActive(false);
    Group().ShowGroup(true);
    // Checked before a frame has run, so the activation must happen inside ShowGroup().
    EXPECT_TRUE(Group().GetGameObject().ActiveSelf());
    Advance(0.2);
    EXPECT_TRUE(Group().IsEnabled());
    EXPECT_EQ(PressButton(), 1);
}

TEST_F(GUIGroupTest, AHiddenGroupKeepsTheInputValuesItWasAuthoredWith)
{
    // An overlay that lets touches through while shown must still do so after a hide and a show.
    GUIGroup& overlay = [&]() -> GUIGroup& {
        Eng::RectTransform& rect = Eng::CreateUiObject(Engine(), "Overlay", CanvasObject());
        rect.StretchToParent();
        auto* canvasGroup = rect.GetGameObject().AddComponent<Eng::CanvasGroup>();
        // Set before the GUIGroup is added, so it counts as the authored value that the group has
        // to bring back.
        canvasGroup->SetBlocksRaycasts(false);
        // The image gives the overlay a surface that could catch the tap, so the press at the end
        // arrives only if blocking is still off.
        rect.GetGameObject().AddComponent<Eng::Image>();
        return *rect.GetGameObject().AddComponent<GUIGroup>();
    }();
    overlay.HideGroupImmediately();
    EXPECT_FALSE(overlay.GetCanvasGroup()->Interactable());
    overlay.ShowGroupImmediately(true);
    // The hide turned interaction off and the show turns it on again, but blocking must stay off:
    // each flag returns to its own authored value instead of both becoming true.
    EXPECT_TRUE(overlay.GetCanvasGroup()->Interactable());
    EXPECT_FALSE(overlay.GetCanvasGroup()->BlocksRaycasts());
    EXPECT_EQ(PressButton(), 1); // through the shown overlay
}

TEST_F(GUIGroupTest, AGroupWithItsOwnCanvasSwitchesItAndOneWithoutCanvasGroupChangesAtOnce)
{
    Eng::Canvas& canvas = Eng::CreateCanvasObject(Engine(), "Popup");
    auto* group = canvas.GetGameObject().AddComponent<GUIGroup>();
    EXPECT_TRUE(canvas.Enabled());

    // There is no CanvasGroup here and so no alpha to fade. The state and the canvas change within
    // the call, with no time advanced.
    group->HideGroup();
    EXPECT_FALSE(group->IsEnabled());
    EXPECT_FALSE(canvas.Enabled());
    group->ShowGroup(true);
    EXPECT_TRUE(group->IsEnabled());
    EXPECT_TRUE(canvas.Enabled());
}

TEST_F(GUIGroupTest, TheFirstGroupToStartTakesTheRootCanvasWidth)
{
    EXPECT_FLOAT_EQ(GUIGroup::ScreenWidth(), 1080.0f);

    // The width is shared by all groups and kept once taken. Clearing it lets the next group that
    // starts set it again.
    GUIGroup::ResetScreenWidth();
    Eng::Canvas& narrow = Eng::CreateCanvasObject(Engine(), "Narrow");
    narrow.SetReferenceResolution({720.0f, 1280.0f});
    // The extra level means the group's parent is not the canvas itself, so the width has to be
    // found at the root.
    Eng::RectTransform& nested = Eng::CreateUiObject(Engine(), "Nested", narrow.GetGameObject());
    MakeGroup(nested.GetGameObject(), "Group");
    Frames(1);
    EXPECT_FLOAT_EQ(GUIGroup::ScreenWidth(), 720.0f);

    // This group starts under the 1080-wide canvas, but 720 is already stored and must stay.
    MakeGroup(CanvasObject(), "Later");
    Frames(1);
    EXPECT_FLOAT_EQ(GUIGroup::ScreenWidth(), 720.0f);
}

struct SlideCase {
    const char* Name;
    bool Show;
    // For a show this is the side the group comes from, for a hide the side it leaves to.
    bool FromLeft;
    // Skips the movement, so x stays 0 throughout. The new state still arrives at the end of the
    // usual time, not at once.
    bool Instant;
    float StartX;
    float EndX;
};

void PrintTo(const SlideCase& c, std::ostream* out) { *out << c.Name; }

class GUIGroupSlideTest : public GUIGroupTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(GUIGroupSlideTest, SlidesOverAScreenWidthAndTakesTheStateAtTheEnd)
{
    const SlideCase& c = GetParam();
    Group().ShowGroupImmediately(!c.Show);
    Group().ShowGroupSlideTransition(c.Show, c.FromLeft, c.Instant);
    EXPECT_FLOAT_EQ(Group().GetTransform().LocalPosition().x, c.StartX);
    // Sliding in, the group is seen at once but only takes presses once in place.
    EXPECT_FLOAT_EQ(CanvasGroup().Alpha(), 1.0f);
    EXPECT_EQ(Group().IsEnabled(), !c.Show);

    Engine().SetTimeScale(2.0f); // slides run on game time
    // At double speed 0.05 s is 0.1 game seconds, and the next step reaches 0.16. A slide on real
    // time would have covered just 0.08 s by then and would not be finished.
    Advance(0.05);
    EXPECT_EQ(Group().IsEnabled(), !c.Show);
    Advance(0.03);
    EXPECT_EQ(Group().IsEnabled(), c.Show);
    EXPECT_FLOAT_EQ(Group().GetTransform().LocalPosition().x, c.EndX);
    EXPECT_FLOAT_EQ(CanvasGroup().Alpha(), c.Show ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Slides, GUIGroupSlideTest,
    ::testing::Values(SlideCase{"ShowFromLeft", true, true, false, -1080.0f, 0.0f},
                      SlideCase{"ShowFromRight", true, false, false, 1080.0f, 0.0f},
                      SlideCase{"HideToLeft", false, true, false, 0.0f, -1080.0f},
                      SlideCase{"HideToRight", false, false, false, 0.0f, 1080.0f},
                      SlideCase{"ShowInstant", true, true, true, 0.0f, 0.0f},
                      SlideCase{"HideInstant", false, false, true, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
