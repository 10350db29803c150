// A whole run on the shipped content, played headless at top speed with a coarse step and nobody
// at the controls: it starts at level 1, passes into the second chapter (the first is cut to a few
// levels), the tower falls, the results bank the gold and the run returns to the menu.

#include "engine/Content.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunContent.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "gameplay/towers/Tower.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/state/PersistantData.h"
#include "support/HeadlessEngine.h"
#include "ui/gameplay/GUIGameplayManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Kav::Gameplay::GameplayManager;
using Kav::Gameplay::GUI::GUIGameplayManager;

// Game time a frame covers is STEP_SECONDS times the run's speed, so a frame at speed 5 advances
// 0.05 * 5 = 0.25 game seconds.
constexpr int MENU_SCENE = 0;
constexpr int FIRST_CHAPTER_LEVELS = 3;
constexpr double STEP_SECONDS = 0.05; // 0.25 game seconds at speed 5
constexpr double MAX_GAME_SECONDS = 3600.0;

// The menu's start-up as far as the registry goes.
class MenuStartUp : public Eng::Behaviour {
protected:
    // A scene without a registry is tolerated and left alone. With one, the late step must follow
    // the first, and the scene below adds the registry before this component.
    void Awake() override
    {
        if (auto* registry = Kav::Metagame::PersistantData::Instance) {
            registry->InitializePersistantData();
            registry->InitializePersistantDataLate();
        }
    }
};

class WholeRunTest : public KavTest::EngineFixture {
protected:
    // The scene builders registered in SetUp capture the fixture and read these members each time
    // a scene is loaded, so both must be filled before the first LoadScene.
    Kav::Gameplay::RunContent Content;
    Kav::Audio::AudioClips Audio;

    void SetUp() override
    {
        const std::filesystem::path contentDir(KAV_CONTENT_DIR);
        const std::string error = Kav::Gameplay::LoadRunContent(contentDir, Content);
        ASSERT_TRUE(error.empty()) << error;
        auto audio = Eng::LoadContentFile<Kav::Audio::AudioClips>(contentDir, Kav::Audio::AUDIO_FILE);
        ASSERT_TRUE(audio.Ok()) << audio.Error();
        Audio = std::move(audio).Value();
        // The next line indexes chapter 0, and the run needs a second chapter to pass into, so a
        // shorter progression stops the test here.
        ASSERT_GE(Content.Progression.AllChapters.size(), 2u);
        // The cut is made on the loaded copy before either scene is built from it, so the run and
        // the menu's registry work with the same chapter length.
        Content.Progression.AllChapters[0].MaxLevel = FIRST_CHAPTER_LEVELS;

        // Registering only stores the builder, which runs when the scene is loaded: the test loads
        // the run scene itself, and LoadToMenu later brings in the menu scene.
        Engine().RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) {
            Kav::Gameplay::BuildRunScene(engine, Content, &Audio);
        });
        Engine().RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) {
            engine.CreateGameObject("PersistantData")
                ->AddComponent<Kav::Metagame::PersistantData>(Content.TowerStats, Content.Gameplay.Settings,
                                                              Content.Progression);
            engine.CreateGameObject("MenuStartUp")->AddComponent<MenuStartUp>();
        });
    }
};

TEST_F(WholeRunTest, ARunPlaysFromLevelOneIntoTheNextChapterUntilTheTowerFallsAndReturnsToTheMenu)
{
    Kav::Metagame::PlayerData::SetCurrentTimeSpeed(GameplayManager::MAX_GAME_SPEED);
    Engine().LoadScene(Kav::Gameplay::RUN_SCENE_INDEX);
    Frames(1, STEP_SECONDS);
    ASSERT_NE(GameplayManager::Instance, nullptr);

    int firstLevel = 0;
    int levelReached = 0;
    int chapterIntros = 0;
    bool towerFell = false;
    bool resultsShown = false;
    int resultsLevel = 0;
    // The loop normally ends when the menu becomes the active scene. The time limit stops a run in
    // which the tower never falls: at 0.25 game seconds a frame, 3600 is reached after about 14400
    // frames.
    while (Engine().ActiveScene() == Kav::Gameplay::RUN_SCENE_INDEX && Engine().Time() < MAX_GAME_SECONDS) {
        Frames(1, STEP_SECONDS);
        GameplayManager* run = GameplayManager::Instance;
        const GUIGameplayManager* hud = GUIGameplayManager::Instance;
        // Both instances are fetched anew each frame because the scene can change during it.
        // Skipping the frame keeps the values last seen, which the checks after the loop rely on.
        if (!run || !hud)
            continue;
        // Zero stands for "no level seen yet", so only the first positive level is kept.
        if (firstLevel == 0 && run->CurrentLevel() > 0)
            firstLevel = run->CurrentLevel();
        // Overwritten each frame, so after the loop it holds the last level seen while the run was
        // still there.
        levelReached = run->CurrentLevel();
        chapterIntros = hud->ChapterIntrosShown();
        // This is only ever set, never reset, so the fall still counts after the tower has gone
        // with its scene.
        if (const auto* tower = Kav::Gameplay::Towers::Tower::Instance; tower && !tower->IsAlive())
            towerFell = true;
        // The popup may stay up for further frames. The flag makes sure the level is noted and the
        // menu requested only once.
        if (hud->GameOverPopup().Shown && !resultsShown) {
            resultsShown = true;
            resultsLevel = hud->GameOverPopup().LevelReached;
            run->LoadToMenu(true);
        }
    }

    EXPECT_EQ(firstLevel, 1);
    // With the first chapter cut to 3 levels, reaching level 4 or more means the run went on into
    // the second.
    EXPECT_GT(levelReached, FIRST_CHAPTER_LEVELS);
    EXPECT_GE(chapterIntros, 1);
    EXPECT_TRUE(towerFell) << "level " << levelReached << " after " << Engine().Time() << " game seconds";
    // Without results, resultsLevel would still be 0 and the comparisons after this would say
    // nothing useful, so the test stops here.
    ASSERT_TRUE(resultsShown);
    EXPECT_EQ(resultsLevel, levelReached);
    EXPECT_EQ(Engine().ActiveScene(), MENU_SCENE);
    // The results were written to the save the menu starts from.
    EXPECT_EQ(Headless.Store().GetInt(Kav::Metagame::GameData::GAMES_PLAYED_KEY, 0), 1);
    EXPECT_EQ(Headless.Store().GetInt(Kav::Metagame::GameData::MAX_LEVEL_REACHED_KEY, 0), levelReached);
}

} // namespace
