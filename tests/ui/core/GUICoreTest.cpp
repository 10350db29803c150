/*
 * Checks how GUICore binds actions to buttons and plays their click sound, and how it switches
 * layout components on and off. The sound tests bind a button with AddOnClick, tap it through the
 * input and count what the audio manager played, so the fixture creates that manager first.
 * PlayButtonSound and the list of known buttons are shared by the whole class, not kept per
 * button. The last test uses no sound and compares positions and sizes instead.
 */
#include "GuiTestScene.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>
#include <array>

using Kav::Core::GUI::GUICore;

namespace {

class GUICoreTest : public GuiTest::GuiFixture {
protected:
    GUICoreTest() { CreateAudioManager(); }
};

TEST_F(GUICoreTest, AButtonBoundManyTimesSoundsOncePerPressAndRunsEachAction)
{
    GUICore::PlayButtonSound = true;
    int presses = 0;
    Eng::Button& button = MakeButton(CanvasObject(), "Button", 100, 100, 200, 100, presses);
    int first = 0;
    int second = 0;
    GUICore::AddOnClick(button, [&first] { ++first; });
    GUICore::AddOnClick(button, [&second] { ++second; });
    GUICore::ClearGUICore(); // a new scene forgets the buttons; this one still carries its sound
    // The first action is bound twice in total, so one press runs it twice and the second action
    // once. The button is unknown to GUICore again at this point, and a sound added for every
    // unknown button would play twice.
    GUICore::AddOnClick(button, [&first] { ++first; });

    ASSERT_TRUE(KavTest::Tap(Engine(), "Canvas/Button"));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(ButtonSounds(), 1);
    // The log must hold an entry before back() may be called on it.
    ASSERT_FALSE(Audio().PlayLog().empty());
    // A tenth of the clip's own volume of 0.5.
    EXPECT_FLOAT_EQ(Audio().PlayLog().back().Volume, 0.5f * GUICore::BUTTON_CLIP_VOLUME);

    KavTest::Tap(Engine(), "Canvas/Button");
    EXPECT_EQ(ButtonSounds(), 2);
}

TEST_F(GUICoreTest, ButtonsAreSilentUntilTheSoundIsSwitchedOn)
{
    int presses = 0;
    Eng::Button& button = MakeButton(CanvasObject(), "Button", 100, 100, 200, 100, presses);
    GUICore::AddOnClick(button, [] {});

    KavTest::Tap(Engine(), "Canvas/Button");
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(ButtonSounds(), 0);

    // Switched on after the button was bound, so the flag has to be read at the press and not at
    // the binding.
    GUICore::PlayButtonSound = true;
    KavTest::Tap(Engine(), "Canvas/Button");
    EXPECT_EQ(ButtonSounds(), 1);
}

TEST_F(GUICoreTest, AButtonWhoseListenersWereClearedGetsItsSoundBackWhenBoundAgain)
{
    GUICore::PlayButtonSound = true;
    int presses = 0;
    Eng::Button& button = MakeButton(CanvasObject(), "Button", 100, 100, 200, 100, presses);
    GUICore::AddOnClick(button, [] {});
    // Clearing removes the sound along with the actions, while GUICore still has the button on its
    // list. Being on that list is therefore no proof that the sound is attached.
    button.OnClick().Clear();
    int rebound = 0;
    GUICore::AddOnClick(button, [&rebound] { ++rebound; });

    KavTest::Tap(Engine(), "Canvas/Button");
    EXPECT_EQ(rebound, 1);
    EXPECT_EQ(ButtonSounds(), 1);
    // Binding again must not list the same button twice.
    EXPECT_EQ(GUICore::AssignedButtonCount(), 1u);
}

TEST_F(GUICoreTest, TheClickPlaysOnTheSoundChannelAndIsMutedWithTheSounds)
{
    GUICore::PlayButtonSound = true;
    int presses = 0;
    GUICore::AddOnClick(MakeButton(CanvasObject(), "Button", 100, 100, 200, 100, presses), [] {});

    KavTest::Tap(Engine(), "Canvas/Button");
    ASSERT_EQ(ButtonSounds(), 1);
    // Compares the sources themselves, so a sound played on another channel would fail even at the
    // right volume.
    EXPECT_EQ(Audio().PlayLog().back().Source.Get(), Kav::Audio::AudioManager::SoundsSource.Get());

    // The settings' sound switch mutes the channels: the press still acts, nobody hears it.
    Kav::Audio::AudioManager::EnableSounds(false);
    KavTest::Tap(Engine(), "Canvas/Button");
    // The count goes on to 2 while the sounds stay at 1: muting affects the sound and not the
    // action.
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(ButtonSounds(), 1);

    Kav::Audio::AudioManager::EnableSounds(true);
    KavTest::Tap(Engine(), "Canvas/Button");
    EXPECT_EQ(ButtonSounds(), 2);
}

TEST_F(GUICoreTest, AClickIsSilentWhenTheSavedSettingHasSoundsOff)
{
    // A scene that starts with sounds switched off in the settings.
    Engine().Destroy(Engine().Find("AudioManager"));
    // Lets the destruction of the old manager take effect before its successor is created.
    Advance(0.01);
    // Saved before the new manager exists, so it starts with the setting. As with the music, 1
    // means off.
    Headless.Store().SetInt(Kav::Audio::AudioManager::SOUNDS_KEY, 1);
    CreateAudioManager();
    GUICore::PlayButtonSound = true;
    int presses = 0;
    GUICore::AddOnClick(MakeButton(CanvasObject(), "Button", 100, 100, 200, 100, presses), [] {});

    KavTest::Tap(Engine(), "Canvas/Button");
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(ButtonSounds(), 0);
}

TEST_F(GUICoreTest, LayoutSwitchedOffLeavesChildrenWhereTheyAreUntilSwitchedOnAgain)
{
    Eng::GameObject& list = MakeRect(CanvasObject(), "List", 0, 0, 500, 500).GetGameObject();
    auto* layout = list.AddComponent<Eng::HorizontalLayoutGroup>();
    auto* fitter = list.AddComponent<Eng::ContentSizeFitter>();
    fitter->SetHorizontalFit(Eng::e_FitMode::PreferredSize);
    // Each array holds a null entry, in first place here and in last place below, so both calls
    // also have to skip missing components.
    std::array<Eng::LayoutGroup*, 2> layouts{nullptr, layout};
    std::array<Eng::ContentSizeFitter*, 2> fitters{fitter, nullptr};

    GUICore::EnableLayoutGroups(layouts, false);
    GUICore::EnableContentSizeFitters(fitters, false);
    // Added only after the layout is off, so it keeps its place at x = 300 and the list its width
    // of 500.
    Eng::RectTransform& item = MakeRect(list, "Item", 300, 0, 100, 100);
    Frames(2);
    EXPECT_FLOAT_EQ(item.WorldRect().X, 300.0f);
    EXPECT_FLOAT_EQ(list.GetComponent<Eng::RectTransform>()->Size().x, 500.0f);

    GUICore::EnableLayoutGroups(layouts, true);
    GUICore::EnableContentSizeFitters(fitters, true);
    Frames(2);
    // Switched on again, the layout moves its only child to the left edge and the fitter shrinks
    // the list from 500 to the child's width of 100.
    EXPECT_FLOAT_EQ(item.WorldRect().X, 0.0f);
    EXPECT_FLOAT_EQ(list.GetComponent<Eng::RectTransform>()->Size().x, 100.0f);
}

} // namespace
