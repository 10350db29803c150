/*
 * Gives chapter tests a fixture that starts a menu scene with the chapter views on it, plus
 * helpers to drive and read them. The constructor loads the layout, edits the chapter content and
 * registers a scene callback; when that callback runs, it builds the views and keeps the result in
 * Views. InitializeViews works on those pointers, so it has to follow a menu start; LaunchToViews
 * and PlayAndReturn do both in that order. State that the view classes keep in statics is reset
 * before and after each test, so one test does not start with what another left behind.
 */
#pragma once
// The menu scene as the menu-scene builder makes it, plus the chapter views and popups built from
// the shipped layout onto a canvas of their own ("ChapterViews" with "PlayView",
// "ChapterSelection" and "Popups"), initialised after each menu start as the menu manager does.
// Three chapters of 2, 3 and 2 levels, each with three rewards; chapter k's rewards need the
// levels 5k + 1, 5k + 2 and 5k + 3 and pay 10 gold each; super speed unlocks at best level 5.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "metagame/menu/MenuSceneManager.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/MenuSceneFixture.h"
#include "support/UiFinger.h"
#include "ui/chapters/ChapterViewsBuilder.h"
#include "ui/chapters/GUIChapterProgressInfo.h"
#include "ui/chapters/GUIChapterSelectionView.h"
#include "ui/chapters/GUILevelUnlockedPopup.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIPopupWindow.h"
#include "ui/superspeed/GUISuperSpeedPopup.h"
#include "ui/superspeed/GUISuperSpeedUnlockedPopup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace ChapterViewsTest {

inline const std::filesystem::path CONTENT_DIR{KAV_CONTENT_DIR};

inline constexpr std::string_view PROGRESS = "ChapterViews/PlayView/ChapterProgressInfo";
inline constexpr std::string_view CARD = "ChapterViews/PlayView/ChapterProgressInfo/ChapterSelectionButton";
inline constexpr std::string_view REWARD_GROUP = "ChapterViews/PlayView/ChapterProgressInfo/RewardGroup";
inline constexpr std::string_view REWARD_BUTTON = "ChapterViews/PlayView/ChapterProgressInfo/RewardGroup/RewardButton";
inline constexpr std::string_view BOOK_SCREEN = "ChapterViews/ChapterSelection/ChapterSelectionView";
inline constexpr std::string_view RING = "ChapterViews/ChapterSelection/ChapterSelectionView/Ring";
inline constexpr std::string_view REWARDS = "ChapterViews/ChapterSelection/ChapterSelectionView/Unlocked";
inline constexpr std::string_view LOCKED = "ChapterViews/ChapterSelection/ChapterSelectionView/Locked";
inline constexpr std::string_view LEVEL_UNLOCKED_POPUP = "ChapterViews/Popups/LevelUnlockedPopup";
inline constexpr std::string_view SUPER_SPEED_POPUP = "ChapterViews/Popups/SuperSpeedPopup";
inline constexpr std::string_view SUPER_SPEED_UNLOCKED_POPUP = "ChapterViews/Popups/SuperSpeedUnlockedPopup";

inline std::string Path(std::string_view base, std::string_view rest) { return std::string(base) + "/" + std::string(rest); }

// Returns the layout even when loading fails: EXPECT_TRUE records the error text but does not stop
// the caller, so a broken file shows up as a failure in each test that uses the fixture.
inline Kav::Metagame::GUI::ChapterViewsLayout ShippedChapterViewsLayout()
{
    Kav::Metagame::GUI::ChapterViewsLayout layout;
    const std::string error = Kav::Metagame::GUI::LoadChapterViewsLayout(CONTENT_DIR, layout);
    EXPECT_TRUE(error.empty()) << error;
    return layout;
}

// These values belong to the classes, not to a scene, so they outlive the engine of a single test.
// A new static in the view classes that a test can change needs its reset here.
inline void ResetViewsClassState()
{
    Kav::Core::GUI::GUICore::PlayButtonSound = false;
    Kav::Core::GUI::GUICore::ClearGUICore();
    Kav::Core::GUI::GUIGroup::ResetScreenWidth();
    Kav::Metagame::GUI::GUIPopupWindow::ResetOpenedPopups();
    // An empty hook replaces whatever a test installed, so no callable that captured a finished
    // fixture stays behind.
    Kav::Metagame::GUI::GUIPopupWindow::SetTransferPopupHook({});
    Kav::Metagame::GUI::GUIChapterProgressInfo::ResetLastAnnouncedChapter();
}

class ChapterViewsFixture : public KavTest::MenuSceneFixture {
protected:
    static constexpr int CHAPTER_COUNT = 3;
    // The best level that unlocks super speed.
    static constexpr int SUPER_SPEED_LEVEL = 5;

    // Loaded by the member initialiser, so before the constructor body runs and long before the
    // scene callback reads it.
    Kav::Metagame::GUI::ChapterViewsLayout Layout = ShippedChapterViewsLayout();
    // Assigned by the scene callback. Each build of the menu scene overwrites it, so pointers
    // copied out of it before a scene change must not be used afterwards.
    Kav::Metagame::GUI::ChapterViews Views;

