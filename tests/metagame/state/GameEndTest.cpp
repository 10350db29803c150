// Two games one after the other in one process, each on its own engine and save, as a test program
// plays them: what the first game's menus noted ends with that game, so the second game starts as a
// first game does.

#include "core/CoreSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiObjects.h"
#include "gameplay/RunSceneFixture.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/state/MetagameManager.h"
#include "support/HeadlessEngine.h"
#include "support/UiFinger.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIPopupWindow.h"
#include "ui/core/GUIScreenTransition.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/menu/MenuScreenLayout.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int MENU_SCENE = 0;
constexpr int TUTORIAL_FINISHED = 3;
// The menu's start-up, its fade-in and the time an announcement would take to open.
constexpr double MENU_STANDS_SECONDS = 4.0;
constexpr const char* LEVEL_UNLOCKED_POPUP = "GUIMenu/Popups/LevelUnlockedPopup";
constexpr const char* CHAPTER_CARD = "GUIMenu/MenuViews/PlayView/ChapterInfo/ChapterProgressInfo/ChapterSelectionButton";

// One game: its engine, its save and the menu built with the shipped screen layout.
class Game {
public:
    explicit Game(int bestLevel)
    {
        const std::string error = Kav::Metagame::GUI::LoadMenuScreenLayout(KAV_CONTENT_DIR, m_Layout);
        EXPECT_TRUE(error.empty()) << error;
        Kav::Core::GUI::GUICore::ClearGUICore();
        Kav::Core::GUI::GUIGroup::ResetScreenWidth();
        Kav::Core::GUI::GUIScreenTransition::ResetFirstStart();
        Kav::Metagame::GUI::GUIPopupWindow::ResetOpenedPopups();
        m_Headless.Store().SetInt("Tutorial_1", TUTORIAL_FINISHED);
        m_Headless.Store().SetInt("maxReachedLevel", bestLevel);
        m_Headless.Engine().RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) {
            Kav::Metagame::BuildMenuScene(engine, m_Content, nullptr, nullptr, &m_Layout, &m_Core);
        });
        m_Headless.Engine().LoadScene(MENU_SCENE);
        m_Headless.Advance(MENU_STANDS_SECONDS);
    }

    Eng::Engine& Engine() { return m_Headless.Engine(); }
    bool Shown(const char* path)
    {
        const auto* group = Eng::FindComponent<Kav::Core::GUI::GUIGroup>(Engine(), path);
        return group && group->IsEnabled();
    }

private:
    KavTest::HeadlessEngine m_Headless;
    Kav::Gameplay::RunContent m_Content = KavTest::TestRunContent();
    Kav::Metagame::GUI::MenuScreenLayout m_Layout;
    Kav::Core::CoreSettings m_Core;
};

TEST(GameEndTest, TheNextGamesFirstMenuOnlyTakesNoteOfTheChapterAndTheBookOpens)
{
    // The first game stands in the first chapter; the next one's save is in the second.
    auto first = std::make_unique<Game>(1);
    ASSERT_TRUE(Kav::Metagame::MetagameManager::Instance && Kav::Metagame::MetagameManager::Instance->IsInitialized());
    first.reset();

    Game next(3);
    ASSERT_TRUE(Kav::Metagame::MetagameManager::Instance && Kav::Metagame::MetagameManager::Instance->IsInitialized());
    EXPECT_FALSE(next.Shown(LEVEL_UNLOCKED_POPUP)) << "nothing tells which chapter this game's player saw before";
    ASSERT_TRUE(KavTest::Tap(next.Engine(), CHAPTER_CARD));
    next.Engine().Tick(0.5);
    ASSERT_NE(Kav::Metagame::GUI::GUIMenuManager::Instance, nullptr);
    EXPECT_TRUE(Kav::Metagame::GUI::GUIMenuManager::Instance->ChapterSelectionActive());
}

} // namespace
