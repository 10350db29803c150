/*
 * Launches the menu scene for a test and gives it ways to look at the result. The constructor
 * clears static interface state and registers a scene builder that reads the fixture's own
 * content, layout and settings. A test adjusts those first, then calls LaunchToPlayScreen, and
 * after that looks widgets up by path. The lookups report a missing widget as a failure
 * themselves.
 */
#pragma once
// The menu scene as the menu-scene builder makes it, with the Play screen built from the shipped
// layout (the run scene stays the real one). Widgets are found by their paths under "GUIMenu".

#include "core/CoreSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "metagame/state/MenuSceneFixture.h"
#include "support/UiFinger.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIScreenTransition.h"
#include "ui/menu/MenuScreenLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace MenuTest {

// KAV_CONTENT_DIR is a macro the build must define as a path string.
inline const std::filesystem::path CONTENT_DIR{KAV_CONTENT_DIR};

// These paths are matched at run time, so renaming an object in the scene breaks the tests without
// a compile error.
inline constexpr std::string_view PLAY_BUTTON = "GUIMenu/MenuViews/PlayView/PlayButtons/PlayButton";
inline constexpr std::string_view PLAY_SUPER_SPEED_BUTTON = "GUIMenu/MenuViews/PlayView/PlayButtons/PlaySuperSpeedButton";
inline constexpr std::string_view PLAY_BUTTONS = "GUIMenu/MenuViews/PlayView/PlayButtons";
inline constexpr std::string_view CHAPTER_INFO = "GUIMenu/MenuViews/PlayView/ChapterInfo";
inline constexpr std::string_view GOLD_TEXT = "GUIMenu/StatusBar/Background/Gold/Text";
inline constexpr std::string_view GEMS_TEXT = "GUIMenu/StatusBar/Background/Gems/Text";
inline constexpr std::string_view SUPER_SPEED_TEXT = "GUIMenu/StatusBar/Background/SuperSpeed/Text";
inline constexpr std::string_view LOADING_BAR = "GUIMenu/LoadingBar";
inline constexpr std::string_view STATUS_BAR = "GUIMenu/StatusBar";
inline constexpr std::string_view PLAY_VIEW = "GUIMenu/MenuViews/PlayView";
inline constexpr std::string_view MENU_BUTTONS = "GUIMenu/MenuButtons";
inline constexpr std::string_view SKIP_TUTORIAL_BUTTON = "GUIMenu/SkipTutorialButton";
// The tab buttons and the views by tab, in tab order.
inline constexpr std::string_view TAB_BUTTONS[] = {
    "GUIMenu/MenuButtons/BottomBar/StoreTab", "GUIMenu/MenuButtons/BottomBar/CardsTab",
    "GUIMenu/MenuButtons/BottomBar/PlayTab", "GUIMenu/MenuButtons/BottomBar/UpgradesTab",
    "GUIMenu/MenuButtons/BottomBar/EquipmentTab"};
// Indexes match TAB_BUTTONS, so index 2 is the Play tab in both.
inline constexpr std::string_view VIEWS[] = {"GUIMenu/MenuViews/StoreView", "GUIMenu/MenuViews/CardsView",
                                             "GUIMenu/MenuViews/PlayView", "GUIMenu/MenuViews/UpgradesView",
                                             "GUIMenu/MenuViews/EquipmentView"};

inline Kav::Metagame::GUI::MenuScreenLayout ShippedMenuScreenLayout()
{
    Kav::Metagame::GUI::MenuScreenLayout layout;
    const std::string error = Kav::Metagame::GUI::LoadMenuScreenLayout(CONTENT_DIR, layout);
    // A failed load marks the test as failed but still returns the layout, since ASSERT can't be
    // used in a function that returns a value.
    EXPECT_TRUE(error.empty()) << error;
    return layout;
}

class MenuScreenFixture : public KavTest::MenuSceneFixture {
protected:
    // From the activation: its delay, the menu's fade-in delay and the fade, with a margin.
    static constexpr double MENU_SHOWN_SECONDS = 1.6;

    // The scene builder gets the addresses of these two, so changes made before the scene is built
    // reach it.
    Kav::Metagame::GUI::MenuScreenLayout Layout = ShippedMenuScreenLayout();
    Kav::Core::CoreSettings Core;

    MenuScreenFixture()
    {
        // These are statics shared by all tests in the process, so each test resets them to be
        // independent of the one before.
        Kav::Core::GUI::GUICore::PlayButtonSound = false;
        Kav::Core::GUI::GUICore::ClearGUICore();
        Kav::Core::GUI::GUIGroup::ResetScreenWidth();
        Kav::Core::GUI::GUIScreenTransition::ResetFirstStart();
        // The builder captures the fixture and reads its members when it runs, not when it is
        // registered.
        Engine().RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) {
            Kav::Metagame::BuildMenuScene(engine, Content, nullptr, nullptr, &Layout, &Core);
        });
    }

    // A returning player's launch, up to the Play screen faded in.
    void LaunchToPlayScreen(int tutorialPhase = TUTORIAL_FINISHED)
    {
        // Must be saved before the launch, so the menu starts with this phase.
        SaveTutorialPhase(tutorialPhase);
        Launch();
        Advance(MENU_READY_SECONDS + MENU_SHOWN_SECONDS);
        ASSERT_NE(Menu(), nullptr);
    }

    // Returns null after recording a non-fatal failure, so callers must check the result before
    // using it.
    template <class T>
    T* Widget(std::string_view path)
    {
        T* widget = Eng::FindComponent<T>(Engine(), path);
        EXPECT_NE(widget, nullptr) << path;
        return widget;
    }

    std::string TextAt(std::string_view path)
    {
        const Eng::Text* text = Widget<Eng::Text>(path);
        // A missing text yields a string naming its path, so a comparison fails readably instead
        // of crashing.
        return text ? text->GetText() : std::string("<no text at ") + std::string(path) + ">";
    }

    // A missing group counts as not shown, yet Widget has already failed the test, so expecting
    // false can't hide a wrong path.
    bool GroupShown(std::string_view path)
    {
        const auto* group = Widget<Kav::Core::GUI::GUIGroup>(path);
        return group && group->IsEnabled();
    }
};

} // namespace MenuTest