    ChapterViewsFixture()
    {
        ResetViewsClassState();
        auto& chapters = Content.Progression.AllChapters;
        // A copy, not a reference: the first chapter keeps its own id and name, while the third
        // takes over its two levels.
        Kav::Metagame::Progression::ChapterSettings third = chapters[0];
        third.LevelID = "Ch_C";
        third.LevelName = "Third";
        chapters.push_back(third);
        // Runs after the push_back, because index 2 does not exist before it.
        for (int k = 0; k < CHAPTER_COUNT; ++k) {
            auto& chapter = chapters[static_cast<std::size_t>(k)];
            // Derived from the level name, which is why the third chapter is renamed first: it
            // gets "About Third" and "IconThird".
            chapter.Desccription = "About " + chapter.LevelName;
            chapter.LevelIcon = "Icon" + chapter.LevelName;
            chapter.LabelColor = {0.1f * static_cast<float>(k + 1), 0.2f, 0.3f, 1.0f};
            chapter.LabelTextColor = {0.9f, 0.8f, 0.1f * static_cast<float>(k + 1), 1.0f};
            chapter.ChapterRewards.assign(3, {});
            for (int j = 0; j < 3; ++j) {
                // For k = 1 this gives 6, 7 and 8, and for k = 2 it gives 11, 12 and 13, so no two
                // rewards share a required level.
                chapter.ChapterRewards[static_cast<std::size_t>(j)].RequiredLevel = 5 * k + j + 1;
                chapter.ChapterRewards[static_cast<std::size_t>(j)].Gold = 10;
            }
        }
        Content.Progression.SuperSpeedSettings.UnlocksWhenReachingLevel = SUPER_SPEED_LEVEL;
        // The callback captures the fixture and reads Content and Layout when the scene is built,
        // so a test may still change either one before it launches.
        Engine().RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) {
            Kav::Metagame::BuildMenuScene(engine, Content);
            Eng::GameObject& root = Eng::CreateCanvasObject(engine, "ChapterViews").GetGameObject();
            // Makes a named child that fills the canvas, so the parts built into it are laid out
            // against the full canvas area.
            auto part = [&](const char* name) -> Eng::GameObject& {
                Eng::RectTransform& rect = Eng::CreateUiObject(engine, name, root);
                rect.StretchToParent();
                return rect.GetGameObject();
            };
            Eng::GameObject& play = part("PlayView");
            Eng::GameObject& selection = part("ChapterSelection");
            Eng::GameObject& popups = part("Popups");
            Views = Kav::Metagame::GUI::BuildChapterViews(engine, play, selection, popups, Layout);
        });
    }
    ~ChapterViewsFixture() override { ResetViewsClassState(); }

    // Writes straight to the store, without touching progression objects already in memory. Tests
    // call it before the launch.
    void SaveBestLevel(int level) { Store().SetInt("maxReachedLevel", level); }
    void SaveClaimed(const std::string& levelId, int reward)
    {
        // Reward 0 of the third chapter, for example, is saved as "Ch_C_Reward_0" with the value
        // 1.
        Store().SetInt(levelId + "_Reward_" + std::to_string(reward), 1);
    }

    // What the menu manager does at each menu start.
    void InitializeViews()
    {
        // A failed ASSERT leaves only this function. The calling helper carries on, but the test
        // is already marked as failed.
        ASSERT_TRUE(Views.ProgressInfo && Views.SelectionView && Views.LevelUnlockedPopup && Views.SuperSpeedPopup &&
                    Views.SuperSpeedUnlockedPopup);
        Views.LevelUnlockedPopup->InitializeLevelUnlockedPopup();
        Views.SuperSpeedPopup->InitializeSuperSpeedPopup();
        Views.SuperSpeedUnlockedPopup->InitializeSuperSpeedUnlockedPopup();
        Views.ProgressInfo->InitializeChapterProgressInfo();
        Views.SelectionView->InitializeChapterSelectionView();
    }

    // A returning player's launch with the views initialised and the book open for page turns.
    void LaunchToViews()
    {
        LaunchToMenu();
        InitializeViews();
        Advance(1.0);
    }
    // The run and back, up to the menu standing again with the views initialised.
    void PlayAndReturn()
    {
        // Coming back builds the menu scene again and refills Views, so the new widgets need their
        // own initialisation.
        PressPlay();
        LeaveRun();
        InitializeViews();
    }

    // The book screen as the menu opens it: the scene switched to the book and the view filled.
    void OpenBookScreen()
    {
        // The scene switches first, then the view is filled, and 0.7 seconds pass before the check
        // that the book accepts a page turn. Without that wait a following TurnPage could come too
        // early.
        Metagame()->SwitchMenuToChapterSelection(true);
        Views.SelectionView->SetupChaptersInfo();
        Advance(0.7);
        ASSERT_TRUE(Book().CanTurnPage());
    }
    // A page turn run to its end.
    void TurnPage(bool right)
    {
        Book().TurnPage(right);
        // Half a second outlasts the longest SwipeSeconds the layout accepts, which is 0.38.
        Advance(0.5);
    }

    // Dereferences the manager unchecked, so call it only while a menu scene stands.
    Kav::Metagame::MenuSceneManager& Book() { return *Kav::Metagame::MetagameManager::MenuSceneManager.Get(); }
    Kav::Metagame::Progression::ProgressionSettings& Progression()
    {
        return Kav::Metagame::PersistantData::GetProgressionSettings();
    }

    // A missing widget fails the test with its path but still returns null, so callers have to
    // check the pointer before using it.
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
        // The fallback names the path, so a failed text comparison also tells which widget was
        // missing.
        return text ? text->GetText() : std::string("<no text at ") + std::string(path) + ">";
    }
    bool Shown(std::string_view path)
    {
        const Eng::GameObject* object = Engine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        // Being active is not enough: an object whose canvas group effect has alpha 0 counts as
        // hidden, even though it is active in the hierarchy.
        return object && object->ActiveInHierarchy() && Eng::CanvasGroup::EffectAt(*object).Alpha > 0.0f;
    }
    // Asks the group for its own enabled state instead of looking at alpha, so the answer does not
    // depend on how far a fade has got.
    bool GroupShown(std::string_view path)
    {
        const auto* group = Widget<Kav::Core::GUI::GUIGroup>(path);
        return group && group->IsEnabled();
    }
};

} // namespace ChapterViewsTest
